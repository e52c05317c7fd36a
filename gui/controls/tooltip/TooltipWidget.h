#pragma once

#include <QMargins>
#include <QWidget>

#include "gui/controls/tooltip/Tooltip.h"

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QScrollArea;
class QVariantAnimation;

namespace Utils
{
    class GradientEdgesEffect;
}

namespace Ui
{
    class CustomButton;

    // A frameless top-level window that fades in and out.
    class TooltipContainer : public QWidget
    {
        Q_OBJECT

    public:
        explicit TooltipContainer(QWidget* _parent);

        virtual void showAt(int _x, int _y, QSize _maxSize, const QRect& _boundingRect, Tooltip::ArrowDirection _direction) = 0;

        void showAnimated(int _x, int _y, QSize _maxSize, const QRect& _boundingRect, Tooltip::ArrowDirection _direction);
        void showImmediately(int _x, int _y, QSize _maxSize, const QRect& _boundingRect, Tooltip::ArrowDirection _direction);
        void hideAnimated();
        void stopAnimation();
        bool isShownOrShowing() const;
        void setObjectWidth(int _width) { objectWidth_ = _width; }
        int objectWidth() const { return objectWidth_; }
        double opacity() const;
        QVariantAnimation* fadeAnimation() const { return fadeAnimation_; }

    private:
        QGraphicsOpacityEffect* opacityEffect_;
        QVariantAnimation* fadeAnimation_;
        int objectWidth_ = 0;
    };

    // Shows a content widget in a bubble with an arrow at an anchor point.
    class TooltipWidget : public TooltipContainer
    {
        Q_OBJECT

    Q_SIGNALS:
        void scrolledToLastItem();

    public:
        TooltipWidget(QWidget* _parent, QWidget* _content, const QMargins& _margins, int _flags, bool _dark);

        QRect calculateGeometry(int _x, int _y, QSize _maxSize, const QRect& _boundingRect, Tooltip::ArrowDirection _direction);
        void showAt(int _x, int _y, QSize _maxSize, const QRect& _boundingRect, Tooltip::ArrowDirection _direction) override;
        int contentHeight() const;
        bool isScrollVisible() const;
        void wheel(QEvent* _event);
        void scrollToStart();
        void setArrowVisible(bool _visible);
        void ensureVisible(int _x, int _y, int _xMargin, int _yMargin);

        int arrowOffset() const { return arrowOffset_; }
        bool isBelow() const { return isBelow_; }
        bool isGradientEnabled() const;
        QScrollArea* scrollArea() const { return scrollArea_; }

    public Q_SLOTS:
        void closeButtonClicked(bool);
        void onScroll(int _value);

    protected:
        void wheelEvent(QWheelEvent* _e) override;
        void paintEvent(QPaintEvent* _e) override;

    private:
        QScrollArea* scrollArea_;
        QWidget* content_;
        CustomButton* closeButton_ = nullptr;
        QPropertyAnimation* scrollAnimation_ = nullptr;
        int arrowOffset_;
        Utils::GradientEdgesEffect* gradientEffect_;
        int flags_;
        bool isBelow_ = false;
        QMargins margins_;
        bool arrowVisible_ = true;
        bool dark_;
    };

    // A simple bubble with a tongue at its bottom.
    class TooltipBubble : public QWidget
    {
        Q_OBJECT

    public:
        TooltipBubble(QWidget* _parent, Qt::WindowFlags _flags = {});
        void setTongueOffset(int _offset) { tongueOffset_ = _offset; }

    protected:
        void paintEvent(QPaintEvent* _e) override;

    private:
        int tongueOffset_ = 0;
        int tongueDirection_ = 2;
    };
} // namespace Ui

namespace Tooltip
{
    enum TooltipWidgetFlag
    {
        CloseButton = 2,
        BigArrow = 4,
        HorizontalWheel = 8
    };
} // namespace Tooltip
