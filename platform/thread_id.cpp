#include "thread_id.h"

#include <unistd.h>

namespace platform
{
    uint64_t current_thread_id()
    {
        return static_cast<uint64_t>(gettid());
    }
} // namespace platform
