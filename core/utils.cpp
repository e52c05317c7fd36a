#include "utils.h"

#include "platform/thread_name.h"

namespace core::utils
{
    void set_thread_name(std::string_view _name)
    {
        platform::set_current_thread_name(_name);
    }
} // namespace core::utils
