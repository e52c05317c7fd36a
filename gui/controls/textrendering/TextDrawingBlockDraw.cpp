// Painting a text block's lines and the drawing state of its words.
#include <QPainter>

#include "gui/controls/textrendering/TextDrawingBlock.h"
#include "gui/controls/textrendering/TextRenderingUtils.h"
#include "gui/controls/textrendering/TextWordRenderer.h"

namespace Ui::TextRendering
{
    namespace block_draw_detail
    {
        using Kind = TextWord::WordKind;

        bool isLoneSpaceOrPunct(const QString& _text)
        {
            return _text.size() == 1 && (_text.at(0).isPunct() || _text.at(0).isSpace());
        }

        // Words that take their direction from the words around them.
        bool isNeutral(const TextWord& _word, const QString& _text)
        {
            return _word.type == Kind::Emoji || _word.isLink() || isLoneSpaceOrPunct(_text);
        }

        bool hasLetter(const QString& _text)
        {
            return std::any_of(_text.begin(), _text.end(), [](QChar _c) { return _c.isLetter(); });
        }

        bool isPlainText(const TextWord& _word)
        {
            return _word.type == Kind::Text && _word.link.isEmpty();
        }

        // Neutral or right-to-left, as a left-to-right line sees it.
        bool bendsLeft(const TextWord& _word)
        {
            const QString t = _word.getText();
            return t.isRightToLeft() || isNeutral(_word, t);
        }

        bool isSpaceWord(const TextWord& _word)
        {
            const QString t = _word.getText();
            return t.size() == 1 && t.at(0).isSpace() && _word.type != TextWord::WordKind::Emoji && !_word.isLink();
        }

        bool isRtlLetterWord(const TextWord& _word)
        {
            return isPlainText(_word) && hasLetter(_word.getText());
        }

        // Neutral or left-to-right, as a right-to-left line sees it.
        bool bendsRight(const TextWord& _word)
        {
            const QString t = _word.getText();
            return !t.isRightToLeft() || isNeutral(_word, t);
        }

        bool isLtrLetterWord(const TextWord& _word)
        {
            const QString t = _word.getText();
            return isPlainText(_word) && !t.isRightToLeft() && hasLetter(t);
        }

        double advanceOf(const TextWord& _word)
        {
            return _word.cachedWidth() + (_word.space == TextWord::Space::SpaceAfter ? _word.lastSpaceWidth() : 0.0);
        }

        void drawOneWord(WordPainter& _renderer, const TextWord& _word, bool _lastInLine)
        {
            const auto& subs = _word.subwords;
            if (subs.empty())
            {
                _renderer.drawWord(_word, true, _lastInLine);
                return;
            }
            if (subs.front().getText().isRightToLeft())
            {
                for (size_t i = subs.size() - 1; i > 0; --i)
                    _renderer.drawWord(subs[i], true, false);
                _renderer.drawWord(subs.front(), true, _lastInLine);
                return;
            }
            for (size_t i = 0; i + 1 < subs.size(); ++i)
                _renderer.drawWord(subs[i], false, false);
            _renderer.drawWord(subs.back(), true, _lastInLine);
        }

        template <typename F> void forEachWord(std::vector<TextWord>& _words, std::vector<std::vector<TextWord>>& _lines, F _f)
        {
            for (auto& w : _words)
                _f(w);
            for (auto& line : _lines)
            {
                for (auto& w : line)
                    _f(w);
            }
        }

        void setShadowDeep(TextWord& _word, int _x, int _y, const QColor& _color)
        {
            _word.shadowOffsetX = _x;
            _word.shadowOffsetY = _y;
            _word.shadowColor = _color;
            for (auto& s : _word.subwords)
                setShadowDeep(s, _x, _y, _color);
        }

        bool highlightEmpty(const TextWord& _word)
        {
            return _word.highlightedFrom == _word.highlightedTo;
        }

        // Sub-words are drawn one by one, so each carries its share of the word's match.
        void spreadHighlight(TextWord& _word)
        {
            int x = 0;
            for (auto& s : _word.subwords)
            {
                const int length = s.getText().size();
                s.setHighlighted(_word.highlightedFrom - x, _word.highlightedTo - x);
                x += length;
                s.isSpaceHighlighted = false;
                if (s.space == TextWord::Space::SpaceAfter)
                {
                    s.isSpaceHighlighted = _word.highlightedFrom <= x && _word.highlightedTo > x;
                    ++x;
                }
            }
        }

        void clearHighlight(TextWord& _word)
        {
            _word.setHighlighted(false);
            _word.isSpaceHighlighted = false;
        }

