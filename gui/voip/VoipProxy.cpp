#include "gui/voip/VoipProxy.h"

namespace voip_proxy
{
    VoipController::VoipController(Ui::core_dispatcher& _dispatcher) : dispatcher_(_dispatcher) {}

    VoipController::~VoipController() = default;
} // namespace voip_proxy
