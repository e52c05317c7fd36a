#include "gui/controls/textrendering/TextRendering.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QPainter>

#include "gui/controls/textrendering/TextDrawingParagraph.h"
#include "gui/controls/textrendering/TextRenderingUtils.h"
#include "gui/styles/Theme.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/utils/message_markers.h"

#include "libspellcheck/src/Languages.h"

namespace Ui::TextRendering
{
    namespace text_unit_detail
    {
        QString trimmedLineFeeds(const QString& _text)
        {
            int from = 0;
            int to = _text.size();
            while (from < to && _text.at(from) == u'\n')
                ++from;
            while (to > from && _text.at(to - 1) == u'\n')
                --to;
            return _text.mid(from, to - from);
        }

        bool themeUnderlinesLinks()
        {
            const auto theme = Styling::getThemesContainer().getCurrentTheme();
            return theme && theme->isUnderline();
        }

        // Points views into another unit's source at the same place of this one, _shift further on.
        std::function<Data::FStringView(const Data::FStringView&)> shiftedInto(const Data::FString& _source, int _shift)
        {
            return [&_source, _shift](const Data::FStringView& _view)
            {
                const auto range = _view.getRange();
                return Data::FStringView(_source, _shift + range.offset, range.length);
            };
        }

        bool mixesScripts(QStringView _text)
        {
            return SpellChecking::hasMixedScripts(_text);
        }
    } // namespace text_unit_detail

    TextUnitParams::TextUnitParams(const QFont& _font, const Styling::ColorParameter& _color)
        : font_(_font), monospaceFont_(_font), color_(_color)
    {
    }

    TextUnit::TextUnit(const Data::FString& _text, const Data::MentionMap& _mentions, LinkDetection _linksVisibility,
                       LineFeedHandling _processLineFeeds, EmojiSizing _emojiSizeType)
        : mentions_(_mentions), linksVisibility_(_linksVisibility), processLineFeeds_(_processLineFeeds), emojiSizeType_(_emojiSizeType)
    {
        prepareSource(_text);
        blocks_ = buildBlocks(sourceText_, 0, mentions_, linksVisibility_);
    }

    TextUnit::~TextUnit()
    {
        // the blocks' views point into the source: they go first
        blocks_.clear();
    }

    void TextUnit::prepareSource(const Data::FString& _text)
    {
        sourceText_ = _text;
        // mentions are resolved through the mention map, not through their ranges
        sourceText_.removeMentionFormats();
        if (processLineFeeds_ == LineFeedHandling::BREAKS_TO_SPACES)
            sourceText_.replace(QChar::LineFeed, QChar::Space);
    }

    void TextUnit::rebuild(int _parseOption)
    {
        blocks_ = buildBlocks(sourceText_, _parseOption, mentions_, linksVisibility_);
        initBlocks();
        setBlocksMaxLinesCount(blocks_, maxLinesCount_, lineBreak_);
    }

    int TextUnit::setText(const Data::FString& _text, const Styling::ThemeColorKey& _color, int _parseOption)
    {
        if (_color.isValid())
            textColor_ = Styling::ColorContainer(_color);
        // the old blocks view the old text: drop them before it changes
        blocks_.clear();
        prepareSource(Data::FString(_text));
        rebuild(_parseOption);
        return getHeight(desiredWidth(), MeasureMode::Cached);
    }

    int TextUnit::setText(const QString& _text, const Styling::ThemeColorKey& _color, int _parseOption)
    {
        return setText(Data::FString(_text), _color, _parseOption);
    }

    int TextUnit::setTextAndMentions(const Data::FString& _text, const Data::MentionMap& _mentions, int _parseOption)
    {
        if (_mentions != mentions_)
            mentions_ = _mentions;
        return setText(_text, Styling::ThemeColorKey(), _parseOption);
    }

    int TextUnit::setTextAndMentions(const QString& _text, const Data::MentionMap& _mentions, int _parseOption)
    {
        return setTextAndMentions(Data::FString(_text), _mentions, _parseOption);
    }

    void TextUnit::setMentions(const Data::MentionMap& _mentions)
    {
        if (_mentions == mentions_)
            return;
        mentions_ = _mentions;
        const Data::FString copy = sourceText_;
        setText(copy, Styling::ThemeColorKey(), 0);
    }

