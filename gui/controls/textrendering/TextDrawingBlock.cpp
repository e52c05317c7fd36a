#include "gui/controls/textrendering/TextDrawingBlock.h"

#include <cmath>

#include "gui/controls/textrendering/TextRenderingUtils.h"
#include "gui/utils/features.h"
#include "gui/utils/utils.h"

namespace
{
    using Ui::TextRendering::TextWord;
    using Kind = TextWord::WordKind;
    using Space = TextWord::Space;

    const QString& ellipsisText()
    {
        static const QString dots = QStringLiteral("...");
        return dots;
    }

    double fullWidthOf(TextWord& _word, int _emojiOnlyCount, bool _isLast)
    {
        double w = _word.width(Ui::TextRendering::MeasureMode::Again, _emojiOnlyCount, _isLast);
        if (_word.space == Space::SpaceAfter)
            w += _word.lastSpaceWidth();
        return w;
    }

    // Full width of a word already measured.
    double cachedFullWidth(const TextWord& _word)
    {
        return _word.cachedWidth() + (_word.space == Space::SpaceAfter ? _word.lastSpaceWidth() : 0.0);
    }

    bool singleChar(const QString& _text)
    {
        return _text.size() == 1;
    }

    bool isMirroredPunct(const QString& _t)
    {
        return singleChar(_t) && _t.at(0).isPunct() && _t.at(0).hasMirrored();
    }

    // one white-space character cut out as a word of its own
    bool isLoneSpace(const Ui::TextRendering::TextWord& _w)
    {
        if (_w.type == Ui::TextRendering::TextWord::WordKind::Emoji || _w.isLink())
            return false;
        const QString t = _w.getText();
        return singleChar(t) && t.at(0).isSpace();
    }

    bool isQuoteMark(const QString& _t)
    {
        return singleChar(_t) && (_t.at(0) == u'"' || _t.at(0) == QChar(0x00AB));
    }

    bool isClosingQuoteMark(const QString& _t)
    {
        return singleChar(_t) && (_t.at(0) == u'"' || _t.at(0).category() == QChar::Punctuation_FinalQuote);
    }

    bool isOpeningBracket(const QString& _t)
    {
        return isMirroredPunct(_t) &&
               (_t.at(0).category() == QChar::Punctuation_Open || _t.at(0).category() == QChar::Punctuation_InitialQuote);
    }

    bool isClosingMark(const QString& _t)
    {
        return (isMirroredPunct(_t) &&
                (_t.at(0).category() == QChar::Punctuation_Close || _t.at(0).category() == QChar::Punctuation_FinalQuote)) ||
               isClosingQuoteMark(_t);
    }

    // A new word over a prefix or the rest of a word that is cut at a line end.
    TextWord cutPiece(const TextWord& _from, const Data::FStringView& _view, Space _space, bool _spellErrors)
    {
        const auto links = _from.type == Kind::Text ? Ui::TextRendering::LinkDetection::LINKS_OFF : _from.linksVisible;
        TextWord piece(_view, _space, _from.type, links, Ui::TextRendering::EmojiSizing::EMOJI_NORMAL);
        piece.applyStyleFrom(_from);
        piece.setHasSpellErrors(_spellErrors);
        const int offset = _view.getRange().offset - _from.view.getRange().offset;
        if (_from.highlightedTo > _from.highlightedFrom)
            piece.setHighlighted(_from.highlightedFrom - offset, _from.highlightedTo - offset);
        return piece;
    }
} // namespace

namespace Ui::TextRendering
{
    NewLineBlock::NewLineBlock(Data::FStringView _view) : BaseDrawingBlock(BlockKind::NewLine), view_(std::move(_view)) {}

    int NewLineBlock::getHeight(int, int _lineSpacing, MeasureMode, bool)
    {
        cachedHeight_ = visible_ ? _lineSpacing + getTextHeight(font_) : 0;
        return cachedHeight_;
    }

