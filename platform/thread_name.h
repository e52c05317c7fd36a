#pragma once

#include <string_view>

namespace platform
{
    // Names the calling thread for debuggers and `ps`; the kernel keeps 15 bytes,
    // cut on a UTF-8 character boundary.
    void set_current_thread_name(std::string_view _name);

    // The kernel's name of the calling thread (at most 15 bytes).
    std::string_view current_thread_name_buffer(char (&_buffer)[16]);
}
