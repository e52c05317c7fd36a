#pragma once

#include <QLayout>

#include "gui/main_window/history_control/complex_message/IItemBlockLayout.h"

namespace Ui::ComplexMessage
{
    // The layout every block installs on its widget. It holds no layout items: each block's own
    // layout places its painted parts in setBlockGeometryInternal.
    class GenericBlockLayout : public QLayout, public IItemBlockLayout
    {
    public:
        GenericBlockLayout() = default;

        QSize blockSizeForMaxWidth(int _maxWidth) override;
        QSize blockSizeHint() const override;
        const QRect& getBlockGeometry() const override { return contentRect_; }
        QRect setBlockGeometry(const QRect& _rect) override;
        bool onBlockContentChanged() override;
        void shiftHorizontally(int _dx) override;
        void resetCache() override {}
        void resizeBlock(const QSize& _size) override;
        void updateContentSize(const QSize&) override {}

        void addItem(QLayoutItem*) override {}
        QLayoutItem* itemAt(int) const override { return nullptr; }
        QLayoutItem* takeAt(int) override { return nullptr; }
        int count() const override { return 0; }
        QSize sizeHint() const override { return blockSizeHint(); }
        void setGeometry(const QRect& _rect) override;

        const QSize& currentSize() const { return currentSize_; }

    protected:
        // Lays the parts out in _geometry, whose corner is always (0, 0); the size the block takes.
        virtual QSize setBlockGeometryInternal(const QRect& _geometry) = 0;
        virtual QSize getMinSize(int) const { return QSize(); }

    private:
        QRect contentRect_;
        QSize currentSize_;
    };

    // A file block's layout: the rectangles its block paints into.
    class IFileSharingBlockLayout : public GenericBlockLayout
    {
    public:
        virtual const QRect& getContentRect() const = 0;
        virtual const QRect& getExtraRect() const = 0;
        virtual QRect getExtraRect2() const = 0;
        virtual QRect getExtraRect3() const = 0;
        virtual bool isExtraLayout() const { return false; }
    };
} // namespace Ui::ComplexMessage
