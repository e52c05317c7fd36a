#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "common.shared/message_processing/link_tables.h"

namespace common::tools
{
    // Where a found link lies in the text.
    struct link_range
    {
        const char16_t* start = nullptr;
        int32_t length = 0;
    };

    // Scans [_first, _last) word by word for the next link (a URL with a known scheme, or a bare
    // domain, e-mail-like user@host or IPv4 address) and returns the position to continue from.
    // On a find, _range is set and the link's end returned; _kind holds the scheme kind or no_scheme.
    // Otherwise _range is untouched and the end of the examined part is returned.
    // _trim drops trailing punctuation of each word; _dot_comma keeps a trailing "." or ",".
    const char16_t* find_next_link(const char16_t* _first, const char16_t* _last, link_range& _range, uint16_t& _kind, bool _trim,
                                   bool _dot_comma);

    // Position of the first closing bracket without its opening partner in [_a, _b), or _b.
    const char16_t* balanced_end(const char16_t* _a, const char16_t* _b);
    // [_a, _b) begins with a dotted-quad address (a port or path may follow).
    bool is_ipv4_address(const char16_t* _a, const char16_t* _b);
    // A top-level domain of _n units found at _t ends the host part of [_a, _b).
    bool tld_ends_host(const char16_t* _a, const char16_t* _b, const char16_t* _t, size_t _n);

    // Kind of a scheme name ("https", "mailto"), ignoring ASCII case; -1 when unknown.
    int scheme_kind_from_name(std::string_view _name);
    // "https://", "mailto:"; empty for a kind above 15.
    std::string_view scheme_prefix(int _kind);
    // "https", "mailto"; empty for a kind above 15.
    std::string_view scheme_name(int _kind);

    bool is_scheme_allowed(int _kind);
    // The product's own application schemes that are registered, in list order.
    const std::vector<int>& allowed_app_schemes();
    // The kinds named at the even positions of a "scheme,display name,..." list.
    std::vector<int> app_schemes_from_csv(std::string_view _csv);

    // Reader of remote feature values: (key, default) -> value. The remote-configuration client
    // installs it; until then the product defaults apply.
    using remote_flag_reader = bool (*)(const char* _key, bool _default);
    void set_remote_flag_reader(remote_flag_reader _reader);

    // Media kind of the extension that starts a text of 3 to 5 units (exact case), or -1.
    int extension_kind(std::u16string_view _text);
    int extension_kind(std::string_view _text);

    // Prefixes of the product's own file-sharing links (tag 3).
    const std::vector<tagged_pattern_entry<char>>& file_sharing_prefixes();
} // namespace common::tools
