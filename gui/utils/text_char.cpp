#include "gui/utils/text_char.h"

#include <QTextStream>

#include "gui/cache/emoji/Emoji.h"

namespace
{
    int textCharUnits(uint32_t _point)
    {
        return _point == 0 ? 0 : (QChar::requiresSurrogates(_point) ? 2 : 1);
    }
} // namespace

namespace Utils
{
    bool TextChar::isEmoji() const
    {
        if (isNull())
            return false;
        if (second_ != 0 && Emoji::isEmoji(Emoji::EmojiCode(main_, second_)))
            return true;
        return Emoji::isEmoji(Emoji::EmojiCode(main_));
    }

    bool TextChar::isSpace() const
    {
        return length() == 1 && !Emoji::isEmoji(Emoji::EmojiCode(main_)) && QChar(char16_t(main_)).isSpace();
    }

    int TextChar::length() const
    {
        return textCharUnits(main_) + textCharUnits(second_);
    }

    QString TextChar::toString() const
    {
        QString text;
        for (const char32_t point : {char32_t(main_), char32_t(second_)})
        {
            if (point != 0)
                text += QString::fromUcs4(&point, 1);
        }
        return text;
    }

    QChar TextChar::toQChar() const
    {
        return length() == 1 ? QChar(char16_t(main_)) : QChar();
    }

    uint32_t readCodePoint(QTextStream& _stream)
    {
        if (_stream.atEnd())
            return 0;
        const QChar unit = _stream.read(1).at(0);
        if (unit.isHighSurrogate() && !_stream.atEnd())
        {
            const auto position = _stream.pos();
            const QChar low = _stream.read(1).at(0);
            if (low.isLowSurrogate())
                return QChar::surrogateToUcs4(unit, low);
            _stream.seek(position);
        }
        return unit.unicode();
    }

    TextChar readTextChar(QTextStream& _stream)
    {
        const uint32_t a = readCodePoint(_stream);
        if (a == 0)
            return {};
        const auto position = _stream.pos();
        const uint32_t b = readCodePoint(_stream);
        if (b != 0 && Emoji::isEmoji(Emoji::EmojiCode(a, b)))
            return {a, b};
        _stream.seek(position);
        return {a};
    }

    TextChar peekTextChar(QTextStream& _stream)
    {
        const auto position = _stream.pos();
        const auto c = readTextChar(_stream);
        _stream.seek(position);
        return c;
    }
} // namespace Utils
