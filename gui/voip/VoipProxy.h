#pragma once

#include <QObject>

namespace Ui
{
    class core_dispatcher;
}

namespace voip_proxy
{
    // The GUI's call-control proxy; it lives inside the dispatcher and goes with it.
    class VoipController : public QObject
    {
        Q_OBJECT

    public:
        explicit VoipController(Ui::core_dispatcher& _dispatcher);
        ~VoipController() override;

        VoipController(const VoipController&) = delete;
        VoipController& operator=(const VoipController&) = delete;

        // Asks the core to end every call; with no calls yet the reset completes at once.
        void voipReset();

        // The state of a call recording: 0 none, 1 recording, 2 paused. Calls record nothing yet.
        int recordingState() const { return 0; }

    Q_SIGNALS:
        // The core's call manager finished a reset.
        void onVoipResetComplete();
        void onVoipCallEndedStat();

    private:
        Ui::core_dispatcher& dispatcher_;
    };
} // namespace voip_proxy
