#pragma once

#include <cstddef>
#include <cstdint>

#include "common.shared/message_processing/rk_searcher.h"

// Tables generated at build time from the public suffix list and the Unicode character database.
namespace common::tools::tables
{
    // Top-level domains with their leading dot, lower case, ASCII ones in alphabetical order.
    extern const pattern_entry<char> tld_table_bytes[];
    extern const size_t tld_table_bytes_size;
    // The same, followed by the internationalised domains in their own scripts.
    extern const pattern_entry<char16_t> tld_table_utf16[];
    extern const size_t tld_table_utf16_size;

    // Three-level table of lower-case deltas: delta = T[T[T[c >> 8] + ((c >> 3) & 31)] + (c & 7)].
    extern const int16_t lower_case_deltas[];
} // namespace common::tools::tables
