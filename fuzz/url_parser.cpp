// Arbitrary UTF-16 through the link parser, with and without a trailing dot and comma, and as an
// already cut link with every scheme: nothing reads outside the text and the raw link lies in it.
#include <cstdint>
#include <cstdlib>

#include "gui/utils/UrlParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    if (_size < 1)
        return 0;
    const int scheme = int(_data[0] % 18) - 1;
    const auto* text = reinterpret_cast<const QChar*>(_data + 1);
    const int length = int((_size - 1) / 2);
    // a copy of exactly the given units, so that reading past them is caught
    const QString input(text, length);

    Utils::UrlParser parser;
    for (const bool dotComma : {false, true})
    {
        parser.process(input.constData(), input.size(), dotComma);
        if (parser.hasUrl() && !input.contains(parser.getRawUrl()))
            std::abort();
        (void)parser.getFileSharingId();
    }
    parser.processUrl(scheme, input.constData(), input.size());
    (void)parser.getFileSharingId();
    return 0;
}
