#pragma once

#include <array>
#include <memory>

#include <QMargins>
#include <QPixmap>
#include <QTimer>

#include "gui/controls/ClickableWidget.h"
#include "gui/main_window/input_widget/CircleHover.h"
#include "gui/main_window/input_widget/InputWidgetUtils.h"

class QVariantAnimation;

namespace Ui
{
    // The round button at the right end of the composer's row: voice, send, edit or scheduled.
    class SubmitButton : public ClickableWidget, public StyledInputElement, public CircleHoverAnimated
    {
        Q_OBJECT

    Q_SIGNALS:
        void longTapped();
        void longPressed();
        void mouseMovePressed();
        void scheduledDialogSetTime();

    public:
        enum class State
        {
            Ptt = 0,
            Send = 1,
            Edit = 2,
            Scheduled = 3,
        };

        explicit SubmitButton(QWidget* _parent);
        ~SubmitButton() override;

        void setState(State _state, bool _immediate);
        State getState() const { return State(state_); }

        bool canScheduleMessages() const;
        bool isCursorOver() const;
        void setHoverMargins(const QMargins& _margins) { hoverMargins_ = _margins; }
        void showScheduleMenu();

        void setCircleHover(std::unique_ptr<CircleHover> _circle) override;
        void enableCircleHover(bool _enabled) override;
        bool isCircleHoverEnabled() const { return circleHoverEnabled_; }
        CircleHover* circleHover() const { return circleHover_.get(); }

        void onTooltipTimer() override;
        bool canShowTooltip() override;
        void showToolTip() override;

        bool isKeyLongPress() const { return keyLongPress_; }
        const QPixmap& normalPixmap() const { return normal_; }
        const QPixmap& hoverPixmap() const { return hover_; }
        const QPixmap& pressedPixmap() const { return pressed_; }
        const QPixmap& nextPixmap() const { return next_; }
        QVariantAnimation* transition() const { return anim_; }
        QTimer& longTapTimer() { return longTapTimer_; }
        QTimer& keyLongPressTimer() { return keyLongPressTimer_; }

        // The three pixmaps (normal, hover, pressed) of a state in a style mode.
        static std::array<QPixmap, 3> makePixmaps(int _state, InputStyleMode _mode);

    public Q_SLOTS:
        void onThemeChanged();

    protected:
        void updateStyleImpl(InputStyleMode _mode) override;

        void paintEvent(QPaintEvent* _e) override;
        void mousePressEvent(QMouseEvent* _e) override;
        void mouseReleaseEvent(QMouseEvent* _e) override;
        void mouseMoveEvent(QMouseEvent* _e) override;
        void keyPressEvent(QKeyEvent* _e) override;
        void keyReleaseEvent(QKeyEvent* _e) override;
        void focusInEvent(QFocusEvent* _e) override;
        void focusOutEvent(QFocusEvent* _e) override;
        bool focusNextPrevChild(bool _next) override;
        void leaveEvent(QEvent* _e) override;
        void contextMenuEvent(QContextMenuEvent* _e) override;

    private:
        bool isTransitionRunning() const;
        void finishTransitionNow();
        void updateCursorOver();
        void showCircle(bool _show);
        QString stateTooltip() const;

        int state_ = int(State::Send);
        QPixmap normal_;
        QPixmap hover_;
        QPixmap pressed_;
        QPixmap next_;
        QVariantAnimation* anim_;
        QTimer longTapTimer_;
        QTimer keyLongPressTimer_;
        bool keyLongPress_ = false;
        bool circleHoverEnabled_ = false;
        std::unique_ptr<CircleHover> circleHover_;
        QMargins hoverMargins_;
        bool cursorOver_ = false;
        // the tooltip follows the circle while the circle hover is enabled
        bool circleTooltip_ = false;
    };
} // namespace Ui