        void highlightTerms(std::vector<TextWord>& _words, const std::vector<QString>& _terms)
        {
            for (size_t i = 0; i < _words.size(); ++i)
            {
                auto& w = _words[i];
                clearHighlight(w);
                w.setHighlighted(_terms);
                if (!w.subwords.empty())
                    spreadHighlight(w);
                if (i == 0)
                    continue;
                auto& prev = _words[i - 1];
                if (w.highlightedFrom == 0 && !highlightEmpty(w) && prev.isHighlightedToEnd())
                    prev.isSpaceHighlighted = true;
            }
        }
    } // namespace block_draw_detail

    using namespace block_draw_detail;

    std::vector<size_t> TextDrawingBlock::visualOrder(const std::vector<TextWord>& _line)
    {
        std::vector<size_t> order;
        const size_t n = _line.size();
        order.reserve(n);
        if (n == 0)
            return order;

        if (!_line.front().getText().isRightToLeft())
        {
            // right-to-left runs inside a left-to-right line are turned round
            size_t i = 0;
            while (i < n)
            {
                if (!bendsLeft(_line[i]))
                {
                    order.push_back(i++);
                    continue;
                }
                size_t end = i;
                while (end < n && bendsLeft(_line[end]))
                    ++end;
                if (std::any_of(_line.begin() + i, _line.begin() + end, isRtlLetterWord))
                {
                    // spaces at the ends of the run stay outside it, between the run and its neighbours
                    size_t from = i;
                    size_t to = end;
                    while (from < to && isSpaceWord(_line[from]))
                        order.push_back(from++);
                    while (to > from && isSpaceWord(_line[to - 1]))
                        --to;
                    for (size_t k = to; k > from; --k)
                        order.push_back(k - 1);
                    for (size_t k = to; k < end; ++k)
                        order.push_back(k);
                    i = end;
                }
                else
                {
                    order.push_back(i++);
                }
            }
            return order;
        }

        // a right-to-left line goes from its last word to its first, but a run of left-to-right
        // words keeps its own order; the spaces that end a wrapped line go to its far side, so the
        // line's first letter is where the block starts
        size_t i = n;
        while (i > 0 && isSpaceWord(_line[i - 1]))
            --i;
        const size_t textEnd = i;
        while (i > 0)
        {
            const size_t last = i - 1;
            if (!bendsRight(_line[last]))
            {
                order.push_back(last);
                --i;
                continue;
            }
            size_t begin = last + 1;
            while (begin > 0 && bendsRight(_line[begin - 1]))
                --begin;
            if (std::any_of(_line.begin() + begin, _line.begin() + last + 1, isLtrLetterWord))
            {
                // the mirror of the rule above: spaces at the ends of the run keep the line's direction
                size_t from = begin;
                size_t to = last + 1;
                while (to > from && isSpaceWord(_line[to - 1]))
                    order.push_back(--to);
                size_t core = from;
                while (core < to && isSpaceWord(_line[core]))
                    ++core;
                for (size_t k = core; k < to; ++k)
                    order.push_back(k);
                for (size_t k = core; k > from; --k)
                    order.push_back(k - 1);
                i = begin;
            }
            else
            {
                order.push_back(last);
                --i;
            }
        }
        for (size_t k = textEnd; k < n; ++k)
            order.push_back(k);
        return order;
    }

    void TextDrawingBlock::placeLinkRects(const std::vector<TextWord>& _line, const QVector<int>& _linkIndexes)
    {
        if (_linkIndexes.isEmpty() || _line.empty())
            return;
        const auto order = visualOrder(_line);
        std::vector<double> textX(_line.size());
        std::vector<double> drawnX(_line.size());
        double x = 0;
        for (size_t i = 0; i < _line.size(); ++i)
        {
            textX[i] = x;
            x += advanceOf(_line[i]);
        }
        x = 0;
        for (const size_t i : order)
        {
            drawnX[i] = x;
            x += advanceOf(_line[i]);
        }
        // the rectangles were made in text order at the text-order positions of their words
        for (const int index : _linkIndexes)
        {
            auto& r = linkRects_[size_t(index)];
            for (size_t i = 0; i < _line.size(); ++i)
            {
                if (_line[i].isLink() && int(textX[i]) == r.x())
                {
                    r.moveLeft(int(drawnX[i]));
                    break;
                }
            }
        }
    }

    void TextDrawingBlock::drawLine(WordPainter& _renderer, const std::vector<TextWord>& _line, int _x, int _y, int _width) const
    {
        if (_line.empty())
            return;
        double x = _x;
        if (align_ != 0)
        {
            const double w = getLineWidth(_line);
            if (w < _width)
                x += align_ == 1 ? (_width - w) * 0.5 : _width - w;
        }
        _renderer.setPoint(x, _y);
        const auto order = visualOrder(_line);
        for (size_t k = 0; k < order.size(); ++k)
            drawOneWord(_renderer, _line[order[k]], k + 1 == order.size());
    }

