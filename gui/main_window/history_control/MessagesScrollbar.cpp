#include "gui/main_window/history_control/MessagesScrollbar.h"

#include <QEvent>

#include "gui/controls/TransparentScrollBar.h"
#include "gui/styles/StyleSheetContainer.h"
#include "gui/styles/ThemeParameters.h"

namespace Ui
{
    MessagesScrollbar::MessagesScrollbar(QWidget* _parent)
        // the owner fades the bar out on its own timer
        : QScrollBar(_parent), animation_(new TransparentAnimation(0.0f, 1.0f, this, true))
    {
        setContextMenuPolicy(Qt::NoContextMenu);
        setRange(0, 0);
        setPageStep(100);
        Styling::setStyleSheet(this, Styling::getParameters().getScrollBarQss(4, 8, false));
    }

    bool MessagesScrollbar::isShown() const
    {
        return animation_->opacity() != 0.0 && isVisible();
    }

    int MessagesScrollbar::zoneSize() const
    {
        return int((double(maximum()) - double(minimum())) * 0.1);
    }

    bool MessagesScrollbar::isInNewestEndZone(int _value) const
    {
        if (_value == -1)
            return true;
        if (_value > maximum())
            return false;
        return (int64_t(maximum()) - _value) < zoneSize();
    }

    bool MessagesScrollbar::isInOldestEndZone(int _value) const
    {
        if (_value == -1)
            return true;
        if (_value < minimum())
            return false;
        return (int64_t(_value) - minimum()) < zoneSize();
    }

    void MessagesScrollbar::setVisible(bool _visible)
    {
        if (_visible != isShown())
            animation_->setOpacity(_visible ? 1.0 : 0.0);
        QScrollBar::setVisible(_visible);
    }

    bool MessagesScrollbar::event(QEvent* _event)
    {
        if (_event->type() == QEvent::HoverEnter)
        {
            if (!hovered_)
            {
                hovered_ = true;
                Q_EMIT hoverChanged(true);
            }
            setVisible(true);
        }
        else if (_event->type() == QEvent::HoverLeave && hovered_)
        {
            hovered_ = false;
            Q_EMIT hoverChanged(false);
        }
        return QScrollBar::event(_event);
    }
} // namespace Ui
