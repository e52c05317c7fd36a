#include "core_thread.h"

#include "core/core.h"

namespace core::tools
{
    void call_in_core_thread(std::function<void()> _function)
    {
        if (g_core && g_core->is_core_thread())
        {
            _function();
            return;
        }
        if (g_core)
            g_core->run_in_core_thread(std::move(_function));
    }
} // namespace core::tools
