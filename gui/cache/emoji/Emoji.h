#pragma once

#include <vector>

#include <QImage>
#include <QString>

namespace Emoji
{
    // The code points of one emoji; empty for none.
    using EmojiCode = std::vector<char32_t>;

    // The emoji of a catalogue name: code points in lower-case hex joined by "-" ("1f1e9-1f1ea").
    EmojiCode getEmojiByName(const QString& _name);
    // The emoji painted from the colour emoji font into a square of _size pixels.
    QImage GetEmojiImage(const EmojiCode& _code, int _size);
    // The side of emoji images at the current interface scale.
    int getEmojiSize();
} // namespace Emoji
