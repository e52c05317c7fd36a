#include "voip_manager.h"

namespace voip_manager
{
    VoipManager::VoipManager(core::core_dispatcher& _dispatcher) : dispatcher_(_dispatcher) {}

    void VoipManager::reload_config() {}

    int64_t VoipManager::get_voip_initialization_memory() const
    {
        return 0;
    }
} // namespace voip_manager
