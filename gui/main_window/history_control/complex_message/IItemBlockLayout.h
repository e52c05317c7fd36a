#pragma once

#include <QRect>
#include <QSize>

namespace Ui::ComplexMessage
{
    // How a message block places its parts; the block asks, the item gives the position.
    class IItemBlockLayout
    {
    public:
        virtual ~IItemBlockLayout() = default;

        virtual QSize blockSizeForMaxWidth(int _maxWidth) = 0;
        virtual QSize blockSizeHint() const = 0;
        virtual const QRect& getBlockGeometry() const = 0;
        virtual QRect setBlockGeometry(const QRect& _rect) = 0;
        virtual bool onBlockContentChanged() = 0;
        virtual void shiftHorizontally(int _dx) = 0;
        virtual void resetCache() = 0;
        virtual void resizeBlock(const QSize& _size) = 0;
        virtual void updateContentSize(const QSize& _size) = 0;
    };
} // namespace Ui::ComplexMessage
