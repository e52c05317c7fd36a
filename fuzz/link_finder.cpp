// Finds links in arbitrary UTF-16 text (lone surrogates, huge words, brackets) and checks
// that every report lies inside the text and that the scan always moves forward.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common.shared/message_processing/link_finder.h"
#include "common.shared/url/url_parts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    if (_size < 1)
        return 0;
    const bool trim = _data[0] & 1;
    const bool dot_comma = _data[0] & 2;
    ++_data;
    --_size;

    std::u16string text(_size / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char16_t(_data[2 * i] | (_data[2 * i + 1] << 8));

    const char16_t* first = text.data();
    const char16_t* last = first + text.size();
    for (const char16_t* p = first; p != last;)
    {
        common::tools::link_range range;
        uint16_t kind = 0;
        const char16_t* next = common::tools::find_next_link(p, last, range, kind, trim, dot_comma);
        if (next <= p || next > last)
            std::abort();
        if (range.length > 0)
        {
            if (range.start < p || range.start + range.length != next)
                std::abort();
            if (kind != common::tools::no_scheme && kind >= common::tools::scheme_count)
                std::abort();
        }
        p = next;
    }

    // The same bytes as UTF-8 text for the byte-side helpers.
    const std::string_view bytes(reinterpret_cast<const char*>(_data), _size);
    const auto parts = common::url::split_url(bytes);
    for (std::string_view part : {parts.scheme, parts.user, parts.password, parts.host, parts.path, parts.query, parts.fragment})
    {
        if (!part.empty() && (part.data() < bytes.data() || part.data() + part.size() > bytes.data() + bytes.size()))
            std::abort();
    }
    (void)common::url::has_known_tld(bytes);
    (void)common::tools::extension_kind(bytes.substr(0, 6));
    (void)common::tools::extension_kind(std::u16string_view(text).substr(0, 6));
    return 0;
}
