#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "messages_data.h"

namespace core::archive
{
    // A local search text prepared once per search: lower-cased with the default locale, its
    // code points and their Knuth-Morris-Pratt prefix table.
    struct coded_term
    {
        std::string text;
        std::vector<uint32_t> symbols;
        std::vector<int32_t> prefix;

        bool empty() const { return symbols.empty(); }
    };

    coded_term make_coded_term(std::string_view _keyword);

    // The raw data search's form of the term: each symbol as itself or as its upper-case form,
    // so that stored texts match whatever their case.
    search_pattern make_search_pattern(const coded_term& _term);
} // namespace core::archive
