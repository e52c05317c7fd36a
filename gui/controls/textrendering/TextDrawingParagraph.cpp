#include "gui/controls/textrendering/TextDrawingParagraph.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

#include "gui/styles/ThemeParameters.h"
#include "gui/utils/utils.h"

namespace Ui::TextRendering
{
    namespace paragraph_detail
    {
        // a big list needs room for four-digit numbers
        constexpr size_t kWideListSize = 1000;

        QMargins marginsFor(ParagraphKind _type, size_t _blocksCount)
        {
            switch (_type)
            {
            case ParagraphKind::Quote:
                return {Utils::scaleValue(16), 0, 0, 0};
            case ParagraphKind::Pre:
                return {Utils::scaleValue(12), Utils::scaleValue(4), Utils::scaleValue(12), Utils::scaleValue(4)};
            case ParagraphKind::OrderedList:
                return {Utils::scaleValue(_blocksCount >= kWideListSize ? 40 : 32), 0, 0, 0};
            case ParagraphKind::UnorderedList:
                return {Utils::scaleValue(32), 0, 0, 0};
            case ParagraphKind::Regular:
                break;
            }
            return {};
        }

        void drawBullet(QPainter& _painter, const QColor& _color, int _x, int _baseline, int _indent, double _lineHeight)
        {
            _painter.save();
            const double r = Utils::scaleValue(2);
            const double h85 = _lineHeight * 0.85;
            _painter.setPen(Qt::NoPen);
            _painter.setBrush(_color);
            _painter.setRenderHint(QPainter::Antialiasing);
            _painter.drawEllipse(QRectF(_x + _indent * 0.5 - r, _baseline - (h85 * 0.9 - r) * 0.5 + 0.5, 2 * r, 2 * r));
            _painter.restore();
        }

        void drawNumber(QPainter& _painter, const QFont& _font, const QColor& _color, int _x, int _y, int _indent, int _number)
        {
            _painter.save();
            const int height = QFontMetrics(_font).height();
            _painter.setPen(_color);
            _painter.setFont(_font);
            _painter.drawText(QRectF(_x, _y - height, _indent + 1, height), QString::number(_number, 10) + u'.',
                              QTextOption(Qt::AlignHCenter | Qt::AlignBaseline));
            _painter.restore();
        }

        void drawQuoteBar(QPainter& _painter, const QRect& _rect)
        {
            _painter.save();
            _painter.setPen(Qt::NoPen);
            _painter.setBrush(Styling::getColor(Styling::StyleVariable::GHOST_SECONDARY_INVERSE));
            _painter.drawRect(_rect);
            _painter.restore();
        }

