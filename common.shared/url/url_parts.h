#pragma once

#include <cstdint>
#include <string_view>

namespace common::url
{
    // The pieces of a URL as views into the text they were split from.
    struct url_parts
    {
        std::string_view scheme;
        std::string_view user;
        std::string_view password;
        std::string_view host;
        std::string_view path; // from the "/" that ends the authority
        std::string_view query;
        std::string_view fragment;
        int16_t scheme_code = -1; // the link finder's scheme kind, -1 when none or unknown
        int32_t port = -1;        // -1 when none
    };

    // Splits a URL; text without a valid scheme is split from its start. Never fails.
    url_parts split_url(std::string_view _text);

    // Every byte but the unreserved ones (letters, digits, "-", ".", "_", "~") as "%XX".
    std::string percent_encode(std::string_view _text);

    // A known top-level domain (ignoring ASCII case) ends the text's host part exactly.
    bool has_known_tld(std::string_view _text);
} // namespace common::url