    QString NewLineBlock::getSelectedText(TextWord::TextMode) const
    {
        return getText();
    }

    QString NewLineBlock::getText() const
    {
        static const QString lineFeed = QStringLiteral("\n");
        return lineFeed;
    }

    const std::vector<TextWord>& NewLineBlock::getWords() const
    {
        static const std::vector<TextWord> none;
        return none;
    }

    std::vector<TextWord>& NewLineBlock::getWords()
    {
        // shared and never changed: the blocks' callers only read what a line feed holds
        return const_cast<std::vector<TextWord>&>(static_cast<const NewLineBlock*>(this)->getWords());
    }

    TextDrawingBlock::TextDrawingBlock(Data::FStringView _view, int _hashtagMode, LinkDetection _linksVisibility, BlockKind _blockType)
        : BaseDrawingBlock(_blockType), hashtagMode_(_hashtagMode)
    {
        cutWords(_view, _linksVisibility, words_, TextWord::WordKind::Text);
    }

    TextDrawingBlock::TextDrawingBlock(const std::vector<TextWord>& _words, const BaseDrawingBlock* _like, int _hashtagMode)
        : BaseDrawingBlock(_like ? _like->getType() : BlockKind::Text), words_(_words), hashtagMode_(_hashtagMode)
    {
        if (const auto like = dynamic_cast<const TextDrawingBlock*>(_like))
        {
            linkColor_ = like->linkColor_;
            selectionColor_ = like->selectionColor_;
            highlightColor_ = like->highlightColor_;
            highlightedTextColor_ = like->highlightedTextColor_;
            align_ = like->align_;
        }
        calcDesired();
    }

    void TextDrawingBlock::calcDesired()
    {
        desiredWidth_ = 0;
        const int n = getEmojiOnlyCount(words_);
        if (n != 0)
            emojiOnly_ = true;
        for (size_t i = 0; i < words_.size(); ++i)
            desiredWidth_ += fullWidthOf(words_[i], n, i + 1 == words_.size());
    }

    void TextDrawingBlock::init(const QFont& _font, const QFont& _monospaceFont, const QColor& _color, const QColor& _linkColor,
                                const QColor& _selectionColor, const QColor& _highlightColor, int _align, EmojiSizing _emojiSizeType,
                                LinkUnderlineMode _linksStyle, bool _underline)
    {
        for (auto* list : {&words_, &fullWords_})
        {
            for (auto& w : *list)
            {
                w.setColor(_color);
                w.emojiSizeType = _emojiSizeType;
                w.applyFonts(_font, _monospaceFont);
                w.linksStyle = _linksStyle;
                if ((linkUnderline(w, _linksStyle) || _underline) && !(w.type == Kind::Emoji && !w.link.isEmpty()))
                    w.setUnderline(true);
            }
        }
        linkColor_ = _linkColor;
        selectionColor_ = _selectionColor;
        highlightColor_ = _highlightColor;
        maxLineWidth_ = -1.0;
        cachedSize_ = QSize();
        elided_ = false;
        align_ = _align;
        calcDesired();
    }

