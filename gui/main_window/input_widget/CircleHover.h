#pragma once

#include <memory>

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "gui/controls/CustomButton.h"

class QVariantAnimation;

namespace Ui
{
    // The translucent circle that grows around a composer button while it is hovered or focused.
    // A parentless window of its own, so that it may reach beyond the button's parents.
    class CircleHover : public QWidget
    {
        Q_OBJECT

    public:
        CircleHover();
        ~CircleHover() override;

        void setWidget(QPointer<QWidget> _widget);
        void setColor(const QColor& _color);
        const QColor& color() const { return color_; }

        void showAnimated();
        void hideAnimated();
        void hideForce();

        static int minDiameter();
        static int maxDiameter();
        // The diameter drawn at an animation value from 0 to 1.
        static int diameterAt(double _value);

        QVariantAnimation* animation() const { return anim_; }

    protected:
        void paintEvent(QPaintEvent* _e) override;

    private:
        void moveToWidgetCenter();

        QColor color_;
        QPointer<QWidget> widget_;
        QVariantAnimation* anim_;
    };

    // A widget that owns a circle hover.
    class CircleHoverAnimated
    {
    public:
        virtual void setCircleHover(std::unique_ptr<CircleHover> _circle) = 0;
        virtual void enableCircleHover(bool _enabled) = 0;
        virtual ~CircleHoverAnimated() = default;
    };

    // An icon button of the composer with a circle hover and the circle's delayed tooltip.
    class ButtonWithCircleHover : public CustomButton, public CircleHoverAnimated
    {
        Q_OBJECT

    public:
        ButtonWithCircleHover(QWidget* _parent, const QString& _svgPath = QString(), const QSize& _size = QSize(),
                              const Styling::ColorParameter& _defaultColor = Styling::ColorParameter());
        ~ButtonWithCircleHover() override;

        void setCircleHover(std::unique_ptr<CircleHover> _circle) override;
        void enableCircleHover(bool _enabled) override;
        bool isCircleHoverEnabled() const { return enabled_; }
        CircleHover* circleHover() const { return circle_.get(); }
        bool isCircleShown() const { return circleShown_; }

        void setHoverMargins(const QMargins& _margins) { hoverMargins_ = _margins; }
        void setHoverSuppressed(bool _suppressed);
        bool isHoverSuppressed() const { return hoverSuppressed_; }

        void updateCursorOver();
        void setCursorOver(bool _over);
        bool isCursorOver() const;

        void showCustomTooltip();
        QTimer& circleTooltipTimer() { return tooltipTimer_; }

    protected:
        void focusInEvent(QFocusEvent* _e) override;
        void focusOutEvent(QFocusEvent* _e) override;
        void keyPressEvent(QKeyEvent* _e) override;
        void keyReleaseEvent(QKeyEvent* _e) override;

    private:
        void showCircleHover(bool _show);

        std::unique_ptr<CircleHover> circle_;
        QTimer tooltipTimer_;
        QMargins hoverMargins_;
        bool enabled_ = false;
        bool hoverSuppressed_ = false;
        bool circleShown_ = false;
        bool cursorOver_ = false;
    };
} // namespace Ui
