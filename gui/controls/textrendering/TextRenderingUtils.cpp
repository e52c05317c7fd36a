#include "gui/controls/textrendering/TextRenderingUtils.h"

#include <cmath>
#include <map>

#include <QTextBoundaryFinder>

#include "gui/cache/emoji/Emoji.h"
#include "gui/controls/textrendering/TextWord.h"
#include "gui/utils/UrlParser.h"
#include "gui/utils/utils.h"

namespace
{
    std::map<QFont, QFontMetricsF>& metricsCache()
    {
        static std::map<QFont, QFontMetricsF> cache;
        return cache;
    }

    std::map<QFont, double>& spaceWidthCache()
    {
        static std::map<QFont, double> cache;
        return cache;
    }

    int emojiSizeFromTable(const QFont& _font, int _count, const int (&_table)[3])
    {
        if (_count >= 1 && _count <= 3)
            return Utils::scaleValue(_table[_count - 1]);
        return Ui::TextRendering::roundToInt(Ui::TextRendering::getMetrics(_font).height()) + Utils::scaleValue(1);
    }

    // Ends of the characters a person sees (grapheme clusters) after position 0.
    std::vector<int> graphemeEnds(QStringView _text)
    {
        std::vector<int> ends;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, _text.data(), int(_text.size()));
        while (finder.toNextBoundary() > 0)
            ends.push_back(finder.position());
        return ends;
    }
} // namespace

namespace Ui::TextRendering
{
    const QFontMetricsF& getMetrics(const QFont& _font)
    {
        auto& cache = metricsCache();
        auto it = cache.find(_font);
        if (it == cache.end())
            it = cache.emplace(_font, QFontMetricsF(_font)).first;
        return it->second;
    }

    int getTextHeight(const QFont& _font)
    {
        return roundToInt(getMetrics(_font).height());
    }

    double getAscent(const QFont& _font)
    {
        return getMetrics(_font).ascent();
    }

    double getTextWidth(const QFont& _font, const QString& _text)
    {
        return getMetrics(_font).horizontalAdvance(_text);
    }

    double getTextWidth(const QFont& _font, QStringView _text)
    {
        return getMetrics(_font).horizontalAdvance(_text.toString());
    }

    double getBoundingWidth(const QFont& _font, QStringView _text)
    {
        const auto text = _text.toString();
        if (text.trimmed().isEmpty())
            return getMetrics(_font).horizontalAdvance(text);
        return getMetrics(_font).boundingRect(text).width();
    }

    double getSpaceWidth(const QFont& _font)
    {
        auto& cache = spaceWidthCache();
        auto it = cache.find(_font);
        if (it == cache.end())
            it = cache.emplace(_font, getMetrics(_font).horizontalAdvance(spaceString())).first;
        return it->second;
    }

    double averageCharWidth(const QFont& _font)
    {
        return getMetrics(_font).averageCharWidth();
    }

    int getEmojiSize(const QFont& _font, int _emojiOnlyCount)
    {
        static const int table[3] = {48, 40, 32};
        return emojiSizeFromTable(_font, _emojiOnlyCount, table);
    }

    int getEmojiSizeCompact(const QFont& _font, int _emojiOnlyCount)
    {
        static const int table[3] = {39, 35, 31};
        return emojiSizeFromTable(_font, _emojiOnlyCount, table);
    }

    int getEmojiOnlyCount(const std::vector<TextWord>& _words)
    {
        if (_words.empty() || _words.size() > 3)
            return 0;
        for (const auto& w : _words)
        {
            if (w.type != TextWord::WordKind::Emoji || w.space == TextWord::Space::SpaceAfter)
                return 0;
        }
        return int(_words.size());
    }

    int getEmojiMargin(const TextWord&, int _emojiOnlyCount)
    {
        return _emojiOnlyCount != 0 ? Utils::scaleValue(4) : 0;
    }

    double getLineWidth(const std::vector<TextWord>& _line)
    {
        double width = 1.0;
        for (const auto& w : _line)
        {
            width += w.cachedWidth();
            if (w.space == TextWord::Space::SpaceAfter)
                width += w.lastSpaceWidth();
        }
        return width;
    }

    bool isSingleEmoji(QStringView _text)
    {
        qsizetype pos = 0;
        if (Emoji::getEmojiCodeAt(_text, pos).isNull())
            return false;
        const qsizetype after = pos;
        return Emoji::getEmojiCodeAt(_text, pos).isNull() && pos == after;
    }

    bool isSingleEmoji(const QString& _text)
    {
        return isSingleEmoji(QStringView(_text));
    }

    int ceilToInt(double _value)
    {
        return int(std::ceil(_value));
    }

    int roundToInt(double _value)
    {
        return int(std::lround(_value));
    }

    const QString& spaceString()
    {
        static const QString space = QStringLiteral(" ");
        return space;
    }

    QString ucs4ToString(uint _code)
    {
        const char32_t code = _code;
        return QString::fromUcs4(&code, 1);
    }

    QString cutTextToWidth(const QFont& _font, QStringView _text, int _width)
    {
        // characters are whole graphemes: a cut never splits a surrogate pair or a base from its mark
        const auto ends = graphemeEnds(_text);
        const auto& metrics = getMetrics(_font);
        size_t count = 0;
        int a = 0;
        int start = 0;
        while (count < ends.size() && a < _width)
        {
            a = int(a + metrics.horizontalAdvance(_text.mid(start, ends[count] - start).toString()));
            start = ends[count];
            ++count;
        }
        const auto prefixWidth = [&](size_t _n) { return _n == 0 ? 0.0 : metrics.horizontalAdvance(_text.left(ends[_n - 1]).toString()); };
        while (count < ends.size() && roundToInt(prefixWidth(count)) < _width)
            ++count;
        while (count > 0 && roundToInt(prefixWidth(count)) > _width)
            --count;
        return count == 0 ? QString() : _text.left(ends[count - 1]).toString();
    }

    Data::FStringView cutViewToWidth(const QFont& _font, const Data::FStringView& _view, int _width)
    {
        const auto text = _view.string();
        const auto cut = cutTextToWidth(_font, text, _width);
        const auto shortened = _view.left(int(cut.size()));
        if (!shortened.string().startsWith(cut))
            return _view;
        return shortened;
    }

    QString getUrlFromText(QStringView _text)
    {
        if (_text.contains(u' '))
            return {};
        Utils::UrlParser parser;
        parser.process(_text.data(), int(_text.size()));
        if (!parser.hasUrl() || parser.getRawUrl().size() != _text.size())
            return {};
        return parser.getUrl();
    }
} // namespace Ui::TextRendering