    void TextUnit::append(std::unique_ptr<TextUnit> _other)
    {
        if (!_other)
            return;
        const int shift = sourceText_.size();
        sourceText_ += _other->sourceText_;
        updateBlocksView(_other->blocks_, text_unit_detail::shiftedInto(sourceText_, shift));
        if (blocks_.empty())
        {
            blocks_ = std::move(_other->blocks_);
            _other->blocks_.clear();
            return;
        }
        const std::vector<TextWord> words = _other->blocks_.empty() ? std::vector<TextWord>() : _other->blocks_.front()->getWords();
        blocks_.back()->appendWords(words);
    }

    void TextUnit::appendBlocks(std::unique_ptr<TextUnit> _other)
    {
        if (!_other)
            return;
        const int shift = sourceText_.size();
        sourceText_ += _other->sourceText_;
        updateBlocksView(_other->blocks_, text_unit_detail::shiftedInto(sourceText_, shift));
        appendedFrom_ = int(blocks_.size());
        for (auto& b : _other->blocks_)
            blocks_.push_back(std::move(b));
        _other->blocks_.clear();
    }

    bool TextUnit::replace(const QString& _what, const Data::FString& _with, int _x, int _y)
    {
        const auto word = getWordAt(QPoint(_x, _y));
        if (!word)
            return false;
        const auto view = word->word.view.trimmed();
        if (view.isEmpty())
            return false;
        const int at = view.string().indexOf(_what);
        if (at < 0 || _what.isEmpty())
            return false;
        const int start = view.getRange().offset + at;
        const int end = start + _what.size();

        Data::FString text;
        if (start > 0)
            text += Data::FStringView(sourceText_, 0, start);
        if (!_with.isEmpty())
            text += _with;
        if (end < sourceText_.size())
            text += Data::FStringView(sourceText_, end, sourceText_.size() - end);
        setText(text, Styling::ThemeColorKey(), 0);
        return true;
    }

    Data::FString TextUnit::getSourceText() const
    {
        return sourceText_;
    }

    QString TextUnit::getText() const
    {
        return getBlocksText(blocks_);
    }

    Data::FString TextUnit::getSelectedText(TextWord::TextMode _type) const
    {
        if (sourceText_.hasFormatting())
        {
            Data::FString result;
            for (const auto& b : blocks_)
            {
                if (b->isSelected())
                    result += b->getSelectedFormattedText();
            }
            trimLineFeeds(result);
            return result;
        }
        QString text;
        for (const auto& b : blocks_)
            text += b->getSelectedText(_type);
        return Data::FString(text_unit_detail::trimmedLineFeeds(text));
    }

    bool TextUnit::hasEmoji() const
    {
        return std::any_of(blocks_.begin(), blocks_.end(),
                           [](const auto& _b)
                           {
                               const auto& words = _b->getWords();
                               return std::any_of(words.begin(), words.end(),
                                                  [](const TextWord& _w) { return _w.type == TextWord::WordKind::Emoji; });
                           });
    }

    int TextUnit::getEmojiCount() const
    {
        if (blocks_.size() != 1)
            return 0;
        const auto& words = blocks_.front()->getWords();
        if (words.empty() || words.size() > 3)
            return 0;
        for (const auto& w : words)
        {
            if (w.type != TextWord::WordKind::Emoji || w.space == TextWord::Space::SpaceAfter)
                return 0;
        }
        return int(words.size());
    }

    int TextUnit::getEndIndex() const
    {
        return blocks_.empty() ? 1 : blocks_.back()->getEndIndex();
    }

    int TextUnit::getLastListNumber() const
    {
        if (blocks_.empty())
            return 1;
        const auto para = dynamic_cast<const TextDrawingParagraph*>(blocks_.back().get());
        if (!para || para->getParagraphKind() != ParagraphKind::OrderedList)
            return 1;
        return para->getEndIndex();
    }

