#pragma once

#include <QAbstractButton>
#include <QTimer>

#include "gui/controls/ClickableWidget.h"
#include "gui/styles/ThemeColorKey.h"
#include "gui/utils/svg_utils.h"

class QVariantAnimation;

namespace Ui
{
    // An icon button: one of six theme-tinted pixmaps by state, with optional background, focus
    // circle, text, overlay and a delayed text tooltip.
    class CustomButton : public QAbstractButton
    {
        Q_OBJECT

    Q_SIGNALS:
        void clickedWithButtons(Qt::MouseButtons _mouseButtons);
        void changedHover(bool _hover);
        void changedPress(bool _press);

    public:
        enum FillMode
        {
            Rect = 0,
            IconSquare = 1,
            Rounded = 2
        };

        CustomButton(QWidget* _parent, const QString& _svgPath = QString(), const QSize& _size = QSize(),
                     const Styling::ColorParameter& _defaultColor = Styling::ColorParameter());

        void setDefaultImage(const QString& _svgPath, const Styling::ColorParameter& _color = {}, const QSize& _size = QSize());
        void setHoverImage(const QString& _svgPath, const Styling::ColorParameter& _color = {}, const QSize& _size = QSize());
        void setActiveImage(const QString& _svgPath, const Styling::ColorParameter& _color = {}, const QSize& _size = QSize());
        void setDisabledImage(const QString& _svgPath, const Styling::ColorParameter& _color = {}, const QSize& _size = QSize());
        void setPressedImage(const QString& _svgPath, const Styling::ColorParameter& _color = {}, const QSize& _size = QSize());
        void setSpinnerImage(const QString& _svgPath, const Styling::ColorParameter& _color = {}, const QSize& _size = QSize());

        void setDefaultColor(const Styling::ColorParameter& _color);
        void setHoverColor(const Styling::ColorParameter& _color);
        void setActiveColor(const Styling::ColorParameter& _color);
        void setDisabledColor(const Styling::ColorParameter& _color);
        void setPressedColor(const Styling::ColorParameter& _color);
        void clearIcons();

        void setOverlay(const QPixmap& _pixmap, const QPoint& _center);

        void setBackgroundNormal(const Styling::ColorParameter& _color);
        void setBackgroundHovered(const Styling::ColorParameter& _color);
        void setBackgroundPressed(const Styling::ColorParameter& _color);
        void setBackgroundDisabled(const Styling::ColorParameter& _color);
        void setFillMode(int _mode) { fillMode_ = _mode; }
        QRect backgroundRect() const { return bgRect_; }

        void setFocusColor(const Styling::ColorParameter& _color);

        void setTextColor(const Styling::ColorParameter& _color);
        void setNormalTextColor(const Styling::ColorParameter& _color);
        void setHoveredTextColor(const Styling::ColorParameter& _color) { hoveredTextColor_ = _color; }
        void setPressedTextColor(const Styling::ColorParameter& _color) { pressedTextColor_ = _color; }
        QColor currentTextColor() { return currentTextColor_.actualColor(); }

        void setTextAlignment(int _align);
        void setTextLeftOffset(int _offset);
        void setIconAlignment(int _align);
        void setIconOffsets(int _x, int _y);

        void setForceHover(bool _force);
        void setActive(bool _active);
        bool isActive() const { return active_; }
        bool isHovered() const { return hovered_; }
        bool isPressed() const { return pressed_; }

        void setSpinning(bool _spinning);
        bool isSpinning() const;
        int rotation() const { return angle_; }
        QTimer* spinnerTimer() const { return spinnerTimer_; }

        void setCustomToolTip(const QString& _text, int _placement = 0);
        const QString& customToolTip() const { return tooltipText_; }
        QTimer& tooltipTimer() { return tooltipTimer_; }

        // The pixmap the last paint chose.
        const QPixmap& currentPixmap() const { return currentPixmap_; }

        QSize sizeHint() const override;

    protected:
        void paintEvent(QPaintEvent* _e) override;
        void resizeEvent(QResizeEvent* _e) override;
        void enterEvent(QEvent* _e) override;
        void leaveEvent(QEvent* _e) override;
        void mousePressEvent(QMouseEvent* _e) override;
        void mouseReleaseEvent(QMouseEvent* _e) override;
        void keyPressEvent(QKeyEvent* _e) override;
        void focusInEvent(QFocusEvent* _e) override;
        void focusOutEvent(QFocusEvent* _e) override;

    private:
        Utils::StyledPixmap makePixmap(const QString& _path, const Styling::ColorParameter& _color, const QSize& _size) const;
        void applyTextColor(const Styling::ColorParameter& _color);
        void showTooltipNow();

        QPixmap currentPixmap_;
        Utils::StyledPixmap default_;
        Utils::StyledPixmap hover_;
        Utils::StyledPixmap active_px_;
        Utils::StyledPixmap disabled_;
        Utils::StyledPixmap pressed_px_;
        Utils::StyledPixmap spinner_;
        QPixmap overlay_;
        Styling::ColorContainer bgNormal_;
        Styling::ColorContainer bgDisabled_;
        Styling::ColorContainer bgHovered_;
        Styling::ColorContainer bgPressed_;
        Styling::ColorContainer currentTextColor_;
        Styling::ColorParameter normalTextColor_;
        Styling::ColorParameter hoveredTextColor_;
        Styling::ColorParameter pressedTextColor_;
        int textAlign_ = Qt::AlignCenter;
        int textLeftOffset_ = 0;
        int angle_ = 0;
        QString iconPath_;
        QSize iconSize_;
        QString tooltipText_;
        int iconOffsetX_ = 0;
        int iconOffsetY_ = 0;
        int iconAlign_ = Qt::AlignCenter;
        int overlayCenterX_ = 0;
        int overlayCenterY_ = 0;
        QTimer tooltipTimer_;
        int tooltipPlacement_ = 0;
        bool tooltipArmed_ = true;
        bool active_ = false;
        bool hovered_ = false;
        bool pressed_ = false;
        bool forceHover_ = false;
        QRect bgRect_;
        int fillMode_ = Rect;
        Styling::ColorContainer focusColor_;
        QVariantAnimation* focusAnimation_;
        QTimer* spinnerTimer_;
    };

    // A pill with a shadow holding an icon, a text or both.
    class RoundButton : public ClickableWidget
    {
        Q_OBJECT

    public:
        explicit RoundButton(QWidget* _parent, int _radius = 0);

        void setColors(const Styling::ThemeColorKey& _normal, const Styling::ThemeColorKey& _hovered,
                       const Styling::ThemeColorKey& _pressed);
        void setText(const QString& _text, int _size = 12);
        void setTextColor(const Styling::ThemeColorKey& _color);
        void setIcon(const QString& _svgPath, int _size = 0);
        void setIcon(const Utils::StyledPixmap& _icon);
        void setForceHover(bool _force);

        int radius() const { return radius_; }
        QSize textSize() const;
        int textDesiredWidth() const;
        QPixmap iconPixmap() { return icon_.actualPixmap(); }

    protected:
        void paintEvent(QPaintEvent* _e) override;
        void resizeEvent(QResizeEvent* _e) override;

    private:
        Utils::StyledPixmap icon_;
        TextRendering::TextUnitPtr label_;
        Styling::ColorContainer bgNormal_;
        Styling::ColorContainer bgHovered_;
        Styling::ColorContainer bgPressed_;
        Styling::ThemeColorKey textColor_;
        int radius_;
        bool forceHover_ = false;
    };
} // namespace Ui
