#pragma once

#include <vector>

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include "gui/types/fstring.h"

namespace Ui::TextRendering
{
    class TextWord;

    // Font metrics kept for the life of the process, one entry per font.
    const QFontMetricsF& getMetrics(const QFont& _font);
    int getTextHeight(const QFont& _font);
    double getAscent(const QFont& _font);
    double getTextWidth(const QFont& _font, const QString& _text);
    double getTextWidth(const QFont& _font, QStringView _text);
    // The bounding width, which takes in the overhang of italic glyphs; the advance for blank text.
    double getBoundingWidth(const QFont& _font, QStringView _text);
    double getSpaceWidth(const QFont& _font);
    double averageCharWidth(const QFont& _font);

    // Emoji sides by the count of a text made only of 1 to 3 emoji (0: any other text).
    int getEmojiSize(const QFont& _font, int _emojiOnlyCount);
    int getEmojiSizeCompact(const QFont& _font, int _emojiOnlyCount);
    int getEmojiOnlyCount(const std::vector<TextWord>& _words);
    int getEmojiMargin(const TextWord& _word, int _emojiOnlyCount);
    double getLineWidth(const std::vector<TextWord>& _line);
    bool isSingleEmoji(const QString& _text);
    bool isSingleEmoji(QStringView _text);

    int ceilToInt(double _value);
    int roundToInt(double _value);
    const QString& spaceString();
    QString ucs4ToString(uint _code);

    // The longest prefix that fits _width; cuts fall between whole characters (never inside a
    // surrogate pair or before a combining mark).
    QString cutTextToWidth(const QFont& _font, QStringView _text, int _width);
    Data::FStringView cutViewToWidth(const QFont& _font, const Data::FStringView& _view, int _width);
    // The normalised form of a text that is one whole URL; empty otherwise.
    QString getUrlFromText(QStringView _text);
} // namespace Ui::TextRendering
