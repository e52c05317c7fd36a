#include "thread_crash_hook.h"

namespace core::tools
{
    void install_thread_crash_handlers()
    {
        // No crash handler yet: nothing to install.
    }
} // namespace core::tools
