#include "im.h"

namespace core::wim
{
    void im::run_follow_up_sequence()
    {
    }
} // namespace core::wim
