#pragma once

#include <cstdint>
#include <ostream>

namespace core
{
    class coll_helper;
    class core_dispatcher;
} // namespace core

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

        // Appends one line (no line break) describing the parameters of a "voip_call" request,
        // for the GUI->CORE log line. Signalling payloads and URLs appear only as their size.
        static void describe_voip_call(std::ostream& _out, const core::coll_helper& _params);

    private:
        core::core_dispatcher& dispatcher_;
    };
} // namespace voip_manager