        void drawCodeFrame(QPainter& _painter, const QRect& _rect)
        {
            _painter.save();
            _painter.setRenderHint(QPainter::Antialiasing);
            const int radius = Utils::scaleValue(4);
            const int w = Utils::scaleValue(1);
            auto fill = Styling::getColor(Styling::StyleVariable::PRIMARY);
            fill.setAlphaF(0.08);
            _painter.setPen(Qt::NoPen);
            _painter.setBrush(fill);
            _painter.drawRoundedRect(_rect, radius, radius, Qt::AbsoluteSize);
            _painter.setBrush(Qt::NoBrush);
            _painter.setPen(QPen(Styling::getColor(Styling::StyleVariable::PRIMARY), w, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            _painter.drawRoundedRect(_rect.adjusted(w, w, -2 * w, -w), radius, radius, Qt::AbsoluteSize);
            _painter.restore();
        }

        const std::vector<TextWord>& noWords()
        {
            static const std::vector<TextWord> none;
            return none;
        }
    } // namespace paragraph_detail

    using namespace paragraph_detail;

    TextDrawingParagraph::TextDrawingParagraph(BlocksVector&& _blocks, ParagraphKind _type, bool _needsTopMargin, int _startIndex)
        : BaseDrawingBlock(BlockKind::Paragraph), blocks_(std::move(_blocks)), margins_(marginsFor(_type, blocks_.size())),
          topSpacing_(_needsTopMargin ? Utils::scaleValue(6) : 0), type_(_type), startIndex_(_startIndex)
    {
        if (type_ != ParagraphKind::Pre)
            return;
        // code is shown in the monospace font
        for (const auto& b : blocks_)
        {
            for (auto& w : b->getWords())
                w.styles |= int(core::data::format_type::inline_code);
        }
    }

    QPoint TextDrawingParagraph::innerPoint(const QPoint& _point) const
    {
        return _point - QPoint(margins_.left(), topSpacing_ + margins_.top());
    }

    void TextDrawingParagraph::init(const QFont& _font, const QFont& _monospaceFont, const QColor& _color, const QColor& _linkColor,
                                    const QColor& _selectionColor, const QColor& _highlightColor, int _align, EmojiSizing _emojiSizeType,
                                    LinkUnderlineMode _linksStyle, bool _underline)
    {
        font_ = _font;
        color_ = _color;
        for (const auto& b : blocks_)
            b->init(_font, _monospaceFont, _color, _linkColor, _selectionColor, _highlightColor, _align, _emojiSizeType, _linksStyle,
                    _underline);
    }

    void TextDrawingParagraph::draw(QPainter& _painter, QPoint& _point, int _align)
    {
        _point.ry() += topSpacing_;
        QPoint inner(_point.x() + margins_.left(), _point.y() + margins_.top());
        const int contentTop = inner.y();
        const double descent = QFontMetricsF(font_).descent();
        for (size_t i = 0; i < blocks_.size(); ++i)
        {
            const auto& b = blocks_[i];
            const double h = b->getFirstLineHeight();
            const int baseline = qRound(inner.y() + h - descent);
            if (type_ == ParagraphKind::UnorderedList)
                drawBullet(_painter, color_, _point.x(), baseline, margins_.left(), h);
            else if (type_ == ParagraphKind::OrderedList)
                drawNumber(_painter, font_, color_, _point.x(), int(baseline + descent + 1), margins_.left(), startIndex_ + int(i));
            b->draw(_painter, inner, _align);
        }
        if (type_ == ParagraphKind::Quote)
            drawQuoteBar(_painter, QRect(_point.x(), contentTop, Utils::scaleValue(4), inner.y() - contentTop));
        else if (type_ == ParagraphKind::Pre)
            drawCodeFrame(_painter, QRect(_point.x(), _point.y(), cachedWidth(), margins_.bottom() + inner.y() - _point.y()));
        _point.setY(inner.y() + margins_.bottom());
    }

    void TextDrawingParagraph::drawCentered(QPainter& _painter, QPoint& _point, int _centerY)
    {
        for (const auto& b : blocks_)
            b->drawCentered(_painter, _point, _centerY);
    }

    int TextDrawingParagraph::getHeight(int _width, int _lineSpacing, MeasureMode _callType, bool _severalBlocks)
    {
        Q_UNUSED(_severalBlocks)
        if (_width == cachedSize_.width() && _callType == MeasureMode::Cached)
            return cachedSize_.height();
        const int innerWidth = _width - margins_.left() - margins_.right();
        int content = 0;
        if (innerWidth >= 1 && !blocks_.empty())
        {
            int remaining = blocks_.front()->getMaxLinesCount();
            if (remaining != -1 && blocks_.size() >= 2)
                _callType = MeasureMode::Again;
            for (const auto& b : blocks_)
            {
                if (remaining != -1)
                    b->setMaxLinesCount(remaining);
                content += b->getHeight(innerWidth, _lineSpacing, _callType, blocks_.size() > 1);
                if (remaining != -1)
                    remaining = std::max(0, remaining - b->getLinesCount());
            }
        }
        const int height = content + topSpacing_ + margins_.top() + margins_.bottom();
        cachedSize_ = QSize(_width, height);
        return height;
    }

    void TextDrawingParagraph::select(QPoint _from, QPoint _to)
    {
        auto from = innerPoint(_from);
        auto to = innerPoint(_to);
        for (const auto& b : blocks_)
        {
            const int h = b->cachedHeight();
            b->select(from, to);
            from.ry() -= h;
            to.ry() -= h;
        }
    }

    void TextDrawingParagraph::selectAll()
    {
        for (const auto& b : blocks_)
            b->selectAll();
    }

    void TextDrawingParagraph::fixSelection()
    {
        for (const auto& b : blocks_)
            b->fixSelection();
    }

    void TextDrawingParagraph::clearSelection()
    {
        for (const auto& b : blocks_)
            b->clearSelection();
    }

    void TextDrawingParagraph::releaseSelection()
    {
        for (const auto& b : blocks_)
            b->releaseSelection();
    }

    bool TextDrawingParagraph::isSelected() const
    {
        return std::any_of(blocks_.begin(), blocks_.end(), [](const BlockPtr& _b) { return _b->isSelected(); });
    }

    bool TextDrawingParagraph::isAllSelected() const
    {
        return std::all_of(blocks_.begin(), blocks_.end(), [](const BlockPtr& _b) { return _b->isAllSelected(); });
    }

    QString TextDrawingParagraph::getSelectedText(TextWord::TextMode _type) const
    {
        return getBlocksSelectedText(blocks_, _type);
    }

    Data::FStringView TextDrawingParagraph::getSelectedFormattedText() const
    {
        Data::FStringView view;
        int startIndex = 1;
        appendBlocksSelectedFormattedText(view, blocks_, startIndex);
        return view;
    }

    QString TextDrawingParagraph::getText() const
    {
        return getBlocksText(blocks_) + u'\n';
    }

    Data::FString TextDrawingParagraph::getSourceText() const
    {
        Data::FString text;
        for (const auto& b : blocks_)
            text += b->getSourceText();
        trimLineFeeds(text);
        return text;
    }

    std::function<void()> TextDrawingParagraph::clicked(const QPoint& _point, const std::function<void(const QString&)>& _onHashtag) const
    {
        blocksClicked(blocks_, innerPoint(_point), _onHashtag);
        return {};
    }

    bool TextDrawingParagraph::doubleClicked(QPoint _point, bool _fixSelection)
    {
        auto p = innerPoint(_point);
        for (const auto& b : blocks_)
        {
            if (b->doubleClicked(p, _fixSelection))
                return true;
            p.ry() -= b->cachedHeight();
        }
        return false;
    }

    bool TextDrawingParagraph::isOverLink(const QPoint& _point) const
    {
        auto p = innerPoint(_point);
        for (const auto& b : blocks_)
        {
            if (b->isOverLink(p))
                return true;
            p.ry() -= b->cachedHeight();
        }
        return false;
    }

    LinkHit TextDrawingParagraph::getLink(const QPoint& _point) const
    {
        auto p = innerPoint(_point);
        int above = 0;
        for (const auto& b : blocks_)
        {
            auto hit = b->getLink(p);
            if (!hit.target.isEmpty())
            {
                // back into the paragraph's coordinates, where the link is drawn
                hit.rect.translate(margins_.left(), above + topSpacing_ + margins_.top());
                return hit;
            }
            above += b->cachedHeight();
            p.ry() -= b->cachedHeight();
        }
        return {};
    }

    void TextDrawingParagraph::applyMentions(const Data::MentionMap& _mentions)
    {
        for (const auto& b : blocks_)
            b->applyMentions(_mentions);
    }

    void TextDrawingParagraph::applyMentionsForView(const Data::MentionMap& _mentions)
    {
        for (const auto& b : blocks_)
            b->applyMentionsForView(_mentions);
    }

    int TextDrawingParagraph::desiredWidth() const
    {
        int width = 0;
        for (const auto& b : blocks_)
            width = std::max(width, b->desiredWidth());
        width += margins_.left() + margins_.right();
        if (type_ == ParagraphKind::Pre)
            width = std::max(width, Utils::scaleValue(30));
        return width;
    }

    void TextDrawingParagraph::elide(int _width, bool)
    {
        const int innerWidth = _width - margins_.left() - margins_.right();
        bool elided = false;
        for (const auto& b : blocks_)
        {
            b->elide(innerWidth, elided);
            elided = elided || b->isElided();
        }
    }

    bool TextDrawingParagraph::isElided() const
    {
        return std::any_of(blocks_.begin(), blocks_.end(), [](const BlockPtr& _b) { return _b->isElided(); });
    }

    void TextDrawingParagraph::setMaxLinesCount(int _count, WrapPolicy _lineBreak)
    {
        for (const auto& b : blocks_)
            b->setMaxLinesCount(_count, _lineBreak);
    }

    void TextDrawingParagraph::setMaxLinesCount(int _count)
    {
        for (const auto& b : blocks_)
            b->setMaxLinesCount(_count);
    }

    void TextDrawingParagraph::setLastLineWidth(int _width)
    {
        if (!blocks_.empty())
            blocks_.back()->setLastLineWidth(_width - margins_.right() - margins_.left());
    }

    int TextDrawingParagraph::getLinesCount() const
    {
        int count = 0;
        for (const auto& b : blocks_)
            count += b->getLinesCount();
        return count;
    }

    void TextDrawingParagraph::applyLinks(const std::map<QString, QString>& _phraseToLink)
    {
        for (const auto& b : blocks_)
            b->applyLinks(_phraseToLink);
    }

    void TextDrawingParagraph::applyLinksFont(const QFont& _font)
    {
        for (const auto& b : blocks_)
            b->applyLinksFont(_font);
    }

    void TextDrawingParagraph::setColor(const QColor& _color)
    {
        color_ = _color;
        for (const auto& b : blocks_)
            b->setColor(_color);
    }

    void TextDrawingParagraph::setLinkColor(const QColor& _color)
    {
        for (const auto& b : blocks_)
            b->setLinkColor(_color);
    }

    void TextDrawingParagraph::setSelectionColor(const QColor& _color)
    {
        for (const auto& b : blocks_)
            b->setSelectionColor(_color);
    }

    void TextDrawingParagraph::setHighlightedTextColor(const QColor& _color)
    {
        for (const auto& b : blocks_)
            b->setHighlightedTextColor(_color);
    }

    void TextDrawingParagraph::setHighlightColor(const QColor& _color)
    {
        for (const auto& b : blocks_)
            b->setHighlightColor(_color);
    }

    void TextDrawingParagraph::setColorForAppended(const QColor& _color)
    {
        for (const auto& b : blocks_)
            b->setColorForAppended(_color);
    }

    void TextDrawingParagraph::appendWords(const std::vector<TextWord>& _words)
    {
        if (!blocks_.empty())
            blocks_.back()->appendWords(_words);
    }

    const std::vector<TextWord>& TextDrawingParagraph::getWords() const
    {
        return blocks_.empty() ? noWords() : static_cast<const BaseDrawingBlock&>(*blocks_.front()).getWords();
    }

    std::vector<TextWord>& TextDrawingParagraph::getWords()
    {
        // nothing outside may change the words of the inner blocks through the paragraph
        static std::vector<TextWord> none;
        none.clear();
        return none;
    }

    void TextDrawingParagraph::setHighlighted(const std::vector<QString>& _terms)
    {
        for (const auto& b : blocks_)
            b->setHighlighted(_terms);
    }

    void TextDrawingParagraph::setHighlighted(bool _highlighted)
    {
        for (const auto& b : blocks_)
            b->setHighlighted(_highlighted);
    }

    void TextDrawingParagraph::setUnderline(bool _underline)
    {
        for (const auto& b : blocks_)
            b->setUnderline(_underline);
    }

    double TextDrawingParagraph::getLastLineWidth() const
    {
        return blocks_.empty() ? 0.0 : blocks_.back()->getLastLineWidth() + margins_.left() + margins_.right();
    }

    double TextDrawingParagraph::getFirstLineHeight() const
    {
        return blocks_.empty() ? 0.0 : blocks_.front()->getFirstLineHeight();
    }

    double TextDrawingParagraph::getMaxLineWidth() const
    {
        double width = 0;
        for (const auto& b : blocks_)
            width = std::max(width, b->getMaxLineWidth());
        width += margins_.left() + margins_.right();
        if (type_ == ParagraphKind::Pre)
            width = std::max(width, double(cachedWidth()));
        return width;
    }

    void TextDrawingParagraph::disableCommands()
    {
        for (const auto& b : blocks_)
            b->disableCommands();
    }

    WordUnderPoint TextDrawingParagraph::getWordAt(QPoint _point, bool) const
    {
        auto p = innerPoint(_point);
        for (const auto& b : blocks_)
        {
            if (auto word = b->getWordAt(p, false))
                return word;
            p.ry() -= b->cachedHeight();
        }
        return std::nullopt;
    }

    void TextDrawingParagraph::setShadow(int _offsetX, int _offsetY, const QColor& _color)
    {
        for (const auto& b : blocks_)
            b->setShadow(_offsetX, _offsetY, _color);
    }

    void TextDrawingParagraph::updateWordsView(std::function<Data::FStringView(const Data::FStringView&)> _map)
    {
        for (const auto& b : blocks_)
            b->updateWordsView(_map);
    }

    int TextDrawingParagraph::getSelectedStartIndex() const
    {
        for (size_t i = 0; i < blocks_.size(); ++i)
        {
            if (blocks_[i]->isSelected())
                return startIndex_ + int(i);
        }
        return 1;
    }

    int TextDrawingParagraph::getEndIndex() const
    {
        return startIndex_ + int(blocks_.size()) - 1;
    }

    // block lists

    int getBlocksDesiredWidth(const BlocksVector& _blocks)
    {
        int width = 0;
        for (const auto& b : _blocks)
            width = std::max(width, b->desiredWidth());
        return width;
    }

    int getBlocksHeight(const BlocksVector& _blocks, int _width, int _maxHeight, int _lineSpacing, int _blockInterval,
                        MeasureMode _callType)
    {
        if (_width < 1 || _blocks.empty())
            return 0;
        int remaining = _blocks.front()->getMaxLinesCount();
        if (remaining != -1 && _blocks.size() >= 2)
            _callType = MeasureMode::Again;
        int total = 0;
        for (const auto& b : _blocks)
        {
            if (remaining != -1)
                b->setMaxLinesCount(remaining);
            const int h = b->getHeight(_width, _lineSpacing, _callType, _blocks.size() > 1);
            if (_maxHeight != -1 && total + _blockInterval + h > _maxHeight)
            {
                b->setMaxLinesCount(b->getLinesCount() - 1);
                // a first block taller than the limit leaves nothing, never a negative height
                return std::max(0, total - _blockInterval);
            }
            if (remaining != -1)
                remaining = std::max(0, remaining - b->getLinesCount());
            total += _blockInterval + h;
        }
        return std::max(0, total - _blockInterval);
    }

    int getBlocksLastLineWidth(const BlocksVector& _blocks)
    {
        for (auto it = _blocks.rbegin(); it != _blocks.rend(); ++it)
        {
            if (!(*it)->isEmpty())
                return int(std::ceil((*it)->getLastLineWidth()));
        }
        return 0;
    }

    int getBlocksMaxLineWidth(const BlocksVector& _blocks)
    {
        double width = 0;
        for (const auto& b : _blocks)
            width = std::max(width, b->getMaxLineWidth());
        return int(std::ceil(width));
    }
} // namespace Ui::TextRendering
