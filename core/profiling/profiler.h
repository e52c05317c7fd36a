#pragma once

#include <cstdint>
#include <string_view>

namespace core::profiler
{
    // The core's timing profiler. Nothing in the core switches it on; while it is off it records
    // nothing and flushing writes nothing.
    void set_enabled(bool _enabled);
    bool is_enabled();
    void flush_logs();

    // A timed process of the GUI started or stopped; recorded only while the profiler is on.
    void process_started(std::string_view _name, int64_t _id, int64_t _timestamp);
    void process_stopped(int64_t _id, int64_t _timestamp);
} // namespace core::profiler
