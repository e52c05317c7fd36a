// Arbitrary text through the markdown-link parser: the ranges it makes always lie inside the
// text it returns.
#include <cstdint>
#include <cstdlib>

#include <QString>

#include "gui/types/fstring.h"
#include "gui/utils/text_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    const auto text = QString::fromUtf8(reinterpret_cast<const char*>(_data), int(_size));
    const auto parsed = Utils::parseMarkdownLinks(text);
    for (const auto& r : parsed.formatting())
    {
        if (r.range.offset < 0 || r.range.length <= 0 || r.range.offset + r.range.length > parsed.string().size())
            std::abort();
    }
    if (parsed.string().size() > text.size())
        std::abort();
    return 0;
}
