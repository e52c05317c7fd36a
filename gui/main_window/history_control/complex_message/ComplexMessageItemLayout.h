#pragma once

#include <QLayout>

namespace Ui::ComplexMessage
{
    class ComplexMessageItem;
    class IItemBlock;

    // Places the avatar, the sender name, the bubble, the blocks and the time of a message row
    // for the row's width, and gives the row's height.
    class ComplexMessageItemLayout : public QLayout
    {
    public:
        explicit ComplexMessageItemLayout(ComplexMessageItem* _parent);

        void addItem(QLayoutItem*) override {}
        QLayoutItem* itemAt(int) const override { return nullptr; }
        QLayoutItem* takeAt(int) override { return nullptr; }
        int count() const override { return 0; }
        QSize sizeHint() const override;
        void setGeometry(const QRect& _rect) override;

        // Lays out again for the last width after a block changed its size.
        void onBlockSizeChanged();
        void setWidth(int _width);
        // Places everything again for the item's current width.
        void refresh();

        const QRect& getBubbleRect() const { return bubbleRect_; }
        const QRect& getAvatarRect() const { return avatarRect_; }
        const QRect& getBlocksRect() const { return blocksRect_; }
        // The blocks' area, as the item's drawing asks for it.
        const QRect& getContentRect() const { return blocksRect_; }
        const QPoint& getTimePos() const { return timePos_; }
        int getHorizontalPaddingLeft() const { return paddingLeft_; }
        int getHorizontalPaddingRight() const { return paddingRight_; }
        bool isOverAvatar(const QPoint& _pos) const { return avatarRect_.contains(_pos); }
        QPoint getShareButtonPos(IItemBlock* _block, bool _isBubbleRequired) const;

        // Where one block goes in _contentRect at _top.
        QRect getBlockGeometryInItem(const QRect& _contentRect, IItemBlock* _block, int _top, bool _hasBubble) const;
        bool isSpacingBetween(IItemBlock* _block) const;

        // The wider bubble limit: code, with nothing but text besides.
        static bool isWide(const ComplexMessageItem* _item);
        // Bubble paddings around the blocks.
        static bool hasPaddings(const ComplexMessageItem* _item);

    private:
        void layoutFor(int _width);
        int placeBlocks(const QRect& _area, int _top, bool _hasBubble, int& _contentWidth);

        ComplexMessageItem* item_;
        QRect itemRect_;
        int height_ = -1;
        QRect bubbleRect_;
        QRect avatarRect_;
        QRect blocksRect_;
        QPoint timePos_;
        int paddingLeft_;
        int paddingRight_;
    };
} // namespace Ui::ComplexMessage
