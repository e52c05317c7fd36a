#include "gui/main_window/history_control/complex_message/ComplexMessageItemLayout.h"

#include "gui/main_window/history_control/MessageStyle.h"
#include "gui/main_window/history_control/MessageTimeWidget.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/utils/utils.h"

namespace Ui::ComplexMessage
{
    namespace item_layout_detail
    {
        int s(int _v)
        {
            return Utils::scaleValue(_v);
        }

        bool isForwardQuote(const IItemBlock* _block)
        {
            return _block->getContentType() == blockQuote && _block->getQuote().isForward;
        }

        bool isTimeShown(const ComplexMessageItem* _item)
        {
            auto time = _item->getTimeWidget();
            return time && !time->isHidden();
        }
    } // namespace item_layout_detail

    ComplexMessageItemLayout::ComplexMessageItemLayout(ComplexMessageItem* _parent)
        : QLayout(_parent), item_(_parent), paddingLeft_(Utils::scaleValue(12)), paddingRight_(Utils::scaleValue(12))
    {
    }

    QSize ComplexMessageItemLayout::sizeHint() const
    {
        return QSize(-1, std::max(height_, Utils::scaleValue(36)));
    }

    void ComplexMessageItemLayout::setGeometry(const QRect& _rect)
    {
        QLayout::setGeometry(_rect);
        const auto before = sizeHint();
        layoutFor(_rect.width());
        itemRect_ = _rect;
        if (sizeHint() != before)
            QLayout::update();
    }

    void ComplexMessageItemLayout::onBlockSizeChanged()
    {
        if (itemRect_.width() <= 0)
            return;
        const auto before = sizeHint();
        layoutFor(itemRect_.width());
        if (sizeHint() != before)
            QLayout::update();
    }

    void ComplexMessageItemLayout::setWidth(int _width)
    {
        layoutFor(_width);
        QLayout::update();
    }

    void ComplexMessageItemLayout::refresh()
    {
        const int width = item_->width();
        if (width <= 0)
            return;
        layoutFor(width);
        itemRect_ = QRect(0, 0, width, item_->height());
    }

    bool ComplexMessageItemLayout::isWide(const ComplexMessageItem* _item)
    {
        const auto& blocks = _item->getBlocks();
        bool codeOrText = false;
        for (auto b : blocks)
        {
            if (b->isCodeOrTextOnly())
                codeOrText = true;
            else if (b->getContentType() != blockText)
                return false;
        }
        return codeOrText;
    }

    bool ComplexMessageItemLayout::hasPaddings(const ComplexMessageItem* _item)
    {
        const auto& blocks = _item->getBlocks();
        if (blocks.size() >= 2)
            return true;
        if (std::any_of(blocks.begin(), blocks.end(), [](auto _b) { return _b->isBubbleRequired(); }))
            return true;
        return _item->hasButtons() && !_item->isSingleSticker();
    }

    QPoint ComplexMessageItemLayout::getShareButtonPos(IItemBlock* _block, bool _isBubbleRequired) const
    {
        return _block ? _block->getShareButtonPos(_isBubbleRequired, bubbleRect_) : QPoint();
    }

    QRect ComplexMessageItemLayout::getBlockGeometryInItem(const QRect& _contentRect, IItemBlock* _block, int _top, bool _hasBubble) const
    {
        QRect r(_contentRect.left(), _top, _contentRect.width(), 0);
        if (_hasBubble && !_block->isSizeLimited())
            return r;
        const auto size = _block->blockSizeForMaxWidth(_contentRect.width());
        if (size.isEmpty())
            return r;
        if (!_hasBubble && item_->isOutgoingPosition())
            r.moveLeft(std::max(_contentRect.left(), _contentRect.right() - size.width() + 1));
        if (_block->isSizeLimited())
            r.setWidth(std::min(_contentRect.width(), size.width()));
        return r;
    }

    bool ComplexMessageItemLayout::isSpacingBetween(IItemBlock* _block) const
    {
        const auto& blocks = item_->getBlocks();
        const auto it = std::find(blocks.begin(), blocks.end(), _block);
        if (it == blocks.end() || it == blocks.begin())
            return false;
        const auto prev = *(it - 1);
        if (prev->getContentType() == blockQuote && _block->getContentType() != blockQuote)
            return false;
        return _block->needsBlockSpacing() || prev->needsBlockSpacing();
    }

