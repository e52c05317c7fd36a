#pragma once

#include <cstdint>

namespace core
{
    class core_dispatcher;
}

namespace voip_manager
{
    // The core's call manager. No call engine exists yet, so it holds no calls.
    class VoipManager
    {
    public:
        explicit VoipManager(core::core_dispatcher& _dispatcher);

        // After each change of the external configuration.
        void reload_config();

        // Growth of the process memory around the creation of the call engine; 0 before it.
        int64_t get_voip_initialization_memory() const;

    private:
        core::core_dispatcher& dispatcher_;
    };
} // namespace voip_manager