    int TextDrawingBlock::getHeight(int _width, int _lineSpacing, MeasureMode _callType, bool _severalBlocks)
    {
        if (_width == 0 || words_.empty())
            return 0;
        // the width asked for, not the one left inside the margins: the same width reuses the layout
        if (cachedSize_.isValid() && lastLayoutWidth_ == _width && _callType == MeasureMode::Cached)
            return cachedSize_.height();

        lineSpacing_ = _lineSpacing;
        lines_.clear();
        linkRects_.clear();
        links_.clear();
        lineHeight_ = 0;
        const int w = _width - margins_.left() - margins_.right();
        const int n = _severalBlocks ? 0 : getEmojiOnlyCount(words_);
        if (n != 0)
            emojiOnly_ = true;

        if (maxLinesCount_ != 0)
        {
            std::vector<TextWord> currentLine;
            double currentLineWidth = 0;
            QVector<int> linkIndexes;
            const bool stopped = breakIntoLines(w, currentLine, currentLineWidth, n, linkIndexes);
            if (int(lines_.size()) == maxLinesCount_ && !lines_.empty() &&
                ((!lines_.back().empty() && lines_.back().back().isLeadingPiece) || (stopped && !words_.empty())))
            {
                auto& last = lines_.back();
                last = elideWords(last, lastLineWidth_ == -1 ? w : lastLineWidth_, 16777215, true);
                elided_ = true;
            }
        }
        else
        {
            elided_ = !words_.empty();
        }

        lineHeight_ = _lineSpacing + std::max(lineHeight_, words_.back().emojiSize) + (n != 0 ? Utils::scaleValue(4) : 0);
        const double u = getMetrics(words_.front().font).underlinePos();
        for (auto& r : linkRects_)
        {
            r.moveTop(r.y() * lineHeight_);
            r.setHeight(int(u + lineHeight_));
        }
        int height = lineHeight_ * int(lines_.size()) + margins_.top() + margins_.bottom();
        if (lines_.size() == 1 && !_severalBlocks && (!linkRects_.empty() || Utils::isSpellCheckEnabled()))
            height = int(height + u);
        cachedSize_ = QSize(w, height);
        lastLayoutWidth_ = _width;
        maxLineWidth_ = -1.0;
        return height;
    }

