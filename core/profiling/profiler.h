#pragma once

namespace core::profiler
{
    // The core's timing profiler. Nothing in the core switches it on; while it is off it records
    // nothing and flushing writes nothing.
    void set_enabled(bool _enabled);
    bool is_enabled();
    void flush_logs();
} // namespace core::profiler
