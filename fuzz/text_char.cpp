// Reading arbitrary text character by character: every read consumes input until the null
// character, and peeking never moves the stream.
#include <cstdint>
#include <cstdlib>

#include <QTextStream>

#include "gui/cache/emoji/Emoji.h"
#include "gui/utils/text_char.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    static const bool ready = []
    {
        Emoji::initEmojiTables();
        return true;
    }();
    (void)ready;
    QString text(reinterpret_cast<const QChar*>(_data), int(_size / 2));
    QTextStream stream(&text, QIODevice::ReadOnly);
    int units = 0;
    while (true)
    {
        const auto before = stream.pos();
        const auto peeked = Utils::peekTextChar(stream);
        if (stream.pos() != before)
            std::abort();
        const auto c = Utils::readTextChar(stream);
        if (c.main() != peeked.main() || c.second() != peeked.second())
            std::abort();
        if (c.isNull())
            break;
        if (stream.pos() <= before)
            std::abort();
        units += c.length();
        (void)c.isSpace();
        (void)c.isEmoji();
        (void)c.toString();
    }
    // a U+0000 in the text ends the reading early, as the null character does
    if (units > text.size())
        std::abort();
    return 0;
}