    void TextUnit::init(const TextUnitParams& _params)
    {
        font_ = _params.font_;
        monospaceFont_ = _params.monospaceFont_;
        textColor_ = Styling::ColorContainer(_params.color_);
        linkColor_ = Styling::ColorContainer(_params.linkColor_);
        selectionColor_ = Styling::ColorContainer(_params.selectionColor_);
        highlightColor_ = Styling::ColorContainer(_params.highlightColor_);
        align_ = _params.align_;
        maxLinesCount_ = _params.maxLinesCount_;
        blocksInterval_ = _params.blocksInterval_;
        lineBreak_ = _params.lineBreak_;
        linksStyle_ = _params.linksStyle_;
        underline_ = _params.underline_;
        initBlocks();
        setBlocksMaxLinesCount(blocks_, maxLinesCount_, lineBreak_);
    }

    void TextUnit::initBlocks()
    {
        linksStyleApplied_ = false;
        underlineApplied_ = false;
        Ui::TextRendering::initBlocks(blocks_, font_, monospaceFont_, textColor_.actualColor(), linkColor_.actualColor(),
                                      selectionColor_.actualColor(), highlightColor_.actualColor(), int(align_), emojiSizeType_,
                                      linksStyle_, underline_);
    }

    void TextUnit::forwardHighlightedTextColor()
    {
        if (highlightedTextColor_.isValid())
            setBlocksHighlightedTextColor(blocks_, highlightedTextColor_.actualColor());
    }

    void TextUnit::setAlign(HorizontalAlign _align)
    {
        align_ = _align;
        initBlocks();
        forwardHighlightedTextColor();
    }

    void TextUnit::setMaxHeight(int _height)
    {
        maxHeight_ = _height;
        getHeight(cachedSize_.width(), MeasureMode::Cached);
    }

    void TextUnit::setLastLineWidth(int _width)
    {
        setBlocksLastLineWidth(blocks_, _width);
    }

    void TextUnit::setEmojiSizeType(EmojiSizing _type)
    {
        if (_type == emojiSizeType_)
            return;
        emojiSizeType_ = _type;
        if (!hasEmoji())
            return;
        initBlocks();
        forwardHighlightedTextColor();
    }

    void TextUnit::setUnderline(bool _underline)
    {
        if (underlineApplied_ && _underline == underline_)
            return;
        underline_ = _underline;
        underlineApplied_ = true;
        for (const auto& b : blocks_)
            b->setUnderline(_underline);
    }

    void TextUnit::setShadow(int _offsetX, int _offsetY, const QColor& _color)
    {
        setBlocksShadow(blocks_, _offsetX, _offsetY, _color);
    }

    void TextUnit::setHighlighted(const std::vector<QString>& _terms)
    {
        highlightBlocks(blocks_, _terms);
    }

    void TextUnit::setHighlighted(bool _highlighted)
    {
        highlightBlocks(blocks_, _highlighted);
    }

    void TextUnit::applyLinks(const std::map<QString, QString>& _links)
    {
        applyBlocksLinks(blocks_, _links);
    }

    void TextUnit::applyFontToLinks(const QFont& _font)
    {
        for (const auto& b : blocks_)
            b->applyLinksFont(_font);
    }

    void TextUnit::disableCommands()
    {
        disableBlocksCommands(blocks_);
    }

    void TextUnit::setColor(const Styling::ColorParameter& _color)
    {
        textColor_ = Styling::ColorContainer(_color);
        setBlocksColor(blocks_, textColor_.actualColor());
    }

    void TextUnit::setColor(const QColor& _color)
    {
        setColor(Styling::ColorParameter(_color));
    }

    void TextUnit::setLinkColor(const Styling::ThemeColorKey& _color)
    {
        linkColor_ = Styling::ColorContainer(_color);
        setBlocksLinkColor(blocks_, linkColor_.actualColor());
    }

    void TextUnit::setSelectionColor(const Styling::ThemeColorKey& _color)
    {
        selectionColor_ = Styling::ColorContainer(_color);
        setBlocksSelectionColor(blocks_, selectionColor_.actualColor());
    }

    void TextUnit::setHighlightColor(const Styling::ThemeColorKey& _color)
    {
        highlightColor_ = Styling::ColorContainer(_color);
        setBlocksHighlightColor(blocks_, highlightColor_.actualColor());
    }

