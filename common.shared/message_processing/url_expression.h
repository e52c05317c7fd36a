#pragma once

#include <cstdint>

#include <QString>

namespace common::tools
{
    // The Unicode URL expression; _dot_comma selects the form that may end in "." or ",".
    QString unicode_url_pattern(bool _dot_comma);

    // First match of the Unicode URL expression in [_a, _b), read in place: start and length in
    // UTF-16 units from _a. False when nothing matches, and for text that is not valid UTF-16.
    // The thread's compiled expression, match data and JIT stack are made on its first call;
    // later calls allocate nothing.
    bool match_url_expression(const char16_t* _a, const char16_t* _b, bool _dot_comma, int32_t& _start, int32_t& _length);
} // namespace common::tools
