#include "gui/controls/FocusableListView.h"

#include <utility>

#include <QAbstractSlider>
#include <QApplication>
#include <QCursor>
#include <QEasingCurve>
#include <QGestureEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

#include "gui/controls/tooltip/Tooltip.h"
#include "gui/main_window/contact_list/CustomAbstractListModel.h"
#include "gui/utils/wheel_utils.h"

namespace Ui
{
    namespace focusable_list_detail
    {
        constexpr int relayoutDelayMs = 100;
        constexpr int scrollDurationMs = 250;
    } // namespace focusable_list_detail

    // --- ListViewGestureHandler

    ListViewGestureHandler::ListViewGestureHandler(QObject* _parent) : QObject(_parent) {}

    void ListViewGestureHandler::setView(QAbstractItemView* _view)
    {
        view_ = _view;
        tapAndHoldHappened_ = false;
    }

    QModelIndex ListViewGestureHandler::rowAtGlobal(const QPoint& _globalPos) const
    {
        return view_->indexAt(view_->viewport()->mapFromGlobal(_globalPos));
    }

    bool ListViewGestureHandler::handleGestureEvent(QGestureEvent* _event)
    {
        if (!view_ || !_event)
            return false;
        for (const auto kind : {Qt::TapAndHoldGesture, Qt::TapGesture})
        {
            auto gesture = _event->gesture(kind);
            if (!gesture || !gesture->hasHotSpot())
                continue;
            _event->accept(gesture);
            return handleGesture(kind, gesture->state(), gesture->hotSpot().toPoint());
        }
        return false;
    }

    bool ListViewGestureHandler::handleGesture(Qt::GestureType _kind, Qt::GestureState _state, const QPoint& _globalHotSpot)
    {
        if (!view_ || (_kind != Qt::TapAndHoldGesture && _kind != Qt::TapGesture))
            return false;

        if (_state == Qt::GestureStarted)
        {
            pressedIndex_ = rowAtGlobal(_globalHotSpot);
        }
        else if (_state == Qt::GestureFinished)
        {
            const QModelIndex row = rowAtGlobal(_globalHotSpot);
            const QModelIndex started = pressedIndex_;
            pressedIndex_ = QPersistentModelIndex();
            if (row.isValid() && row == started)
            {
                if (_kind == Qt::TapAndHoldGesture)
                {
                    tapAndHoldHappened_ = true;
                    Q_EMIT tapAndHoldGesture(row);
                }
                else
                {
                    Q_EMIT tapGesture(row);
                }
            }
        }
        return true;
    }

    void ListViewGestureHandler::handleMousePress(QMouseEvent* _event)
    {
        if (!view_ || !_event)
            return;
        const bool afterTapAndHold = std::exchange(tapAndHoldHappened_, false);
        if (!afterTapAndHold || _event->button() != Qt::RightButton)
            return;
        const auto row = view_->indexAt(_event->pos());
        if (row.isValid())
            Q_EMIT rightClick(row);
    }

    // --- FocusableListView

    FocusableListView::FocusableListView(QWidget* _parent)
        : QListView(_parent), updateTimer_(new QTimer(this)), scrollAnimation_(new QVariantAnimation(this))
    {
        updateTimer_->setSingleShot(true);
        updateTimer_->setInterval(focusable_list_detail::relayoutDelayMs);
        connect(updateTimer_, &QTimer::timeout, this, &FocusableListView::scheduleDelayedItemsLayout);

        scrollAnimation_->setDuration(focusable_list_detail::scrollDurationMs);
        scrollAnimation_->setEasingCurve(QEasingCurve::OutQuad);
        connect(scrollAnimation_, &QVariantAnimation::valueChanged, this, &FocusableListView::scrollAnimationValueChanged);

        connect(this, &QAbstractItemView::pressed, this, [this](const QModelIndex& _index) { update(_index); });
        viewport()->installEventFilter(this);
    }

    void FocusableListView::setSelectByMouseHover(bool _enabled)
    {
        selectByMouseHover_ = _enabled;
    }

    void FocusableListView::setGestureHandler(ListViewGestureHandler* _handler)
    {
        if (gestureHandler_)
            gestureHandler_->deleteLater();
        gestureHandler_ = _handler;
        if (gestureHandler_)
        {
            gestureHandler_->setParent(this);
            gestureHandler_->setView(this);
        }
    }