    void TextUnit::setHighlightedTextColor(const Styling::ThemeColorKey& _color)
    {
        highlightedTextColor_ = Styling::ColorContainer(_color);
        setBlocksHighlightedTextColor(blocks_, highlightedTextColor_.actualColor());
    }

    void TextUnit::setColorForAppended(const Styling::ThemeColorKey& _color)
    {
        setBlocksColorForAppended(blocks_, Styling::getColor(_color), appendedFrom_);
    }

    int TextUnit::getHeight(int _width, MeasureMode _callType)
    {
        int height = 0;
        if (_width >= 1 && !blocks_.empty())
        {
            const bool several = blocks_.size() > 1;
            int budget = blocks_.front()->getMaxLinesCount();
            if (budget != -1 && several)
                _callType = MeasureMode::Again;

            int total = 0;
            bool added = false;
            for (const auto& b : blocks_)
            {
                if (budget != -1)
                    b->setMaxLinesCount(budget);
                const int h = b->getHeight(_width, lineSpacing_, _callType, several);
                const int candidate = total + h + blocksInterval_;
                if (maxHeight_ != -1 && candidate > maxHeight_)
                {
                    // a block without lines gets 0, never -1, which would lift the limit
                    b->setMaxLinesCount(std::max(0, b->getLinesCount() - 1));
                    break;
                }
                total = candidate;
                added = true;
                if (budget != -1)
                    budget = std::max(0, budget - b->getLinesCount());
            }
            height = added ? total - blocksInterval_ : 0;
        }
        cachedSize_ = QSize(_width, height);
        if (blocks_.size() == 1 && blocks_.front()->needsEmojiMargin())
            needsEmojiMargin_ = true;
        return height;
    }

    int TextUnit::evaluateDesiredSize()
    {
        return getHeight(desiredWidth(), MeasureMode::Cached);
    }

    int TextUnit::desiredWidth() const
    {
        int width = 0;
        for (const auto& b : blocks_)
            width = std::max(width, b->desiredWidth());
        return width;
    }

    int TextUnit::getLinesCount() const
    {
        int count = 0;
        for (const auto& b : blocks_)
            count += b->getLinesCount();
        return count;
    }

