#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace core
{
    class coll_helper;
}

namespace core::search
{
    // The search text of a local contact or member search, as the GUI prepares it: either the
    // typed text, or per typed symbol the forms it may stand for.
    struct search_patterns
    {
        uint32_t fixed_patterns_count = 0;
        std::string init_pattern;
        // upper case
        std::vector<std::vector<std::string>> symbols_patterns;

        bool operator==(const search_patterns& _other) const
        {
            return fixed_patterns_count == _other.fixed_patterns_count && init_pattern == _other.init_pattern &&
                   symbols_patterns == _other.symbols_patterns;
        }
    };

    // Reads "symbols_array" with "fixed_patterns_count", or else "init_pattern". An element of
    // "symbols_array" that is not a collection is skipped.
    search_patterns get_search_patterns(const coll_helper& _params);
} // namespace core::search
