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

    // The sizes the dictionaries are registered with.
    inline constexpr std::size_t builtin_request_dict_bytes = 141206;
    inline constexpr std::size_t builtin_response_dict_bytes = 129641;
} // namespace core::zdicts

namespace core
{
    // The same address on every call; the bytes never change.
    inline const unsigned char* builtin_request_dict_data()
    {
        return zdicts::builtin_request_dict;
    }
    inline const unsigned char* builtin_response_dict_data()
    {
        return zdicts::builtin_response_dict;
    }
} // namespace core