    bool TextDrawingBlock::breakIntoLines(int _availableWidth, std::vector<TextWord>& _currentLine, double& _currentLineWidth,
                                          int _emojiOnlyCount, QVector<int>& _linkIndexes)
    {
        int quotes = 0;
        const auto limitReached = [this] { return maxLinesCount_ != -1 && int(lines_.size()) >= maxLinesCount_; };
        const auto appendLine = [&]
        {
            placeLinkRects(_currentLine, _linkIndexes);
            lines_.push_back(std::move(_currentLine));
            _currentLine.clear();
            _linkIndexes.clear();
        };
        const auto addLinkRect = [&](const TextWord& _word, int _x, double _width)
        {
            linkRects_.emplace_back(_x, int(lines_.size()), int(_width), 0);
            const int index = int(linkRects_.size()) - 1;
            _linkIndexes.push_back(index);
            links_[index] = _word.getLink();
        };
        // ends the current line and starts one with _word; false when the line limit is reached first
        const auto startLine = [&](TextWord& _word, double _width)
        {
            if (!_currentLine.empty())
            {
                appendLine();
                if (limitReached())
                    return false;
            }
            if (_word.isLink())
                addLinkRect(_word, 0, _width);
            _currentLine.push_back(_word);
            _currentLineWidth = _width;
            return true;
        };

        for (size_t i = 0; i < words_.size(); ++i)
        {
            const TextWord& original = words_[i];
            const bool isLast = i + 1 == words_.size();
            const bool lastLineMode =
                maxLinesCount_ != -1 && (lineBreak_ == WrapPolicy::WRAP_SPLIT_WORDS || int(lines_.size()) == maxLinesCount_ - 1);
            lineHeight_ = std::max(lineHeight_, getTextHeight(original.font));

            TextWord c = original;
            double full = fullWidthOf(c, _emojiOnlyCount, isLast);
            double room = _availableWidth - ((lastLineMode && !_currentLine.empty()) ? _currentLineWidth : 0.0);
            // a space that ends a line stays on it: it needs no room at the break, and a wrapped line never starts blank
            if (!_currentLine.empty() && isLoneSpace(c) && _currentLineWidth + full > _availableWidth)
            {
                _currentLine.push_back(std::move(c));
                _currentLineWidth += full;
                continue;
            }
            while (c.type != Kind::Emoji && full > room)
            {
                if (!lastLineMode && !_currentLine.empty())
                {
                    placeLinkRects(_currentLine, _linkIndexes);
                    lines_.push_back(std::move(_currentLine));
                    _currentLine.clear();
                    _linkIndexes.clear();
                    if (limitReached())
                        return true;
                }
                std::vector<TextWord> pieces;
                Data::FStringView prefix;
                if (!c.subwords.empty())
                    pieces = c.splitByWidth(int(room));
                else
                    prefix = cutViewToWidth(c.font, c.getVisibleTextView(), int(room));
                const bool nothingCut = c.subwords.empty() ? prefix.isEmpty() : (pieces.size() < 2 || pieces.front().subwords.empty());
                if (nothingCut)
                {
                    if (!_currentLine.empty())
                    {
                        placeLinkRects(_currentLine, _linkIndexes);
                        lines_.push_back(std::move(_currentLine));
                        _currentLine.clear();
                        _linkIndexes.clear();
                        if (limitReached())
                            return true;
                        _currentLineWidth = 0;
                        room = _availableWidth;
                        continue;
                    }
                    break; // alone on its line: placed whole, it overflows
                }
                TextWord first = pieces.empty() ? cutPiece(c, prefix, Space::None, c.hasSpellErrors) : pieces.front();
                if (pieces.empty())
                    first.width(MeasureMode::Again, _emojiOnlyCount, false);
                first.isLeadingPiece = true;
                // the first part of a link cut over lines is as clickable as the rest
                if (first.isLink())
                    addLinkRect(first, (lastLineMode && !_currentLine.empty()) ? int(_currentLineWidth) : 0, first.cachedWidth());
                if (lastLineMode && !_currentLine.empty())
                {
                    _currentLine.push_back(std::move(first));
                    placeLinkRects(_currentLine, _linkIndexes);
                    lines_.push_back(std::move(_currentLine));
                }
                else
                {
                    lines_.push_back({std::move(first)});
                }
                _currentLine.clear();
                _linkIndexes.clear();
                _currentLineWidth = 0;
                if (limitReached())
                    return true;
                room = _availableWidth;
                if (!pieces.empty())
                {
                    c = pieces.back();
                }
                else
                {
                    const auto visible = c.getVisibleTextView();
                    TextWord rest = cutPiece(c, visible.mid(prefix.size()), c.space, original.hasSpellErrors);
                    if (rest.isLink())
                        rest.setLink(original.sourceLink);
                    c = std::move(rest);
                }
                full = fullWidthOf(c, _emojiOnlyCount, isLast);
            }

            if (_currentLineWidth + full > _availableWidth)
            {
                if (!startLine(c, full))
                    return true;
                continue;
            }

            // the keep-together rules: brackets, quotation marks and punctuation stay with their words
            bool mustStart = false;
            if (!isLast && !lastLineMode && !isLoneSpace(c))
            {
                const auto overflowTo = [&](size_t _k)
                {
                    double sum = _currentLineWidth + full;
                    for (size_t j = i + 1; j <= _k && j < words_.size(); ++j)
                        sum += fullWidthOf(words_[j], _emojiOnlyCount, j + 1 == words_.size());
                    return sum > _availableWidth;
                };
                double run = 0;
                for (size_t j = i + 1; j < words_.size(); ++j)
                {
                    const auto& next = words_[j];
                    const QString t = next.getText();
                    if (next.isLink() || t.isEmpty() || !t.at(0).isPunct())
                        break;
                    run += fullWidthOf(words_[j], _emojiOnlyCount, j + 1 == words_.size());
                }
                const QString ct = c.getText();
                if (_currentLineWidth + full + run > _availableWidth)
                {
                    mustStart = true;
                }
                else
                {
                    if (isQuoteMark(ct) || isClosingQuoteMark(ct))
                        ++quotes;
                    const auto& n1 = words_[i + 1];
                    const QString nt = n1.getText();
                    const auto closes = [&quotes](const QString& _t)
                    { return isClosingMark(_t) && (!isClosingQuoteMark(_t) || quotes % 2 == 1); };
                    if (!(n1.isLink() || nt.isEmpty()))
                    {
                        const bool opens = (isOpeningBracket(ct) && !isQuoteMark(ct)) || (isQuoteMark(ct) && quotes % 2 == 1);
                        if (opens)
                        {
                            if (overflowTo(i + 1))
                                mustStart = true;
                            else if (i + 2 < words_.size())
                            {
                                const QString n2 = words_[i + 2].getText();
                                if (overflowTo(i + 2) && closes(n2))
                                    mustStart = true;
                                else if (closes(n2) && i + 3 < words_.size())
                                {
                                    const QString n3 = words_[i + 3].getText();
                                    if (singleChar(n3) && n3.at(0).isPunct() && !n3.at(0).hasMirrored())
                                        mustStart = overflowTo(i + 3);
                                }
                            }
                        }
                        else if (!(singleChar(ct) && ct.at(0).isSpace()) && !isClosingMark(ct) && closes(nt))
                        {
                            mustStart = overflowTo(i + 1);
                        }
                    }
                }
            }
            if (mustStart)
            {
                if (!startLine(c, full))
                    return true;
                continue;
            }
            if (c.isLink())
                addLinkRect(c, int(_currentLineWidth), full);
            _currentLine.push_back(std::move(c));
            _currentLineWidth += full;
        }
        if (!_currentLine.empty() && !limitReached())
            appendLine();
        return false;
    }

