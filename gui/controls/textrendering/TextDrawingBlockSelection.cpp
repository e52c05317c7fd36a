#include <algorithm>

#include "gui/controls/textrendering/TextDrawingBlock.h"
#include "gui/controls/textrendering/TextRenderingUtils.h"

namespace Ui::TextRendering
{
    namespace selection_detail
    {
        using Kind = TextWord::WordKind;

        // Selection and hit tests walk a line in the order drawing paints it, so a word is found
        // where it is seen, also when a right-to-left line holds a left-to-right phrase.
        std::vector<size_t> drawingOrder(const std::vector<TextWord>& _line)
        {
            return TextDrawingBlock::visualOrder(_line);
        }

        bool isWordSelected(const TextWord& _word)
        {
            return _word.selectedFrom != -1 && _word.selectedTo != -1;
        }

        bool anySelected(const std::vector<TextWord>& _line)
        {
            return std::any_of(_line.begin(), _line.end(), isWordSelected);
        }

        int wordLength(const TextWord& _word)
        {
            return _word.type == Kind::Emoji ? 1 : _word.getVisibleTextView().size();
        }

        double spaceAfter(const TextWord& _word)
        {
            return _word.space == TextWord::Space::SpaceAfter ? _word.lastSpaceWidth() : 0.0;
        }

        // Keeps a cut from falling between the two halves of a surrogate pair.
        void snapToCharacters(QStringView _text, int& _from, int& _to)
        {
            _from = std::clamp(_from, 0, int(_text.size()));
            _to = std::clamp(_to, _from, int(_text.size()));
            if (_from > 0 && _from < _text.size() && _text.at(_from).isLowSurrogate() && _text.at(_from - 1).isHighSurrogate())
                --_from;
            if (_to > _from && _to < _text.size() && _text.at(_to).isLowSurrogate() && _text.at(_to - 1).isHighSurrogate())
                --_to;
        }

        void markLine(std::vector<TextWord>& _line, int _sx, int _ex, bool _continuesBelow, int _blockWidth)
        {
            int x = 0;
            for (const size_t index : drawingOrder(_line))
            {
                auto& word = _line[index];
                const double w = word.cachedWidth();
                const bool spaceToo = _continuesBelow || int(x + w) < _ex;
                const int right = int(x + w);
                const int left = int(right - w);
                if (left < _sx)
                {
                    if (_sx < right)
                    {
                        const int from = word.getPosByX(_sx - left);
                        const int to = (_ex >= right || right > _blockWidth) ? wordLength(word) : word.getPosByX(_ex - left);
                        word.select(from, to, !spaceToo);
                    }
                    else
                    {
                        word.clearSelection();
                    }
                }
                else if (_ex >= right)
                {
                    word.selectAll(false);
                }
                else if (left < _ex)
                {
                    word.select(0, word.getPosByX(_ex - left), !spaceToo);
                }
                else
                {
                    word.clearSelection();
                }
                x = int(right + spaceAfter(word));
            }
        }
    } // namespace selection_detail

    using namespace selection_detail;

    int TextDrawingBlock::lineShift(size_t _line) const
    {
        if (align_ == 0 || _line >= lines_.size())
            return 0;
        const double width = cachedSize_.width();
        const double lw = getLineWidth(lines_[_line]);
        if (lw >= width)
            return 0;
        return int(align_ == 1 ? (width - lw) * 0.5 : width - lw);
    }

    bool TextDrawingBlock::wordIndexAt(QPoint _point, size_t& _line, size_t& _word, int& _advance) const
    {
        if (_point.x() < 0 || lineHeight_ <= 0)
            return false;
        for (size_t i = 0; i < lines_.size(); ++i)
        {
            const int top = int(i) * lineHeight_;
            if (!(top < _point.y() && _point.y() < top + lineHeight_))
                continue;
            const int x = _point.x() - lineShift(i);
            if (x < 0)
                return false;
            // words are found where they are drawn, spaces included, so a click and the hand cursor agree
            int advance = 0;
            for (const size_t index : drawingOrder(lines_[i]))
            {
                const auto& word = lines_[i][index];
                advance = int(advance + word.cachedWidth());
                advance = int(advance + spaceAfter(word));
                if (advance > x)
                {
                    _line = i;
                    _word = index;
                    _advance = advance;
                    return true;
                }
            }
            return false;
        }
        return false;
    }

