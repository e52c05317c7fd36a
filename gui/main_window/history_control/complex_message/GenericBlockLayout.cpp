#include "gui/main_window/history_control/complex_message/GenericBlockLayout.h"

#include "gui/utils/utils.h"

namespace Ui::ComplexMessage
{
    QSize GenericBlockLayout::blockSizeForMaxWidth(int)
    {
        return QSize();
    }

    QSize GenericBlockLayout::blockSizeHint() const
    {
        return QSize(-1, std::max(currentSize_.height(), Utils::scaleValue(36)));
    }

    QRect GenericBlockLayout::setBlockGeometry(const QRect& _rect)
    {
        setGeometry(_rect);
        return QRect(_rect.topLeft(), currentSize_);
    }

    void GenericBlockLayout::setGeometry(const QRect& _rect)
    {
        QLayout::setGeometry(_rect);
        // Qt lays the block's own widget out at its origin; the item places it with a real position
        if (_rect.topLeft().isNull())
            return;
        currentSize_ = setBlockGeometryInternal(QRect(QPoint(0, 0), _rect.size()));
        if (currentSize_.isValid())
            contentRect_ = QRect(_rect.topLeft(), currentSize_);
    }

    bool GenericBlockLayout::onBlockContentChanged()
    {
        const auto before = currentSize_;
        const auto r = getBlockGeometry();
        if (r.width() == 0 && r.height() == 0)
            return false;
        currentSize_ = setBlockGeometryInternal(r);
        if (currentSize_ == before)
            return false;
        QLayout::update();
        return true;
    }

    void GenericBlockLayout::shiftHorizontally(int _dx)
    {
        if (contentRect_.isValid())
            contentRect_.translate(_dx, 0);
    }

    void GenericBlockLayout::resizeBlock(const QSize& _size)
    {
        currentSize_ = _size;
        contentRect_.setSize(_size);
    }
} // namespace Ui::ComplexMessage
