#pragma once

#include <QListView>
#include <QPersistentModelIndex>

class QAbstractSlider;
class QGestureEvent;
class QTimer;
class QVariantAnimation;

namespace Ui
{
    // Turns tap and tap-and-hold gestures over a list into row signals; a right press right
    // after a finished tap-and-hold is reported as a right click.
    class ListViewGestureHandler : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        void tapAndHoldGesture(const QModelIndex& _index);
        void tapGesture(const QModelIndex& _index);
        void rightClick(const QModelIndex& _index);

    public:
        explicit ListViewGestureHandler(QObject* _parent = nullptr);

        virtual bool handleGestureEvent(QGestureEvent* _event);
        virtual void setView(QAbstractItemView* _view);
        virtual void handleMousePress(QMouseEvent* _event);

        // One gesture of the given kind and state at a global hot spot; true when it was taken.
        // The Qt event path only unpacks a gesture event into this call.
        bool handleGesture(Qt::GestureType _kind, Qt::GestureState _state, const QPoint& _globalHotSpot);

        bool isTapAndHoldHappened() const { return tapAndHoldHappened_; }

    private:
        QModelIndex rowAtGlobal(const QPoint& _globalPos) const;

        QPersistentModelIndex pressedIndex_;
        QAbstractItemView* view_ = nullptr;
        bool tapAndHoldHappened_ = false;
    };

    // A list with hover selection, a pointing hand over clickable rows, smooth wheel scrolling
    // and one re-layout after a series of resizes.
    class FocusableListView : public QListView
    {
        Q_OBJECT

    Q_SIGNALS:
        void mousePosChanged(const QPoint& _pos, const QModelIndex& _index);
        void wheeled();

    private Q_SLOTS:
        void scrollAnimationValueChanged(const QVariant& _value);

    public:
        explicit FocusableListView(QWidget* _parent = nullptr);

        void setSelectByMouseHover(bool _enabled);
        bool getSelectByMouseHover() const { return selectByMouseHover_; }

        void setGestureHandler(ListViewGestureHandler* _handler);
        ListViewGestureHandler* getGestureHandler() const { return gestureHandler_; }

        // Refreshes the hovered row for the pointer's current position, without a mouse event.
        void updateHoverUnderCursor();

        virtual double scrollingScale() const;

        QVariantAnimation* getScrollAnimation() const { return scrollAnimation_; }
        QTimer* getUpdateTimer() const { return updateTimer_; }

    protected:
        bool eventFilter(QObject* _object, QEvent* _event) override;
        void mouseMoveEvent(QMouseEvent* _event) override;
        void wheelEvent(QWheelEvent* _event) override;
        void enterEvent(QEvent* _event) override;
        void leaveEvent(QEvent* _event) override;
        void resizeEvent(QResizeEvent* _event) override;
        QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& _index, const QEvent* _event = nullptr) const override;

    private:
        void updateHover(const QPoint& _pos);

        bool selectByMouseHover_ = false;
        QTimer* updateTimer_;
        ListViewGestureHandler* gestureHandler_ = nullptr;
        QVariantAnimation* scrollAnimation_;
    };

    // The accumulating animated scroll of the lists' wheel for any slider: notches in one
    // direction add up, a turn starts from the current value. The owner applies the animation's
    // values to the slider.
    void animateSliderScroll(QAbstractSlider* _slider, QVariantAnimation* _animation, int _delta);
} // namespace Ui