    void TextDrawingBlock::select(QPoint _from, QPoint _to)
    {
        if (selectionFixed_)
            return;
        const int y1 = std::min(_from.y(), _to.y());
        const int y2 = std::max(_from.y(), _to.y());
        const int x1 = _from.x();
        const int x2 = _to.x();
        const int width = cachedSize_.width();
        const int height = cachedSize_.height();
        for (size_t i = 0; i < lines_.size(); ++i)
        {
            auto& line = lines_[i];
            const int top = int(i) * lineHeight_;
            const int bottom = top + lineHeight_;
            const bool fromAbove = (y1 < top && y2 < bottom) || (i > 0 && anySelected(lines_[i - 1]));
            const bool continuesBelow = (y1 > top && y2 > bottom) || (i + 1 < lines_.size() && anySelected(lines_[i + 1]));
            const bool single = !fromAbove && !continuesBelow;
            const int a = fromAbove ? top : y1;
            const int b = (continuesBelow && !fromAbove) ? bottom : y2;

            if (a <= top && b >= bottom)
            {
                for (auto& word : line)
                    word.selectAll(false);
                continue;
            }

            int sx = 0;
            int ex = 0;
            const auto plainRange = [&]
            {
                sx = std::max(0, std::min(x1, x2));
                ex = std::min(width, std::max(x1, x2));
            };
            if ((single && a >= top - 1 && b <= bottom + 1) || (fromAbove && a < b && b < bottom) || (continuesBelow && top < a && a < b))
            {
                plainRange();
                if (fromAbove)
                {
                    sx = 0;
                    ex = std::min(width, x2);
                }
                else if (continuesBelow)
                {
                    sx = std::max(0, x1);
                    ex = width;
                }
            }
            else if (single && ((i == 0 && y1 <= 0) || (i + 1 == lines_.size() && y2 >= height)))
            {
                // the drag left the block: the line is selected up to the block's edge
                plainRange();
                if (y1 < 0)
                {
                    sx = 0;
                    ex = std::min(width, x2);
                }
                else if (y2 > height)
                {
                    sx = std::max(0, x1);
                    ex = width;
                }
            }
            else
            {
                for (auto& word : line)
                {
                    if (isWordSelected(word))
                        word.clearSelection();
                }
                continue;
            }
            if (sx == ex)
                continue;
            markLine(line, sx, ex, continuesBelow, width);
        }
    }

    void TextDrawingBlock::selectAll()
    {
        if (selectionFixed_)
            return;
        for (auto& line : lines_)
        {
            for (auto& word : line)
                word.selectAll(false);
        }
    }

    void TextDrawingBlock::fixSelection()
    {
        selectionFixed_ = true;
    }

    void TextDrawingBlock::clearSelection()
    {
        if (selectionFixed_)
            return;
        for (auto& line : lines_)
        {
            for (auto& word : line)
                word.clearSelection();
        }
    }

    void TextDrawingBlock::releaseSelection()
    {
        selectionFixed_ = false;
        for (auto& line : lines_)
        {
            for (auto& word : line)
                word.releaseSelection();
        }
    }

    bool TextDrawingBlock::isSelected() const
    {
        return std::any_of(lines_.begin(), lines_.end(), anySelected);
    }

    bool TextDrawingBlock::isAllSelected() const
    {
        for (const auto& line : lines_)
        {
            for (const auto& word : line)
            {
                if (!word.isFullSelected())
                    return false;
            }
        }
        return true;
    }

    QString TextDrawingBlock::getSelectedText(TextWord::TextMode _type) const
    {
        QString text;
        for (const auto& line : lines_)
        {
            for (const auto& word : line)
            {
                if (!isWordSelected(word))
                    continue;
                if (word.type == Kind::Mention && word.isFullSelected())
                {
                    text += word.getText(_type);
                }
                else if (word.type == Kind::Emoji)
                {
                    text += word.getText();
                }
                else
                {
                    const QString visible = word.getText(TextWord::TextMode::Visible);
                    int from = word.selectedFrom;
                    int to = word.selectedTo;
                    snapToCharacters(visible, from, to);
                    text += QStringView(visible).mid(from, to - from);
                }
                if (word.space == TextWord::Space::SpaceAfter && word.isSpaceSelected)
                    text += u' ';
            }
        }
        text += u'\n';
        return text;
    }