    void TextDrawingBlock::draw(QPainter& _painter, QPoint& _point, int _align)
    {
        _painter.save();
        {
            WordPainter renderer(&_painter, QPointF(0, 0), lineHeight_, lineSpacing_, 0, _align, selectionColor_, highlightColor_,
                                 highlightedTextColor_, linkColor_);
            _point.rx() += margins_.left();
            _point.ry() += margins_.top();
            // extra spacing is shared above and below the lines; a negative one is taken from each
            // line's top only, so that descenders stay inside the line
            const bool severalLines = lines_.size() > 1 && lineSpacing_ > 0;
            if (severalLines)
                _point.ry() -= lineSpacing_ / 2;
            for (const auto& line : lines_)
            {
                drawLine(renderer, line, _point.x(), _point.y(), cachedSize_.width());
                _point.ry() += lineHeight_;
            }
            if (severalLines)
                _point.ry() += lineSpacing_ / 2;
            _point.ry() += margins_.bottom();
        }
        _painter.restore();
    }

    void TextDrawingBlock::drawCentered(QPainter& _painter, QPoint& _point, int _centerY)
    {
        if (lines_.size() != 1)
        {
            draw(_painter, _point, ANCHOR_TOP);
            return;
        }
        _painter.save();
        {
            _point.rx() += margins_.left();
            _point.setY(_centerY);
            WordPainter renderer(&_painter, QPointF(0, 0), lineHeight_, lineSpacing_, lineHeight_ / 2, ANCHOR_MIDDLE, selectionColor_,
                                 highlightColor_, highlightedTextColor_, linkColor_);
            drawLine(renderer, lines_.front(), _point.x(), _point.y(), cachedSize_.width());
            _point.ry() += margins_.bottom() + lineHeight_;
        }
        _painter.restore();
    }

    void TextDrawingBlock::setColorForAppended(const QColor& _color)
    {
        if (appendedFrom_ < 0)
            return;
        // a word cut over two lines counts once: only its last piece lacks the leading flag
        const auto colourAfter = [this, &_color](std::vector<TextWord>& _words, int& _count)
        {
            for (auto& w : _words)
            {
                if (_count >= appendedFrom_)
                    w.setColor(_color);
                if (!w.isLeadingPiece)
                    ++_count;
            }
        };
        int count = 0;
        colourAfter(words_, count);
        count = 0;
        for (auto& line : lines_)
            colourAfter(line, count);
    }

    void TextDrawingBlock::setUnderline(bool _underline)
    {
        forEachWord(words_, lines_,
                    [_underline](TextWord& _w)
                    {
                        if (!(_w.type == Kind::Emoji && !_w.link.isEmpty()))
                            _w.setUnderline(_underline);
                    });
    }

    void TextDrawingBlock::setShadow(int _offsetX, int _offsetY, const QColor& _color)
    {
        forEachWord(words_, lines_, [&](TextWord& _w) { setShadowDeep(_w, _offsetX, _offsetY, _color); });
    }

    void TextDrawingBlock::setHighlighted(bool _highlighted)
    {
        for (auto& w : words_)
        {
            w.setHighlighted(_highlighted);
            w.isSpaceHighlighted = _highlighted;
        }
        if (!words_.empty())
            words_.back().isSpaceHighlighted = false;
        for (auto& line : lines_)
        {
            for (auto& w : line)
            {
                w.setHighlighted(_highlighted);
                w.isSpaceHighlighted = _highlighted;
            }
        }
        if (!lines_.empty() && !lines_.back().empty())
            lines_.back().back().isSpaceHighlighted = false;
    }

    void TextDrawingBlock::setHighlighted(const std::vector<QString>& _terms)
    {
        highlightTerms(words_, _terms);
        for (auto& line : lines_)
        {
            highlightTerms(line, _terms);
            if (!line.empty())
                line.back().isSpaceHighlighted = false;
        }

        for (size_t i = 1; i < lines_.size(); ++i)
        {
            auto& prevLine = lines_[i - 1];
            auto& line = lines_[i];
            if (prevLine.empty() || line.empty())
                continue;
            auto& p = prevLine.back();
            auto& f = line.front();
            if (highlightEmpty(p) || highlightEmpty(f))
            {
                // a match cannot start inside the continuation of a cut word
                if (p.isLeadingPiece && highlightEmpty(p) && !highlightEmpty(f))
                    clearHighlight(f);
                continue;
            }
            // a match on a continuation must go on from the piece before it
            if (p.isLeadingPiece && (!p.isHighlightedToEnd() || f.highlightedFrom != 0))
                clearHighlight(f);
            if (p.space == TextWord::Space::SpaceAfter && p.isHighlightedToEnd() && f.highlightedFrom == 0 && !highlightEmpty(f))
                p.isSpaceHighlighted = true;
        }
    }
} // namespace Ui::TextRendering
