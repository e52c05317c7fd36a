// Metadata answers of shared files and link previews, and the stored copies we write back: any
// bytes go through both parsers, in place, and what parses is written out and read again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/connections/wim/async_loader/file_sharing_meta.h"
#include "core/connections/wim/async_loader/preview_proxy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    std::vector<char> text(reinterpret_cast<const char*>(_data), reinterpret_cast<const char*>(_data) + _size);
    text.push_back('\0');
    auto copy = text;

    const auto meta = core::wim::file_sharing_meta::parse_json(text.data());
    auto stored = meta->to_json();
    stored.push_back('\0');
    core::wim::file_sharing_meta::parse_json(stored.data());

    if (const auto link = core::wim::preview_proxy::parse_json(copy.data()))
    {
        link->get_preview_uri(120, 80);
        link->has_preview_uri();
    }
    return 0;
}
