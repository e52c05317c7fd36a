#pragma once

#include <string_view>

namespace core::utils
{
    // Names the calling thread; the core's worker threads call it when they start.
    void set_thread_name(std::string_view _name);
} // namespace core::utils