    Data::FStringView TextDrawingBlock::getSelectedFormattedText() const
    {
        Data::FStringView result;
        int offset = 0;
        for (const auto& line : lines_)
        {
            for (const auto& word : line)
            {
                const auto& view = word.view;
                const int length = view.size();
                const int visibleLength = word.getText(TextWord::TextMode::Visible).size();
                // a link cut over lines shows part of a longer source
                const bool piece = visibleLength < length && word.isLink();
                const int d = piece ? offset : 0;
                if (isWordSelected(word) && !view.isEmpty())
                {
                    if ((word.type == Kind::Mention && word.isFullSelected()) || word.type == Kind::Emoji)
                    {
                        result.tryToAppend(view);
                    }
                    else
                    {
                        int from = word.selectedFrom + d;
                        int to = word.selectedTo + d;
                        snapToCharacters(view.string(), from, to);
                        result.tryToAppend(view.mid(from, to - from));
                    }
                }
                offset = piece ? d + visibleLength : 0;
            }
        }
        result.tryToAppend(QChar(u'\n'));
        return result;
    }

    bool TextDrawingBlock::doubleClicked(QPoint _point, bool _fixSelection)
    {
        size_t lineIndex = 0;
        size_t wordIndex = 0;
        int advance = 0;
        if (!wordIndexAt(_point, lineIndex, wordIndex, advance))
            return false;
        auto& word = lines_[lineIndex][wordIndex];
        // the click belongs to the link
        if (word.isLink() && word.linksVisible == LinkDetection::LINKS_ON)
            return false;
        word.selectAll(true);
        if (_fixSelection)
            word.fixSelection();
        return true;
    }

    WordUnderPoint TextDrawingBlock::getWordAt(QPoint _point, bool _withSyllable) const
    {
        size_t lineIndex = 0;
        size_t wordIndex = 0;
        int advance = 0;
        if (!wordIndexAt(_point, lineIndex, wordIndex, advance))
            return std::nullopt;
        const auto& word = lines_[lineIndex][wordIndex];
        WordUnderPointValue result{word, std::nullopt};
        if (_withSyllable)
        {
            const int x = _point.x() - lineShift(lineIndex);
            const int wordLeft = int(advance - spaceAfter(word) - word.cachedWidth());
            result.syllable = word.getSyllableAt(x - wordLeft);
        }
        return result;
    }

    // block lists

    void selectAllBlocks(const BlocksVector& _blocks)
    {
        for (const auto& b : _blocks)
            b->selectAll();
    }

    void selectBlocks(const BlocksVector& _blocks, QPoint _from, QPoint _to, int _blockInterval)
    {
        int top = 0;
        for (const auto& b : _blocks)
        {
            const int bottom = top + b->cachedHeight();
            if (bottom < _from.y() || _to.y() < top)
                b->clearSelection();
            else
                b->select(_from - QPoint(0, top), _to - QPoint(0, top));
            top = bottom + _blockInterval;
        }
    }

    void blocksDoubleClicked(const BlocksVector& _blocks, QPoint _point, bool _fixSelection, std::function<void(bool)> _callback,
                             int _blockInterval)
    {
        bool result = false;
        int y = _point.y();
        for (const auto& b : _blocks)
        {
            result = b->doubleClicked(QPoint(_point.x(), y), _fixSelection) || result;
            y -= b->cachedHeight() + _blockInterval;
        }
        if (_callback)
            _callback(result);
    }

    QString getBlocksSelectedText(const BlocksVector& _blocks, TextWord::TextMode _type)
    {
        QString text;
        for (const auto& b : _blocks)
            text += b->getSelectedText(_type);
        int from = 0;
        int to = text.size();
        while (from < to && text.at(from) == u'\n')
            ++from;
        while (to > from && text.at(to - 1) == u'\n')
            --to;
        return text.mid(from, to - from);
    }

    void appendBlocksSelectedFormattedText(Data::FStringView& _out, const BlocksVector& _blocks, int& _startIndex)
    {
        for (const auto& b : _blocks)
        {
            const auto view = b->getSelectedFormattedText();
            if (view.isEmpty())
                continue;
            const int start = b->getSelectedStartIndex();
            if (start != 1 && start != _startIndex)
                _startIndex = start;
            if (b->getType() != BlockKind::NewLine)
                _out.tryToAppend(view);
            _out.tryToAppend(QChar(u'\n'));
        }
    }

    Data::FString getBlocksSelectedFormattedText(const BlocksVector& _blocks)
    {
        int startIndex = 1;
        Data::FStringView view;
        appendBlocksSelectedFormattedText(view, _blocks, startIndex);
        auto result = view.toFString();
        for (auto& f : result.formatting())
        {
            if (f.type == core::data::format_type::ordered_list)
            {
                f.range.start_index = startIndex;
                break;
            }
        }
        trimLineFeeds(result);
        return result;
    }
} // namespace Ui::TextRendering
