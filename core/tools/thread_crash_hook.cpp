#include "thread_crash_hook.h"

#include "common.shared/crash_handler.h"

namespace core::tools
{
    void prepare_thread_crash_handlers()
    {
        core::dump::get_crash_handler();
    }

    void install_thread_crash_handlers()
    {
        core::dump::get_crash_handler().install_thread_handlers();
    }
} // namespace core::tools