    std::vector<TextWord> TextDrawingBlock::elideWords(const std::vector<TextWord>& _source, int _width, int _desiredWidth,
                                                       bool _forceEllipsis) const
    {
        if (_source.empty())
            return _source;
        const QFont& font = _source.front().font;
        const double e = getTextWidth(font, ellipsisText());
        if (_width <= 0 || _width >= _desiredWidth)
            return _source;

        const int limit = int(_width - (getSpaceWidth(font) + e));
        int acc = 0;
        std::vector<TextWord> result;
        bool overflow = false;
        bool endWithEllipsis = false;
        for (const auto& word : _source)
        {
            if (acc > limit)
            {
                if (!result.empty() && result.back().type == Kind::Emoji)
                {
                    acc -= int(result.back().cachedWidth());
                    result.pop_back();
                }
                overflow = true;
                break;
            }
            const double w = cachedFullWidth(word);
            if (acc + w <= limit || word.type == Kind::Emoji)
            {
                result.push_back(word);
                acc = int(acc + w);
                continue;
            }
            // the widest prefix that fits, by whole characters
            const auto text = word.getVisibleTextView();
            const QString full = text.toString();
            const int room = limit - acc;
            QString kept = cutTextToWidth(word.font, full, room);
            while (!kept.isEmpty() && getTextWidth(word.font, kept) > room)
                kept.chop(1);
            if (kept.size() == full.size())
            {
                result.push_back(word);
                acc = int(acc + w);
                continue;
            }
            if (!kept.isEmpty())
            {
                const bool showsLinks = word.linksVisible == LinkDetection::LINKS_ON && word.type != Kind::Text;
                const bool substituted = !word.substitution.isEmpty();
                TextWord piece(substituted ? word.view : word.view.left(kept.size()), Space::None, word.type,
                               showsLinks ? LinkDetection::LINKS_ON : LinkDetection::LINKS_OFF, EmojiSizing::EMOJI_NORMAL);
                if (substituted)
                    piece.setSubstitution(QStringView(kept));
                piece.applyStyleFrom(word);
                if (word.highlightedTo > word.highlightedFrom && word.highlightedFrom < kept.size())
                    piece.setHighlighted(word.highlightedFrom, std::min(word.highlightedTo, int(kept.size())));
                piece.width(MeasureMode::Again, 0, false);
                result.push_back(std::move(piece));
            }
            endWithEllipsis = true;
            overflow = true;
            break;
        }
        if (!endWithEllipsis && acc > limit && !result.empty() && result.back().type == Kind::Emoji)
        {
            result.pop_back();
            endWithEllipsis = true;
        }
        const auto appendEllipsis = [&]
        {
            const TextWord& like = result.empty() ? _source.back() : result.back();
            TextWord dots(Data::FStringView(), Space::None, Kind::Text, LinkDetection::LINKS_OFF, EmojiSizing::EMOJI_NORMAL);
            dots.setSubstitution(QStringView(ellipsisText()));
            dots.applyStyleFrom(like);
            if (like.isHighlightedToEnd())
                dots.setHighlighted(true);
            dots.width(MeasureMode::Again, 0, false);
            result.push_back(std::move(dots));
        };
        if ((endWithEllipsis || overflow) && !result.empty())
            appendEllipsis();
        else if (_forceEllipsis)
            appendEllipsis();
        return result;
    }

