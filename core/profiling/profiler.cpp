#include "profiler.h"

#include <atomic>

namespace core::profiler
{
    namespace
    {
        std::atomic<bool> g_enabled{false};
    }

    void set_enabled(bool _enabled)
    {
        g_enabled = _enabled;
    }

    bool is_enabled()
    {
        return g_enabled;
    }

    void flush_logs()
    {
        // nothing is collected yet
    }
} // namespace core::profiler
