#pragma once

#include <cstdint>

#include <QString>

namespace common::tools
{
    // The web address expression, plain (ASCII classes); _dot_comma selects the wide form, whose
    // last group also admits "," and any one character.
    QString url_pattern(bool _dot_comma);
    // E-mail addresses; one form for every side.
    QString email_pattern();
    // "localhost" with an optional port and a path.
    QString local_url_pattern();

    // The Unicode forms: the letter classes also take the non-ASCII letter ranges.
    QString unicode_url_pattern(bool _dot_comma);
    QString unicode_local_url_pattern();
    QString unicode_form(QString _pattern);

    // First match of the Unicode URL expression in [_a, _b), read in place: start and length in
    // UTF-16 units from _a. False when nothing matches, and for text that is not valid UTF-16.
    // The thread's compiled expression, match data and JIT stack are made on its first call;
    // later calls allocate nothing.
    bool match_url_expression(const char16_t* _a, const char16_t* _b, bool _dot_comma, int32_t& _start, int32_t& _length);
} // namespace common::tools