    void TextDrawingBlock::elide(int _width, bool _prevElided)
    {
        if (_prevElided)
        {
            if (fullWords_.empty())
            {
                fullWords_ = words_;
                fullDesiredWidth_ = desiredWidth_;
            }
            words_.clear();
            lines_.clear();
            elided_ = true;
            desiredWidth_ = _width;
            return;
        }
        if (words_.empty() || _width == int(std::ceil(desiredWidth_)))
            return;
        double d = fullDesiredWidth_;
        if (fullWords_.empty())
        {
            fullWords_ = words_;
            fullDesiredWidth_ = desiredWidth_;
            d = desiredWidth_;
        }
        words_ = elideWords(fullWords_, _width, int(std::ceil(d)), false);

        bool same = words_.size() == fullWords_.size();
        for (size_t i = 0; same && i < words_.size(); ++i)
        {
            const auto& a = words_[i];
            const auto& b = fullWords_[i];
            same = (a.type == Kind::Emoji && b.type == Kind::Emoji) ? a.code == b.code : a.getText() == b.getText();
        }
        if (same)
        {
            elided_ = false;
            calcDesired();
        }
        else
        {
            elided_ = true;
            desiredWidth_ = _width;
        }
        if (words_.empty())
        {
            words_ = fullWords_;
            elided_ = false;
            calcDesired();
        }
        getHeight(int(std::ceil(desiredWidth_)), lineSpacing_, MeasureMode::Again, false);
    }

    void TextDrawingBlock::setMaxLinesCount(int _count, WrapPolicy _lineBreak)
    {
        maxLinesCount_ = _count;
        lineBreak_ = _lineBreak;
    }

    int TextDrawingBlock::desiredWidth() const
    {
        return int(std::ceil(desiredWidth_));
    }

    double TextDrawingBlock::getLastLineWidth() const
    {
        return lines_.empty() ? 0.0 : getLineWidth(lines_.back());
    }

    double TextDrawingBlock::getFirstLineHeight() const
    {
        int height = 0;
        if (!lines_.empty())
        {
            for (const auto& w : lines_.front())
                height = std::max(height, getTextHeight(w.font));
        }
        return height;
    }

    double TextDrawingBlock::getMaxLineWidth() const
    {
        if (lines_.empty())
            return 0;
        if (maxLineWidth_ < 0)
        {
            maxLineWidth_ = 0;
            for (const auto& line : lines_)
                maxLineWidth_ = std::max(maxLineWidth_, getLineWidth(line));
        }
        return maxLineWidth_;
    }

    void TextDrawingBlock::setColor(const QColor& _color)
    {
        for (auto* list : {&words_, &fullWords_})
        {
            for (auto& w : *list)
                w.setColor(_color);
        }
        for (auto& line : lines_)
        {
            for (auto& w : line)
                w.setColor(_color);
        }
    }