    int TextUnit::getLastLineWidth() const
    {
        for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it)
        {
            if (!(*it)->isEmpty())
                return ceilToInt((*it)->getLastLineWidth());
        }
        return 0;
    }

    int TextUnit::getMaxLineWidth() const
    {
        double width = 0;
        for (const auto& b : blocks_)
            width = std::max(width, b->getMaxLineWidth());
        return ceilToInt(width);
    }

    void TextUnit::elide(int _width)
    {
        elideBlocks(blocks_, _width);
    }

    bool TextUnit::isElided() const
    {
        return std::any_of(blocks_.begin(), blocks_.end(), [](const auto& _b) { return _b->isElided(); });
    }

    bool TextUnit::hasPreParagraph() const
    {
        return std::any_of(blocks_.begin(), blocks_.end(), [](const auto& _b) { return _b->isPreParagraph(); });
    }

    int TextUnit::sourceTextWidth() const
    {
        return ceilToInt(getTextWidth(font_, sourceText_.string()));
    }

    int TextUnit::textWidth() const
    {
        return ceilToInt(getTextWidth(font_, getText()));
    }

    void TextUnit::setOffsets(int _x, int _y)
    {
        horOffset_ = _x;
        verOffset_ = _y;
    }

    bool TextUnit::contains(const QPoint& _point) const
    {
        return QRect(offsets(), cachedSize_).contains(_point);
    }

    void TextUnit::refreshColors()
    {
        const auto refresh = [this](Styling::ColorContainer& _holder, void (BaseDrawingBlock::*_setter)(const QColor&))
        {
            if (!_holder.isOutdated())
                return;
            _holder.updateIfOutdated();
            const QColor color = _holder.actualColor();
            for (const auto& b : blocks_)
                ((*b).*_setter)(color);
        };
        refresh(textColor_, &BaseDrawingBlock::setColor);
        refresh(linkColor_, &BaseDrawingBlock::setLinkColor);
        refresh(selectionColor_, &BaseDrawingBlock::setSelectionColor);
        refresh(highlightColor_, &BaseDrawingBlock::setHighlightColor);
        refresh(highlightedTextColor_, &BaseDrawingBlock::setHighlightedTextColor);

        bool underlined = false;
        if (linksStyle_ == LinkUnderlineMode::ByTheme)
            underlined = text_unit_detail::themeUnderlinesLinks();
        else if (linksStyle_ == LinkUnderlineMode::Underlined)
            underlined = true;
        if (!linksStyleApplied_ || underlined != linksUnderlined_)
        {
            linksUnderlined_ = underlined;
            linksStyleApplied_ = true;
            for (const auto& b : blocks_)
                b->setLinksStyle(linksStyle_);
        }
    }

    void TextUnit::draw(QPainter& _painter, VerticalAnchor _pos)
    {
        lastVerPosition_ = _pos;
        refreshColors();
        drawBlocks(blocks_, _painter, horOffset_, verOffset_, blocksInterval_, _pos);
    }

    void TextUnit::drawCentered(QPainter& _painter, int _center)
    {
        refreshColors();
        drawBlocksCentered(blocks_, _painter, horOffset_, verOffset_, _center, blocksInterval_);
    }

    QPoint TextUnit::mapPoint(const QPoint& _point) const
    {
        QPoint p(_point.x() - horOffset_, _point.y() - verOffset_);
        if (lastVerPosition_ == ANCHOR_BASELINE)
            p.setY(int(p.y() + getAscent(font_)));
        return p;
    }

    bool TextUnit::isOverLink(const QPoint& _point) const
    {
        QPoint p = mapPoint(_point);
        for (const auto& b : blocks_)
        {
            if (b->isOverLink(p))
                return true;
            p.ry() -= blocksInterval_ + b->cachedHeight();
        }
        return false;
    }

    LinkHit TextUnit::getLink(const QPoint& _point) const
    {
        QPoint p = mapPoint(_point);
        int top = 0;
        for (const auto& b : blocks_)
        {
            auto hit = b->getLink(p);
            if (!hit.target.isEmpty())
            {
                hit.rect.translate(0, top);
                return hit;
            }
            const int step = blocksInterval_ + b->cachedHeight();
            p.ry() -= step;
            top += step;
        }
        return {};
    }

    std::vector<QRect> TextUnit::getLinkRects() const
    {
        std::vector<QRect> rects;
        int top = verOffset_;
        for (const auto& b : blocks_)
        {
            for (auto r : b->getLinkRects())
                rects.push_back(r.translated(horOffset_, top));
            top += b->cachedHeight() + blocksInterval_;
        }
        return rects;
    }

    WordUnderPoint TextUnit::getWordAt(const QPoint& _point, bool _withSyllable) const
    {
        // the block tops drawing uses, interval included, so a point finds the word drawn under it
        QPoint p = mapPoint(_point);
        for (const auto& b : blocks_)
        {
            if (auto word = b->getWordAt(p, _withSyllable))
                return word;
            p.ry() -= b->cachedHeight() + blocksInterval_;
        }
        return std::nullopt;
    }

    void TextUnit::clicked(const QPoint& _point, const std::function<void(const QString&)>& _onHashtag) const
    {
        QPoint p = mapPoint(_point);
        for (const auto& b : blocks_)
        {
            if (auto action = b->clicked(p, _onHashtag))
            {
                action();
                return;
            }
            p.ry() -= b->cachedHeight() + blocksInterval_;
        }
    }

    void TextUnit::doubleClicked(const QPoint& _point, bool _fixSelection, const std::function<void(bool)>& _callback)
    {
        blocksDoubleClicked(blocks_, mapPoint(_point), _fixSelection, _callback, blocksInterval_);
    }

    void TextUnit::select(const QPoint& _from, const QPoint& _to)
    {
        const QPoint from = mapPoint(_from);
        const QPoint to = mapPoint(_to);
        int top = 0;
        for (const auto& b : blocks_)
        {
            const int height = b->cachedHeight();
            if (top + height <= from.y() || top > to.y())
                b->clearSelection();
            else
                b->select(QPoint(from.x(), from.y() - top), QPoint(to.x(), to.y() - top));
            top += height + blocksInterval_;
        }
    }

    void TextUnit::selectAll()
    {
        for (const auto& b : blocks_)
            b->selectAll();
    }

    void TextUnit::clearSelection()
    {
        clearBlocksSelection(blocks_);
    }

    void TextUnit::fixSelection()
    {
        for (const auto& b : blocks_)
            b->fixSelection();
    }

    void TextUnit::releaseSelection()
    {
        for (const auto& b : blocks_)
            b->releaseSelection();
    }

    bool TextUnit::isSelected() const
    {
        return std::any_of(blocks_.begin(), blocks_.end(), [](const auto& _b) { return _b->isSelected(); });
    }

    bool TextUnit::isAllSelected() const
    {
        return std::all_of(blocks_.begin(), blocks_.end(), [](const auto& _b) { return _b->isAllSelected(); });
    }

    TextUnitPtr createTextUnit(const QString& _text, const Data::MentionMap& _mentions, LinkDetection _links, LineFeedHandling _lineFeeds,
                               EmojiSizing _emojiSizeType)
    {
        return createTextUnitFromFormatted(Data::FString(_text), _mentions, _links, _lineFeeds, _emojiSizeType, 0);
    }

    TextUnitPtr createTextUnitFromFormatted(const Data::FString& _text, const Data::MentionMap& _mentions, LinkDetection _links,
                                            LineFeedHandling _lineFeeds, EmojiSizing _emojiSizeType, int _codeMarkers)
    {
        if (_text.containsFormat(core::data::format_type::ordered_list) || _text.containsFormat(core::data::format_type::unordered_list))
        {
            Data::FString text = _text;
            int spaces = 0;
            while (spaces < text.size() && text.at(spaces) == QChar::Space)
                ++spaces;
            // a text of spaces only keeps them
            if (spaces > 0 && spaces < text.size())
                text.remove(0, spaces);
            return std::make_unique<TextUnit>(text, _mentions, _links, _lineFeeds, _emojiSizeType);
        }
        if (_codeMarkers != 0 && _text.contains(QChar(u'`')))
        {
            Data::FString text = _text;
            Utils::insertCodeMarkers(text, _codeMarkers);
            return std::make_unique<TextUnit>(text, _mentions, _links, _lineFeeds, _emojiSizeType);
        }
        return std::make_unique<TextUnit>(_text, _mentions, _links, _lineFeeds, _emojiSizeType);
    }

    const QString& getEllipsis()
    {
        static const QString ellipsis = QStringLiteral("...");
        return ellipsis;
    }

    bool isSpellCheckSkipped(const WordUnderPointValue& _word)
    {
        const auto& word = _word.word;
        if (word.type != TextWord::WordKind::Text || !word.link.isEmpty())
            return true;
        if (word.view.containsFormat(core::data::format_type::underline) || word.view.containsFormat(core::data::format_type::pre))
            return true;
        QString text = word.getText();
        if (_word.syllable)
            text = text.mid(_word.syllable->offset, _word.syllable->length);
        return text.isEmpty() || text_unit_detail::mixesScripts(text);
    }

    std::vector<const TextWord*> collectLinkWords(const TextUnit& _unit)
    {
        std::vector<const TextWord*> words;
        std::function<void(const BaseDrawingBlock&)> visitBlock = [&words, &visitBlock](const BaseDrawingBlock& _block)
        {
            if (_block.getType() == BlockKind::NewLine)
                return;
            if (_block.getType() == BlockKind::Paragraph)
            {
                // quotes and lists hold their words in blocks of their own
                for (const auto& inner : static_cast<const TextDrawingParagraph&>(_block).getBlocks())
                    visitBlock(*inner);
                return;
            }
            for (const auto& w : _block.getWords())
            {
                using K = TextWord::WordKind;
                if (w.type == K::Link || w.type == K::Mention || w.type == K::Nick || w.type == K::Command || w.type == K::Hashtag ||
                    !w.link.isEmpty())
                    words.push_back(&w);
            }
        };
        for (const auto& b : _unit.getBlocks())
            visitBlock(*b);
        return words;
    }
} // namespace Ui::TextRendering
