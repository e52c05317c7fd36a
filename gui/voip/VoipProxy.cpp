#include "gui/voip/VoipProxy.h"

#include "gui/core_dispatcher.h"

namespace voip_proxy
{
    VoipController::VoipController(Ui::core_dispatcher& _dispatcher) : dispatcher_(_dispatcher) {}

    VoipController::~VoipController() = default;

    void VoipController::voipReset()
    {
        dispatcher_.voipReset();
        Q_EMIT onVoipResetComplete();
    }
} // namespace voip_proxy
