#pragma once

#include <cstdint>
#include <string>

namespace core::tools
{
    // The number as a standard stream writes it with this precision (significant digits, default notation).
    std::string to_string_with_precision(double _value, int _precision);

    // Tells an attached debugger the thread's name; nothing without a debugger.
    void set_thread_name_for_debugger(uint32_t _thread_id, const char* _name);

    // SHA-256 of the salt followed by the text, as 64 lower-case hex digits.
    std::string salted_sha256_hex(const std::string& _text, const std::string& _salt);
} // namespace core::tools
