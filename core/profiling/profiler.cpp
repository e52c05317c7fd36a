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

    void process_started(std::string_view, int64_t, int64_t)
    {
        // nothing switches the profiler on yet, so there is nothing to record
    }

    void process_stopped(int64_t, int64_t) {}

    void flush_logs()
    {
        // nothing is collected yet
    }
} // namespace core::profiler