    int ComplexMessageItemLayout::placeBlocks(const QRect& _area, int _top, bool _hasBubble, int& _contentWidth)
    {
        using item_layout_detail::s;
        const auto& blocks = item_->getBlocks();
        int d = 0;
        _contentWidth = 0;
        for (size_t i = 0; i < blocks.size(); ++i)
        {
            auto block = blocks[i];
            const int gap = isSpacingBetween(block) ? s(16) : 0;
            auto r = getBlockGeometryInItem(_area, block, _top + d + gap, _hasBubble);
            const bool forward = item_layout_detail::isForwardQuote(block);
            if (forward)
                r.adjust(-s(4), 0, s(4), 0);
            const auto placed = block->setBlockGeometry(r);
            d += placed.height() + gap;
            if (block->getContentType() == blockQuote && i + 1 < blocks.size())
                d += block->getQuote().isForward ? s(8) : s(4);
            _contentWidth = std::max(_contentWidth, placed.width() - (forward ? 2 * s(4) : 0));
        }

        auto time = item_->getTimeWidget();
        if (time)
            _contentWidth = std::max(_contentWidth, time->width() - s(4));
        _contentWidth = std::min(_contentWidth, std::max(_area.width(), 0));

        for (auto block : blocks)
        {
            if (block->isNeedStretchToOthers())
                block->stretchToWidth(_contentWidth);
        }
        // outgoing rows hug the right edge
        if (item_->isOutgoingPosition())
        {
            const int dx = _area.width() - _contentWidth;
            if (dx > 0)
            {
                for (auto block : blocks)
                {
                    if (_hasBubble || !block->isSizeLimited())
                        block->shiftHorizontally(dx);
                }
            }
        }

        if (!blocks.empty() && item_layout_detail::isTimeShown(item_))
        {
            auto last = blocks.back();
            if (!last->isTimeInsideBlock())
            {
                const int timeLine = time->height() + s(4);
                if (last->needsSeparateTimeLine())
                {
                    d += timeLine;
                }
                else if (blocks.size() >= 2)
                {
                    const int lastWidth = last->getBlockGeometry().width();
                    const bool fits = lastWidth + time->width() + s(8) <= _contentWidth;
                    if (!fits && !last->isEmptyText() && !last->getSourceText().isEmpty())
                        d += timeLine;
                }
            }
        }
        return d;
    }

    void ComplexMessageItemLayout::layoutFor(int _width)
    {
        using item_layout_detail::s;
        if (_width <= 0)
            return;

        const bool outgoing = item_->isOutgoingPosition();
        const int leftMargin = MessageStyle::getLeftMargin(outgoing, _width);
        const int rightMargin = MessageStyle::getRightMargin(outgoing, _width, item_->isMultiselectEnabled());
        const bool showAvatar = !outgoing && item_->hasAvatar();
        const int avatarWidth = s(32);
        const int avatarHeight = s(36);

        const int areaLeft = leftMargin + (showAvatar ? avatarWidth + s(6) : 0);
        const int areaRight = _width - rightMargin;
        const int available = std::max(0, areaRight - areaLeft);

        const bool bubble = hasPaddings(item_);
        int limit = isWide(item_) ? s(1100) : s(600);
        if (const int maxBlock = item_->minBlockMaxWidth(); maxBlock > 0)
            limit = std::min(limit, maxBlock + (bubble ? paddingLeft_ + paddingRight_ : 0));
        const int areaWidth = std::min(limit, available);
        const int bubbleAreaLeft = outgoing ? areaRight - areaWidth : areaLeft;
        const int top = s(2);

        const int padLeft = bubble ? paddingLeft_ : 0;
        const int padRight = bubble ? paddingRight_ : 0;
        const QRect blocksArea(bubbleAreaLeft + padLeft, top + (bubble ? s(8) : 0), std::max(0, areaWidth - padLeft - padRight), 0);

        int blocksTop = blocksArea.top();
        if (item_->isSenderLabelShown())
            blocksTop += s(18) + 1;

        int contentWidth = 0;
        const int d = placeBlocks(blocksArea, blocksTop, bubble, contentWidth);

        const int blocksLeft = outgoing ? blocksArea.right() + 1 - contentWidth : blocksArea.left();
        blocksRect_ = QRect(blocksLeft, blocksTop, contentWidth, d);

        int bubbleWidth = contentWidth + padLeft + padRight;
        if (item_->isSenderLabelShown())
            bubbleWidth = std::max(bubbleWidth, std::min(areaWidth, item_->getSenderLabelWidth() + padLeft + padRight));
        const int bubbleLeft = outgoing ? areaRight - bubbleWidth : bubbleAreaLeft;
        int bubbleBottom = blocksRect_.top() + d + (bubble ? s(8) : 0);
        bubbleBottom = std::max(bubbleBottom, top + s(36));
        bubbleRect_ = QRect(bubbleLeft, top, bubbleWidth, bubbleBottom - top);

        if (auto time = item_->getTimeWidget())
        {
            const int right = s(8);
            const int bottom = s(8);
            timePos_ = QPoint(bubbleRect_.right() + 1 - right - time->width(), bubbleRect_.bottom() + 1 - bottom - time->height());
            time->move(timePos_);
        }

        const int avatarBottom = bubble ? bubbleRect_.bottom() : std::max(blocksRect_.bottom(), top + avatarHeight - 1);
        avatarRect_ = showAvatar ? QRect(leftMargin, avatarBottom - avatarHeight + 1, avatarWidth, avatarHeight) : QRect();

        height_ = bubbleRect_.bottom() + 1 + item_->bottomOffset() + item_->getButtonsHeight() + 1;
    }
} // namespace Ui::ComplexMessage
