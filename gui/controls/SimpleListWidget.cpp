#include "gui/controls/SimpleListWidget.h"

#include <QBoxLayout>
#include <QMouseEvent>

namespace Ui
{
    SimpleListItem::SimpleListItem(QWidget* _parent) : QWidget(_parent) {}

    void SimpleListItem::setSelected(bool _selected)
    {
        if (selected_ == _selected)
            return;
        selected_ = _selected;
        update();
    }

    void SimpleListItem::setHoverState(bool _hovered)
    {
        if (hovered_ == _hovered)
            return;
        hovered_ = _hovered;
        setCursor(_hovered ? Qt::PointingHandCursor : Qt::ArrowCursor);
        Q_EMIT hoverChanged(_hovered);
        update();
    }

    void SimpleListItem::enterEvent(QEvent* _e)
    {
        setHoverState(true);
        QWidget::enterEvent(_e);
    }

    void SimpleListItem::leaveEvent(QEvent* _e)
    {
        setHoverState(false);
        QWidget::leaveEvent(_e);
    }

    SimpleListWidget::SimpleListWidget(Qt::Orientation _orientation, QWidget* _parent)
        : QWidget(_parent), layout_(new QBoxLayout(_orientation == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this))
    {
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(0);
    }

    SimpleListItem* SimpleListWidget::itemAt(int _index) const
    {
        return isValidIndex(_index) ? items_.at(_index) : nullptr;
    }

    void SimpleListWidget::setCurrentIndex(int _index)
    {
        current_ = isValidIndex(_index) ? _index : -1;
        syncSelection();
    }

    void SimpleListWidget::clearSelection()
    {
        setCurrentIndex(-1);
    }

    void SimpleListWidget::insertItem(SimpleListItem* _item, int _index)
    {
        if (!_item)
            return;
        if (_index < 0 || _index > count())
            _index = count();
        _item->setParent(this);
        _item->installEventFilter(this);
        items_.insert(_index, _item);
        layout_->insertWidget(_index, _item);
        syncSelection();
    }

    void SimpleListWidget::removeItemAt(int _index)
    {
        if (!isValidIndex(_index))
            return;
        auto item = items_.takeAt(_index);
        item->hide();
        layout_->removeWidget(item);
        item->deleteLater();
        syncSelection();
    }

    void SimpleListWidget::syncSelection()
    {
        // the current index stays where it is; the item under it is the selected one
        for (int i = 0; i < count(); ++i)
            items_.at(i)->setSelected(i == current_);
    }

    bool SimpleListWidget::eventFilter(QObject* _watched, QEvent* _e)
    {
        if (_e->type() == QEvent::MouseButtonRelease)
        {
            const auto index = items_.indexOf(qobject_cast<SimpleListItem*>(_watched));
            const auto me = static_cast<QMouseEvent*>(_e);
            if (index >= 0 && static_cast<QWidget*>(_watched)->rect().contains(me->pos()))
            {
                if (me->button() == Qt::LeftButton)
                    Q_EMIT clicked(index);
                else if (me->button() == Qt::RightButton)
                    Q_EMIT rightClicked(index);
            }
        }
        return QWidget::eventFilter(_watched, _e);
    }
} // namespace Ui