    void TextDrawingBlock::appendWords(const std::vector<TextWord>& _words)
    {
        maxLineWidth_ = -1.0;
        appendedFrom_ = int(words_.size());
        if (desiredWidth_ == 0)
            desiredWidth_ = 1;
        if (!words_.empty() && _words.size() == 1 && _words.front().getText() == spaceString())
        {
            words_.back().space = Space::SpaceAfter;
            desiredWidth_ += words_.back().lastSpaceWidth();
            return;
        }
        if (!words_.empty() && words_.back().isHighlightedToEnd() && !_words.empty() && _words.front().highlightedFrom == 0 &&
            _words.front().highlightedTo > 0)
            words_.back().isSpaceHighlighted = true;
        for (const auto& w : _words)
        {
            words_.push_back(w);
            auto& added = words_.back();
            if (std::abs(added.cachedWidth()) < 1e-12)
                added.width(MeasureMode::Cached, 0, false);
            desiredWidth_ += cachedFullWidth(added);
        }
    }

    void TextDrawingBlock::disableCommands()
    {
        for (auto& w : words_)
            w.disableCommand();
        for (auto& line : lines_)
        {
            for (auto& w : line)
            {
                const QString command = w.disableCommand();
                if (command.isEmpty())
                    continue;
                for (auto it = links_.begin(); it != links_.end(); ++it)
                {
                    if (it->second.target == command)
                    {
                        if (it->first >= 0 && size_t(it->first) < linkRects_.size())
                            linkRects_[size_t(it->first)] = QRect();
                        links_.erase(it);
                        break;
                    }
                }
            }
        }
        if (links_.empty())
            linkRects_.clear();
    }

    QString TextDrawingBlock::getText() const
    {
        QString text;
        for (const auto& w : words_)
        {
            text += w.getText();
            if (w.space == Space::SpaceAfter)
                text += spaceString();
        }
        if (!text.isEmpty())
            text += u'\n';
        return text;
    }

    Data::FString TextDrawingBlock::getSourceText() const
    {
        Data::FStringView joined;
        for (const auto& w : words_)
            joined.tryToAppend(w.view);
        joined.tryToAppend(QChar(u' '));
        auto result = joined.toFString();
        if (!result.isEmpty())
            result += QChar(u'\n');
        return result;
    }

    void TextDrawingBlock::updateWordsView(std::function<Data::FStringView(const Data::FStringView&)> _map)
    {
        std::function<void(TextWord&)> remap = [&](TextWord& _w)
        {
            _w.view = _map(_w.view);
            for (auto& s : _w.subwords)
                remap(s);
        };
        for (auto* list : {&words_, &fullWords_})
        {
            for (auto& w : *list)
                remap(w);
        }
        for (auto& line : lines_)
        {
            for (auto& w : line)
                remap(w);
        }
    }

    // block lists

    void initBlocks(const BlocksVector& _blocks, const QFont& _font, const QFont& _monospaceFont, const QColor& _color,
                    const QColor& _linkColor, const QColor& _selectionColor, const QColor& _highlightColor, int _align,
                    EmojiSizing _emojiSizeType, LinkUnderlineMode _linksStyle, bool _underline)
    {
        for (const auto& b : _blocks)
            b->init(_font, _monospaceFont, _color, _linkColor, _selectionColor, _highlightColor, _align, _emojiSizeType, _linksStyle,
                    _underline);
    }

    void setBlocksColor(const BlocksVector& _blocks, const QColor& _color)
    {
        for (const auto& b : _blocks)
            b->setColor(_color);
    }

    int setBlocksColorForAppended(const BlocksVector& _blocks, const QColor& _color, int _fromBlock)
    {
        for (size_t i = 0; i < _blocks.size(); ++i)
        {
            if (int(i) >= _fromBlock)
                _blocks[i]->setColorForAppended(_color);
        }
        return int(_blocks.size());
    }

    void setBlocksHighlightColor(const BlocksVector& _blocks, const QColor& _color)
    {
        for (const auto& b : _blocks)
            b->setHighlightColor(_color);
    }

    void setBlocksHighlightedTextColor(const BlocksVector& _blocks, const QColor& _color)
    {
        for (const auto& b : _blocks)
            b->setHighlightedTextColor(_color);
    }

