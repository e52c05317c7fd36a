#include "gui/controls/textrendering/TextWordRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QPainter>
#include <private/qtextengine_p.h>

#include "gui/cache/emoji/Emoji.h"
#include "gui/controls/textrendering/TextRenderingUtils.h"
#include "gui/controls/textrendering/TextWord.h"
#include "gui/styles/StyleVariable.h"
#include "gui/styles/ThemeColorKey.h"
#include "gui/utils/utils.h"

namespace Ui::TextRendering
{
    namespace word_renderer_detail
    {
        int fragmentEnd(const WordPainter::Fragment& _f)
        {
            return _f.range.offset + _f.range.length;
        }

        core::data::range makeRange(int _from, int _to)
        {
            return core::data::range{_from, std::max(0, _to - _from), 1};
        }

        // The spell-mark colour follows the theme; one holder for the process.
        QColor spellDotColor()
        {
            static Styling::ColorContainer color{Styling::ThemeColorKey(Styling::StyleVariable::PRIMARY_PASTEL)};
            return color.actualColor();
        }
    } // namespace word_renderer_detail

    using namespace word_renderer_detail;

    // One text engine, reused while the font stays the same.
    struct WordPainter::Engine
    {
        std::unique_ptr<QTextEngine> engine;

        // The shaped items of _text in visual order.
        QVarLengthArray<int, 16> shapeText(const QFont& _font, const QString& _text)
        {
            if (!engine || engine->fnt != _font)
                engine = std::make_unique<QTextEngine>(_text, _font);
            else
            {
                // a new text drops the old layout data; the next itemize makes it again
                engine->invalidate();
                engine->clearLineData();
                engine->text = _text;
            }
            engine->itemize();
            QScriptLine line;
            line.from = 0;
            line.length = _text.size();
            line.trailingSpaces = 0;
            engine->shapeLine(line);

            const int n = engine->layoutData->items.size();
            QVarLengthArray<quint8, 16> levels(n);
            QVarLengthArray<int, 16> order(n);
            for (int i = 0; i < n; ++i)
                levels[i] = quint8(engine->layoutData->items[i].analysis.bidiLevel);
            if (n > 0)
                QTextEngine::bidiReorder(n, levels.data(), order.data());
            return order;
        }

        // A text item of item _i, ready for QPainter::drawTextItem.
        void fillItem(int _i, QFont& _itemFont, QTextItemInt& _item) const
        {
            const QScriptItem& si = engine->layoutData->items[_i];
            _itemFont = engine->font(si);
            _item.f = &_itemFont;
            _item.fontEngine = engine->fontEngine(si);
            _item.glyphs = engine->shapedGlyphs(&si);
            _item.chars = engine->layoutData->string.unicode() + si.position;
            _item.num_chars = engine->length(_i);
            _item.logClusters = engine->logClusters(&si);
            _item.width = si.width;
            _item.ascent = si.ascent;
            _item.descent = si.descent;
            _item.flags = {};
            if (si.analysis.bidiLevel % 2)
                _item.flags |= QTextItem::RightToLeft;
            if (_itemFont.underline())
            {
                _item.underlineStyle = QTextCharFormat::SingleUnderline;
                _item.flags |= QTextItem::Underline;
            }
            if (_itemFont.overline())
                _item.flags |= QTextItem::Overline;
            if (_itemFont.strikeOut())
                _item.flags |= QTextItem::StrikeOut;
        }

        const QScriptItem& item(int _i) const { return engine->layoutData->items[_i]; }
    };

    WordPainter::WordPainter(QPainter* _painter, QPointF _origin, int _lineHeight, int _lineSpacing, int _topOffset, int _verPos,
                             const QColor& _selectionColor, const QColor& _highlightColor, const QColor& _highlightedTextColor,
                             const QColor& _linkColor)
        : painter_(_painter), x_(_origin.x()), y_(_origin.y()), lineHeight_(_lineHeight), lineSpacing_(_lineSpacing),
          topOffset_(_topOffset), verPos_(_verPos), selectionColor_(_selectionColor), highlightColor_(_highlightColor),
          highlightedTextColor_(_highlightedTextColor), linkColor_(_linkColor), engine_(std::make_unique<Engine>())
    {
    }

    WordPainter::~WordPainter() = default;

