#pragma once

#include <cstdint>

namespace platform
{
    // The kernel's id of the calling thread: the number `ps -L`, debuggers and the
    // log's thread column show.
    uint64_t current_thread_id();
} // namespace platform