    double FocusableListView::scrollingScale() const
    {
        return 1.0;
    }

    void FocusableListView::updateHoverUnderCursor()
    {
        updateHover(viewport()->mapFromGlobal(QCursor::pos()));
    }

    void FocusableListView::updateHover(const QPoint& _pos)
    {
        const QModelIndex index = indexAt(_pos);
        auto selection = selectionModel();
        if (selectByMouseHover_ && index.isValid() && selection && selection->currentIndex() != index)
        {
            const QModelIndex previous = selection->currentIndex();
            const bool wasBlocked = selection->blockSignals(true);
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            selection->blockSignals(wasBlocked);
            if (previous.isValid())
                update(previous);
            update(index);
        }

        bool clickable = index.isValid();
        if (clickable)
        {
            if (auto custom = qobject_cast<const Logic::CustomAbstractListModel*>(model()))
                clickable = custom->isClickableItem(index);
        }
        const auto shape = clickable ? Qt::PointingHandCursor : Qt::ArrowCursor;
        if (cursor().shape() != shape)
            setCursor(shape);

        Q_EMIT mousePosChanged(_pos, index);
    }

    void FocusableListView::scrollAnimationValueChanged(const QVariant& _value)
    {
        verticalScrollBar()->setValue(_value.toInt());
        updateHoverUnderCursor();
    }

    bool FocusableListView::eventFilter(QObject* _object, QEvent* _event)
    {
        if (gestureHandler_ && _object == viewport())
        {
            if (_event->type() == QEvent::Gesture)
                gestureHandler_->handleGestureEvent(static_cast<QGestureEvent*>(_event));
            else if (_event->type() == QEvent::MouseButtonPress)
                gestureHandler_->handleMousePress(static_cast<QMouseEvent*>(_event));
        }
        return QAbstractItemView::eventFilter(_object, _event);
    }

    void FocusableListView::mouseMoveEvent(QMouseEvent* _event)
    {
        QListView::mouseMoveEvent(_event);
        updateHover(_event->pos());
    }

    void FocusableListView::wheelEvent(QWheelEvent* _event)
    {
        if (!Utils::isMouseWheelEvent(_event))
        {
            scrollAnimation_->stop();
            QListView::wheelEvent(_event);
        }
        else
        {
            const int delta = Utils::wheelDeltaInPixels(_event->angleDelta()).y();
            const double step = scrollingScale() * delta;
            animateSliderScroll(verticalScrollBar(), scrollAnimation_, int(step));
            _event->accept();
        }
        updateHover(_event->position().toPoint());
        Q_EMIT wheeled();
    }

    void FocusableListView::enterEvent(QEvent* _event)
    {
        QListView::enterEvent(_event);
    }

    void FocusableListView::leaveEvent(QEvent* _event)
    {
        QListView::leaveEvent(_event);
        if (selectByMouseHover_)
        {
            if (auto selection = selectionModel())
            {
                const QModelIndex current = selection->currentIndex();
                const bool wasBlocked = selection->blockSignals(true);
                selection->clear();
                selection->blockSignals(wasBlocked);
                if (current.isValid())
                    update(current);
            }
        }
        Tooltip::hide();
    }

    void FocusableListView::resizeEvent(QResizeEvent* _event)
    {
        updateTimer_->start();
        QListView::resizeEvent(_event);
    }

    QItemSelectionModel::SelectionFlags FocusableListView::selectionCommand(const QModelIndex& _index, const QEvent* _event) const
    {
        // Selection follows the pointer or the code; clicks and drags leave it alone.
        if (_event && (_event->type() == QEvent::MouseButtonPress || _event->type() == QEvent::MouseMove))
            return QItemSelectionModel::NoUpdate;
        return QListView::selectionCommand(_index, _event);
    }

    void animateSliderScroll(QAbstractSlider* _slider, QVariantAnimation* _animation, int _delta)
    {
        if (!_slider || !_animation)
            return;
        const int current = _slider->value();
        int base = current;
        if (_animation->state() == QAbstractAnimation::Running)
        {
            const int end = _animation->endValue().toInt();
            if ((end > current) == (_delta < 0))
                base = end;
        }
        const int target = base - _delta;
        _animation->stop();
        _animation->setStartValue(current);
        _animation->setEndValue(target);
        _animation->start();
    }
} // namespace Ui