    void WordPainter::setPoint(double _x, double _y)
    {
        x_ = _x;
        y_ = _y;
    }

    void WordPainter::drawWord(const TextWord& _word, bool _whole, bool _lastInLine)
    {
        spaceWidth_ = _word.space == TextWord::Space::SpaceAfter ? _word.spaceWidth : 0.0;
        if (_word.type == TextWord::WordKind::Emoji)
            drawEmoji(_word, _whole);
        else
            drawText(_word, _whole, _lastInLine);
    }

    double WordPainter::baselineOffset(double _ascent, double _descent) const
    {
        switch (verPos_)
        {
        case 1: // ANCHOR_MIDDLE
        {
            const int a = roundToInt(_ascent);
            const int d = roundToInt(_descent);
            return a - (a + d) / 2;
        }
        case 2: // ANCHOR_BASELINE
            return 0;
        case 3: // ANCHOR_BOTTOM
            return -_descent;
        default: // ANCHOR_TOP
            return (lineHeight_ - (_ascent + _descent)) / (2.0 / Utils::scaleBitmapRatio()) + _ascent;
        }
    }

    void WordPainter::splitFragments(Fragments& _fragments, int _from, int _to, const QColor& _textColor, const QColor& _backgroundColor,
                                     bool _spell)
    {
        if (_to <= _from)
            return;
        for (int i = _fragments.size() - 1; i >= 0; --i)
        {
            const Fragment f = _fragments[i];
            const int start = f.range.offset;
            const int end = fragmentEnd(f);
            const int a = std::max(start, _from);
            const int b = std::min(end, _to);
            if (a >= b)
                continue;

            // the parts outside keep their spans, clipped to themselves
            const auto outside = [&f](int _s, int _e)
            {
                Fragment part = f;
                part.range = makeRange(_s, _e);
                part.backgrounds.clear();
                for (const auto& bg : f.backgrounds)
                {
                    if (bg.range.length == 0)
                    {
                        part.backgrounds.push_back(bg);
                        continue;
                    }
                    const auto clipped = bg.range.intersect(_s, _e - _s);
                    if (clipped.length > 0)
                        part.backgrounds.push_back({clipped, bg.color});
                }
                return part;
            };
            Fragment inside;
            inside.range = makeRange(a, b);
            inside.textColor = _textColor;
            inside.spellError = _spell || f.spellError;
            if (_backgroundColor.isValid())
                inside.backgrounds.push_back({core::data::range{0, 0, 1}, _backgroundColor});

            QVarLengthArray<Fragment, 3> parts;
            if (start < a)
                parts.push_back(outside(start, a));
            parts.push_back(inside);
            if (b < end)
                parts.push_back(outside(b, end));

            _fragments[i] = parts[0];
            for (int k = 1; k < parts.size(); ++k)
                _fragments.insert(i + k, parts[k]);
        }
    }

    void WordPainter::addBackground(Fragments& _fragments, int _from, int _to, const QColor& _color)
    {
        for (auto& f : _fragments)
        {
            const int start = f.range.offset;
            const int end = fragmentEnd(f);
            if (end <= _from || start >= _to)
                continue;
            if (start >= _from && end <= _to)
            {
                f.backgrounds.clear();
                f.backgrounds.push_back({core::data::range{0, 0, 1}, _color});
                continue;
            }
            const int a = std::max(start, _from);
            const int b = std::min(end, _to);
            if (b > a)
                f.backgrounds.push_back({makeRange(a, b), _color});
        }
    }

