#pragma once

#include <QLayout>

namespace Ui::ComplexMessage
{
    class ComplexMessageItem;

    // Stacks the blocks of a message row in its bubble and places the avatar beside it.
    class ComplexMessageItemLayout : public QLayout
    {
    public:
        explicit ComplexMessageItemLayout(ComplexMessageItem* _parent);

        void addItem(QLayoutItem*) override {}
        QLayoutItem* itemAt(int) const override { return nullptr; }
        QLayoutItem* takeAt(int) override { return nullptr; }
        int count() const override { return 0; }
        QSize sizeHint() const override { return QSize(-1, height_); }
        void setGeometry(const QRect& _rect) override;
        // Places everything again for the item's current width.
        void refresh();

        const QRect& getBubbleRect() const { return bubbleRect_; }
        const QRect& getContentRect() const { return contentRect_; }
        const QRect& getAvatarRect() const { return avatarRect_; }

    private:
        ComplexMessageItem* item_;
        QRect bubbleRect_;
        QRect contentRect_;
        QRect avatarRect_;
        int height_ = 0;
    };
} // namespace Ui::ComplexMessage
