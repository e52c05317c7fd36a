#include "gui/main_window/history_control/complex_message/ComplexMessageItemLayout.h"

#include "gui/main_window/history_control/MessageStyle.h"
#include "gui/main_window/history_control/MessageTimeWidget.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/utils/SelectionManager.h"

namespace Ui::ComplexMessage
{
    ComplexMessageItemLayout::ComplexMessageItemLayout(ComplexMessageItem* _parent) : QLayout(_parent), item_(_parent) {}

    void ComplexMessageItemLayout::setGeometry(const QRect& _rect)
    {
        QLayout::setGeometry(_rect);
        refresh();
    }

    void ComplexMessageItemLayout::refresh()
    {
        const int width = item_->width();
        if (width <= 0)
            return;

        const bool outgoing = item_->isOutgoingPosition();
        const bool multiselect = item_->isMultiselectEnabled();
        int left = MessageStyle::getLeftMargin(outgoing, width);
        if (!outgoing)
            left += MessageStyle::getAvatarSize() + MessageStyle::getAvatarRightMargin();
        const int right = MessageStyle::getRightMargin(outgoing, width, multiselect);
        const int hPad = MessageStyle::getBubbleHorPadding();
        const int vPad = MessageStyle::getBubbleVerPadding();

        const int available = std::max(0, std::min(MessageStyle::getMessageMaxWidth(), width - left - right));
        const int contentMax = std::max(1, available - 2 * hPad);
        const int contentWidth = std::clamp(item_->desiredWidth() - 2 * hPad, 1, contentMax);
        const int bubbleWidth = contentWidth + 2 * hPad;
        const int bubbleLeft = outgoing ? width - right - bubbleWidth : left;

        const int top = MessageStyle::getItemTopMargin();
        int y = top + vPad;
        if (item_->isSenderLabelShown())
            y += MessageStyle::getSenderHeight();
        const int contentTop = y;
        const auto& blocks = item_->getBlocks();
        for (size_t i = 0; i < blocks.size(); ++i)
        {
            if (i > 0)
                y += MessageStyle::getBlocksSpacing();
            const auto placed = blocks[i]->setBlockGeometry(QRect(bubbleLeft + hPad, y, contentWidth, 0));
            y += std::max(0, placed.height());
        }
        if (auto time = item_->getTimeWidget())
        {
            const auto size = time->size();
            y += size.height();
        }
        const int contentBottom = y;
        contentRect_ = QRect(bubbleLeft + hPad, contentTop, contentWidth, contentBottom - contentTop);
        bubbleRect_ = QRect(bubbleLeft, top, bubbleWidth, contentBottom + vPad - top);
        if (auto time = item_->getTimeWidget())
        {
            const auto size = time->size();
            time->setGeometry(
                QRect(bubbleRect_.right() - hPad - size.width() + 1, contentBottom - size.height(), size.width(), size.height()));
        }

        const int avatarSize = MessageStyle::getAvatarSize();
        avatarRect_ = outgoing ? QRect()
                               : QRect(bubbleLeft - MessageStyle::getAvatarRightMargin() - avatarSize,
                                       bubbleRect_.bottom() - avatarSize + 1, avatarSize, avatarSize);
        height_ = std::max(bubbleRect_.bottom() + 1 + item_->getButtonsHeight() + item_->bottomOffset(), MessageStyle::getMinItemHeight());
    }
} // namespace Ui::ComplexMessage