    void WordPainter::drawText(const TextWord& _word, bool _whole, bool _lastInLine)
    {
        if (!_word.subwords.empty())
            return;

        const QString wordText = _word.getText();
        const int length = wordText.size();
        const QColor base = (_word.isLink() && _word.linksVisible == LinkDetection::LINKS_ON) ? linkColor_ : _word.color;

        fragments_.clear();
        fragments_.push_back({makeRange(0, length), base, {}, false});

        if (_word.hasSpellErrors)
        {
            const auto& syllables = _word.getSyllables();
            for (auto it = syllables.rbegin(); it != syllables.rend(); ++it)
            {
                if (it->misspelled)
                    splitFragments(fragments_, it->offset, std::min(length, it->offset + it->length), base, QColor(), true);
            }
        }

        const int hFrom = std::clamp(_word.highlightedFrom, 0, length);
        const int hTo = std::clamp(_word.highlightedTo, 0, length);
        if (hFrom < hTo && highlightColor_.isValid())
        {
            const QColor tc = highlightedTextColor_.isValid() ? highlightedTextColor_ : base;
            if (tc == base && fragments_.size() == 1)
                addBackground(fragments_, hFrom, hTo, highlightColor_);
            else
                splitFragments(fragments_, hFrom, hTo, tc, highlightColor_, false);
        }

        if (_word.selectedFrom != -1 && _word.selectedTo != -1 && selectionColor_.isValid())
        {
            const int sFrom = std::clamp(_word.selectedFrom, 0, length);
            const int sTo = std::clamp(_word.selectedTo, 0, length);
            if ((_word.color == base && fragments_.size() == 1) || wordText.isRightToLeft())
                addBackground(fragments_, sFrom, sTo, selectionColor_);
            else
                splitFragments(fragments_, sFrom, sTo, _word.color, selectionColor_, false);
        }

        if (fragments_.size() > 1)
        {
            fragments_.erase(std::remove_if(fragments_.begin(), fragments_.end(), [](const Fragment& _f) { return _f.range.length == 0; }),
                             fragments_.end());
        }

        QString text = wordText;
        const bool spaceFragment = !_whole && _word.space == TextWord::Space::SpaceAfter;
        if (spaceFragment)
        {
            Fragment space{makeRange(length, length + 1), base, {}, false};
            const QColor bg = _word.isSpaceSelected ? selectionColor_ : (_word.isSpaceHighlighted ? highlightColor_ : QColor());
            if (bg.isValid())
                space.backgrounds.push_back({core::data::range{0, 0, 1}, bg});
            fragments_.push_back(space);
            text += spaceString();
        }

        double top = y_ - topOffset_ + Utils::scaleValue(1);
        if (verPos_ == 1)
            top -= lineHeight_ * 0.5;
        else if (verPos_ == 2)
            top -= getAscent(_word.font);
        const double h = lineHeight_ + Utils::scaleValue(1);
        const auto& metrics = getMetrics(_word.font);
        const QStringView textView(text);

        for (int fi = 0; fi < fragments_.size(); ++fi)
        {
            const Fragment& fragment = fragments_[fi];
            const double x0 = x_;
            double maxBaseline = y_;
            const bool lastFragment = fi + 1 == fragments_.size();
            if (fragment.range.length != 0)
            {
                const QString part = text.mid(fragment.range.offset, fragment.range.length);
                const auto order = engine_->shapeText(_word.font, part);
                for (int oi = 0; oi < order.size(); ++oi)
                {
                    const int item = order[oi];
                    QFont itemFont;
                    QTextItemInt ti;
                    engine_->fillItem(item, itemFont, ti);
                    const double itemWidth = ti.width.toReal();
                    const double baseline = y_ + baselineOffset(ti.ascent.toReal(), ti.descent.toReal()) - std::abs(lineSpacing_) / 2;
                    maxBaseline = std::max(maxBaseline, baseline);

                    bool spanDone = false;
                    for (const auto& bg : fragment.backgrounds)
                    {
                        if (bg.range.length == 0)
                        {
                            painter_->fillRect(QRectF(x_, top, std::ceil(itemWidth), h), bg.color);
                            continue;
                        }
                        if (spanDone)
                            continue;
                        spanDone = true;
                        // measured from the fragment's start, which is where this item begins
                        const double before = metrics.horizontalAdvance(
                            textView.mid(fragment.range.offset, bg.range.offset - fragment.range.offset).toString());
                        const QStringView spanText = textView.mid(bg.range.offset, bg.range.length);
                        double spanWidth = (_lastInLine && _word.font.italic()) ? getBoundingWidth(_word.font, spanText)
                                                                                : metrics.horizontalAdvance(spanText.toString());
                        spanWidth = std::ceil(spanWidth);
                        double left = x_ + roundToInt(before);
                        // a right-to-left item shows its logical start on the right
                        if (ti.flags & QTextItem::RightToLeft)
                            left = x_ + itemWidth - roundToInt(before) - spanWidth;
                        painter_->fillRect(QRectF(left, top, spanWidth, h), bg.color);
                    }

                    if (lastFragment && oi + 1 == order.size() && !spaceFragment && (_word.isSpaceSelected || _word.isSpaceHighlighted))
                    {
                        const QColor c = _word.isSpaceSelected ? selectionColor_ : highlightColor_;
                        if (c.isValid())
                            painter_->fillRect(QRectF(x_ + itemWidth, top, Utils::scaleValue(2) + spaceWidth_, h), c);
                    }

                    if (_word.shadowColor.isValid())
                    {
                        painter_->setPen(_word.shadowColor);
                        painter_->drawTextItem(QPointF(x_ + _word.shadowOffsetX, baseline + _word.shadowOffsetY), ti);
                    }
                    painter_->setPen(fragment.textColor);
                    painter_->drawTextItem(QPointF(x_, baseline), ti);
                    x_ += itemWidth;
                }
            }

            if (fragment.spellError)
            {
                int pixelSize = _word.font.pixelSize();
                if (pixelSize <= 0)
                    pixelSize = QFontInfo(_word.font).pixelSize();
                const double d = std::abs(pixelSize / 10.0);
                const double r = d / 2;
                painter_->save();
                painter_->setRenderHint(QPainter::Antialiasing);
                painter_->setPen(Qt::NoPen);
                painter_->setBrush(spellDotColor());
                const double cy = maxBaseline + Utils::scaleValue(3);
                for (double cx = x0 + r; cx == x0 + r || cx + r <= x_; cx += 2 * d)
                {
                    painter_->drawEllipse(QPointF(cx, cy), r, r);
                    if (d <= 0)
                        break;
                }
                painter_->restore();
            }
        }

        if (_whole && _word.space == TextWord::Space::SpaceAfter)
            x_ += spaceWidth_;
    }

