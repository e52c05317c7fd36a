#pragma once

#include <cstddef>
#include <string_view>

// The zstd dictionaries built into the program (make_dicts.py trains them; the build embeds them).
namespace core::zdicts
{
    extern const unsigned char builtin_request_dict[];
    extern const std::size_t builtin_request_dict_size;
    extern const unsigned char builtin_response_dict[];
    extern const std::size_t builtin_response_dict_size;

    inline constexpr std::string_view builtin_request_dict_name = "im-zstd-dict-desktop-request-210720.zdict";
    inline constexpr std::string_view builtin_response_dict_name = "im-zstd-dict-desktop-response-210720.zdict";
} // namespace core::zdicts