    void setBlocksLastLineWidth(const BlocksVector& _blocks, int _width)
    {
        for (const auto& b : _blocks)
            b->setLastLineWidth(_width);
    }

    void setBlocksLinkColor(const BlocksVector& _blocks, const QColor& _color)
    {
        for (const auto& b : _blocks)
            b->setLinkColor(_color);
    }

    void setBlocksMaxLinesCount(const BlocksVector& _blocks, int _count, WrapPolicy _lineBreak)
    {
        for (const auto& b : _blocks)
            b->setMaxLinesCount(_count, _lineBreak);
    }

    void setBlocksSelectionColor(const BlocksVector& _blocks, const QColor& _color)
    {
        for (const auto& b : _blocks)
            b->setSelectionColor(_color);
    }

    void setBlocksShadow(const BlocksVector& _blocks, int _offsetX, int _offsetY, const QColor& _color)
    {
        for (const auto& b : _blocks)
            b->setShadow(_offsetX, _offsetY, _color);
    }

    void highlightBlocks(const BlocksVector& _blocks, const std::vector<QString>& _terms)
    {
        for (const auto& b : _blocks)
            b->setHighlighted(_terms);
    }

    void highlightBlocks(const BlocksVector& _blocks, bool _highlighted)
    {
        for (const auto& b : _blocks)
            b->setHighlighted(_highlighted);
    }

    void applyBlocksLinks(const BlocksVector& _blocks, const std::map<QString, QString>& _links)
    {
        for (const auto& b : _blocks)
            b->applyLinks(_links);
    }

    void clearBlocksSelection(const BlocksVector& _blocks)
    {
        for (const auto& b : _blocks)
            b->clearSelection();
    }

    void disableBlocksCommands(const BlocksVector& _blocks)
    {
        for (const auto& b : _blocks)
            b->disableCommands();
    }

    void updateBlocksView(const BlocksVector& _blocks, const std::function<Data::FStringView(const Data::FStringView&)>& _map)
    {
        for (const auto& b : _blocks)
            b->updateWordsView(_map);
    }

    void drawBlocks(const BlocksVector& _blocks, QPainter& _painter, int _x, int _y, int _blockInterval, int _align)
    {
        QPoint point(_x, _y);
        for (const auto& b : _blocks)
        {
            b->draw(_painter, point, _align);
            point.ry() += _blockInterval;
        }
    }

    void drawBlocksCentered(const BlocksVector& _blocks, QPainter& _painter, int _x, int _y, int _centerY, int _blockInterval)
    {
        if (_blocks.size() == 1)
        {
            QPoint point(_x, _y);
            _blocks.front()->drawCentered(_painter, point, _centerY);
            return;
        }
        drawBlocks(_blocks, _painter, _x, _y, _blockInterval, ANCHOR_TOP);
    }

    void trimLineFeeds(Data::FString& _text)
    {
        const auto& s = _text.string();
        int from = 0;
        int to = s.size();
        while (from < to && s.at(from) == u'\n')
            ++from;
        while (to > from && s.at(to - 1) == u'\n')
            --to;
        if (from == 0 && to == s.size())
            return;
        _text = Data::FStringView(_text, from, to - from).toFString();
    }

    void elideBlocks(const BlocksVector& _blocks, int _width)
    {
        bool elided = false;
        for (const auto& b : _blocks)
        {
            b->elide(_width, elided);
            elided = elided || b->isElided();
        }
    }

    QString getBlocksText(const BlocksVector& _blocks)
    {
        QString text;
        for (const auto& b : _blocks)
            text += b->getText();
        int from = 0;
        int to = text.size();
        while (from < to && text.at(from) == u'\n')
            ++from;
        while (to > from && text.at(to - 1) == u'\n')
            --to;
        return text.mid(from, to - from);
    }
} // namespace Ui::TextRendering
