// Reading emoji at every position of arbitrary UTF-16: the position only moves forward, inside the
// text, and stays put when no emoji starts there.
#include <cstdint>
#include <cstdlib>

#include <QGuiApplication>

#include "gui/cache/emoji/Emoji.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    static const bool ready = []
    {
        Emoji::initEmojiTables();
        return true;
    }();
    (void)ready;
    const QString text(reinterpret_cast<const QChar*>(_data), int(_size / 2));
    for (qsizetype start = 0; start <= text.size(); ++start)
    {
        qsizetype pos = start;
        const auto code = Emoji::getEmojiCodeAt(text, pos);
        if (code.isNull() ? pos != start : (pos <= start || pos > text.size()))
            std::abort();
    }
    return 0;
}
