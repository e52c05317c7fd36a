#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QObject>

#include "gui/core_dispatcher.h"

namespace Ui
{
    // Measures how long the user looked at "Connecting" or "Updating" and reports it.
    class ConnectionStateWatcher : public QObject
    {
        Q_OBJECT

    public Q_SLOTS:
        void setState(Ui::ConnectionState _state);
        void onActivationChanged(bool _isActiveNow);

    public:
        // Milliseconds of a steady clock.
        using Clock = std::function<int64_t()>;

        explicit ConnectionStateWatcher(QObject* _mainWindow);

        // An empty clock puts the steady system clock back.
        void setClock(Clock _clock) { clock_ = std::move(_clock); }

        // The text of a whole number of seconds: "0", "1-5", "6-10" ... "56-60", "61+".
        static QString intervalText(int64_t _seconds);

    private:
        struct Stopwatch
        {
            std::optional<int64_t> start;
            int64_t accumulated = 0;
        };
        int64_t now() const;
        void startStopwatch();
        void pauseStopwatch();
        int64_t elapsed(const Stopwatch& _s) const;
        bool windowLooks() const;

        ConnectionState state_ = ConnectionState::stateUnknown;
        Stopwatch stopwatch_;
        bool active_ = false;
        Clock clock_;
    };
} // namespace Ui
