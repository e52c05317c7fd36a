#pragma once

#include <string_view>

namespace core::archive
{
    // Version texts of the scheduled-messages list are base-10 32-bit numbers; anything else counts as 0.
    bool version_less(std::string_view _a, std::string_view _b);
    // _b directly follows _a.
    bool version_next(std::string_view _a, std::string_view _b);
} // namespace core::archive
