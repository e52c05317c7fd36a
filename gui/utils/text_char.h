#pragma once

#include <cstdint>

#include <QChar>
#include <QString>

class QTextStream;

namespace Utils
{
    // What a lexer reads as one character: a code point, or two that form one emoji.
    class TextChar
    {
    public:
        TextChar() = default;
        TextChar(uint32_t _main, uint32_t _second = 0) : main_(_main), second_(_second) {}

        uint32_t main() const { return main_; }
        uint32_t second() const { return second_; }
        // The null character stands for the end of the text.
        bool isNull() const { return main_ == 0 && second_ == 0; }
        bool is(char _latin1) const { return second_ == 0 && main_ == uint32_t(uint8_t(_latin1)); }
        bool isAtSign() const { return is('@'); }
        bool isLineFeed() const { return is('\n'); }
        bool isCarriageReturn() const { return is('\r'); }
        bool isAngleBracket() const { return is('<') || is('>'); }
        bool isEmoji() const;
        bool isSpace() const;
        // UTF-16 units: 0 for the null character.
        int length() const;
        QString toString() const;
        // The one UTF-16 unit; a null QChar when the character takes more.
        QChar toQChar() const;

    private:
        uint32_t main_ = 0;
        uint32_t second_ = 0;
    };

    // The next code point, surrogate pairs joined; 0 at the end.
    uint32_t readCodePoint(QTextStream& _stream);
    TextChar readTextChar(QTextStream& _stream);
    // As readTextChar, leaving the stream where it was.
    TextChar peekTextChar(QTextStream& _stream);
} // namespace Utils
