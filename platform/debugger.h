#pragma once

#include <cstdint>
#include <string_view>

namespace platform
{
    // Whether a debugger (any tracer) is attached to this process.
    bool is_debugger_present();

    // Names a thread of this process by its kernel id, where debuggers read it (15 bytes kept,
    // cut on a UTF-8 boundary). False when the thread does not exist or cannot be named.
    bool set_thread_name_by_id(uint32_t _thread_id, std::string_view _name);
} // namespace platform