    void WordPainter::drawEmoji(const TextWord& _word, bool _whole)
    {
        const int ratio = Utils::scaleBitmapRatio();
        const QImage image = Emoji::GetEmoji(_word.code, ratio * _word.emojiSize);
        const double imageWidth = double(image.width()) / ratio;
        const double imageHeight = double(image.height()) / ratio;

        double top = roundToInt(lineHeight_ * 0.5 - imageHeight * 0.5 + y_ + Utils::scaleValue(1));
        if (verPos_ == 1)
            top -= lineHeight_ * 0.5;
        else if (verPos_ == 2)
            top -= getAscent(_word.font);
        else if (verPos_ == 3)
            top -= lineHeight_;

        const bool selected = _word.selectedFrom == 0 && _word.selectedTo == 1;
        const bool highlighted = _word.highlightedFrom == 0 && _word.highlightedTo == 1;
        const double margin = Utils::scaleValue(2) / 2;
        const QRectF r(x_ - margin, y_ - topOffset_ + Utils::scaleValue(1), _word.cachedWidth() + margin,
                       Utils::scaleValue(1) + lineHeight_);
        if (highlighted && highlightColor_.isValid())
            painter_->fillRect(r.adjusted(0, 0, _word.isSpaceHighlighted ? spaceWidth_ : 0.0, 0), highlightColor_);
        if (selected && selectionColor_.isValid())
            painter_->fillRect(r.adjusted(0, 0, _word.isSpaceSelected ? spaceWidth_ : 0.0, 0), selectionColor_);

        if (_word.underline())
        {
            QFont font = _word.font;
            font.setUnderline(true);
            QString spaces = spaceString();
            while (getTextWidth(font, spaces) <= imageWidth)
                spaces += spaceString();
            if (!_whole && _word.space == TextWord::Space::SpaceAfter)
                spaces += spaceString();
            painter_->setPen((selected || highlighted) ? _word.color : linkColor_);
            const auto order = engine_->shapeText(font, spaces);
            double ux = x_ - 1;
            for (const int item : order)
            {
                QFont itemFont;
                QTextItemInt ti;
                engine_->fillItem(item, itemFont, ti);
                const double baseline = y_ + baselineOffset(ti.ascent.toReal(), ti.descent.toReal()) - std::abs(lineSpacing_) / 2;
                painter_->drawTextItem(QPointF(ux, baseline), ti);
                ux += ti.width.toReal();
            }
        }

        if (!image.isNull())
            painter_->drawImage(QRectF(x_, top, imageWidth, imageHeight), image);
        x_ += roundToInt(_word.cachedWidth()) + spaceWidth_;
    }
} // namespace Ui::TextRendering
