#include "gui/controls/CustomButton.h"

#include <cmath>

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "gui/controls/tooltip/Tooltip.h"
#include "gui/fonts.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/shadows.h"
#include "gui/utils/utils.h"

namespace custom_button_detail
{
    // x and y of a w x h thing in a W x H area by the alignment flags
    QPoint alignedPosition(int _align, int _W, int _H, int _w, int _h)
    {
        int x = int((_W - _w) * 0.5);
        if (_align & Qt::AlignLeft)
            x = 0;
        else if (_align & Qt::AlignRight)
            x = _W - _w;
        int y = int((_H - _h) * 0.5);
        if (_align & Qt::AlignTop)
            y = 0;
        else if (_align & Qt::AlignBottom)
            y = _H - _h;
        return QPoint(x, y);
    }
} // namespace custom_button_detail

namespace Ui
{
    CustomButton::CustomButton(QWidget* _parent, const QString& _svgPath, const QSize& _size, const Styling::ColorParameter& _defaultColor)
        : QAbstractButton(_parent), bgNormal_(QColor(Qt::transparent)), bgDisabled_(QColor(Qt::transparent)),
          bgHovered_(QColor(Qt::transparent)), bgPressed_(QColor(Qt::transparent)), bgRect_(rect()),
          focusAnimation_(new QVariantAnimation(this)), spinnerTimer_(new QTimer(this))
    {
        if (!_svgPath.isEmpty())
            setDefaultImage(_svgPath, _defaultColor, _size);
        if (!_size.isEmpty())
            setMinimumSize(Utils::scaleSize(_size));
        else if (const auto px = default_.actualPixmap(); !px.isNull() && !px.size().isEmpty())
            setMinimumSize(px.size() / Utils::scaleBitmapRatio());

        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setMouseTracking(true);
        connect(this, &QAbstractButton::toggled, this, &CustomButton::setActive);

        tooltipTimer_.setSingleShot(true);
        tooltipTimer_.setInterval(400);
        connect(&tooltipTimer_, &QTimer::timeout, this, &CustomButton::showTooltipNow);

        focusAnimation_->setStartValue(0.5);
        focusAnimation_->setEndValue(1.0);
        focusAnimation_->setDuration(50);
        focusAnimation_->setEasingCurve(QEasingCurve::InOutSine);
        connect(focusAnimation_, &QVariantAnimation::valueChanged, this, qOverload<>(&CustomButton::update));

        spinnerTimer_->setInterval(16);
        connect(spinnerTimer_, &QTimer::timeout, this,
                [this]()
                {
                    angle_ = (angle_ + 6) % 360;
                    update();
                });
    }

    Utils::StyledPixmap CustomButton::makePixmap(const QString& _path, const Styling::ColorParameter& _color, const QSize& _size) const
    {
        return Utils::StyledPixmap::scaled(_path, _size.isEmpty() ? iconSize_ : _size, _color, Qt::KeepAspectRatio);
    }

    void CustomButton::setDefaultImage(const QString& _svgPath, const Styling::ColorParameter& _color, const QSize& _size)
    {
        iconPath_ = _svgPath;
        if (!_size.isEmpty())
            iconSize_ = _size;
        default_ = makePixmap(_svgPath, _color, _size);
        update();
    }

    void CustomButton::setHoverImage(const QString& _svgPath, const Styling::ColorParameter& _color, const QSize& _size)
    {
        hover_ = makePixmap(_svgPath, _color, _size);
        update();
    }

    void CustomButton::setActiveImage(const QString& _svgPath, const Styling::ColorParameter& _color, const QSize& _size)
    {
        active_px_ = makePixmap(_svgPath, _color, _size);
        update();
    }

    void CustomButton::setDisabledImage(const QString& _svgPath, const Styling::ColorParameter& _color, const QSize& _size)
    {
        disabled_ = makePixmap(_svgPath, _color, _size);
        update();
    }

    void CustomButton::setPressedImage(const QString& _svgPath, const Styling::ColorParameter& _color, const QSize& _size)
    {
        pressed_px_ = makePixmap(_svgPath, _color, _size);
        update();
    }

    void CustomButton::setSpinnerImage(const QString& _svgPath, const Styling::ColorParameter& _color, const QSize& _size)
    {
        spinner_ = makePixmap(_svgPath, _color, _size);
    }

    void CustomButton::setDefaultColor(const Styling::ColorParameter& _color)
    {
        setDefaultImage(iconPath_, _color, QSize());
    }

    void CustomButton::setHoverColor(const Styling::ColorParameter& _color)
    {
        setHoverImage(iconPath_, _color, QSize());
    }

    void CustomButton::setActiveColor(const Styling::ColorParameter& _color)
    {
        setActiveImage(iconPath_, _color, QSize());
    }

    void CustomButton::setDisabledColor(const Styling::ColorParameter& _color)
    {
        setDisabledImage(iconPath_, _color, QSize());
    }

    void CustomButton::setPressedColor(const Styling::ColorParameter& _color)
    {
        setPressedImage(iconPath_, _color, QSize());
    }

    void CustomButton::clearIcons()
    {
        default_ = {};
        hover_ = {};
        active_px_ = {};
        disabled_ = {};
        pressed_px_ = {};
        update();
    }

    void CustomButton::setOverlay(const QPixmap& _pixmap, const QPoint& _center)
    {
        overlay_ = _pixmap;
        overlayCenterX_ = _center.x();
        overlayCenterY_ = _center.y();
        update();
    }

    void CustomButton::setBackgroundNormal(const Styling::ColorParameter& _color)
    {
        bgNormal_ = Styling::ColorContainer(_color);
        update();
    }

    void CustomButton::setBackgroundHovered(const Styling::ColorParameter& _color)
    {
        bgHovered_ = Styling::ColorContainer(_color);
        update();
    }

    void CustomButton::setBackgroundPressed(const Styling::ColorParameter& _color)
    {
        bgPressed_ = Styling::ColorContainer(_color);
        update();
    }

    void CustomButton::setBackgroundDisabled(const Styling::ColorParameter& _color)
    {
        bgDisabled_ = Styling::ColorContainer(_color);
        update();
    }

    void CustomButton::setFocusColor(const Styling::ColorParameter& _color)
    {
        focusColor_ = Styling::ColorContainer(_color);
        if (hasFocus())
            update();
    }

    void CustomButton::setTextColor(const Styling::ColorParameter& _color)
    {
        Styling::ColorContainer candidate(_color);
        if (candidate.actualColor() == currentTextColor_.actualColor())
            return;
        currentTextColor_ = candidate;
        update();
    }

    void CustomButton::setNormalTextColor(const Styling::ColorParameter& _color)
    {
        normalTextColor_ = _color;
        setTextColor(_color);
    }

    void CustomButton::applyTextColor(const Styling::ColorParameter& _color)
    {
        if (Styling::isParameterValid(_color))
            setTextColor(_color);
    }

    void CustomButton::setTextAlignment(int _align)
    {
        textAlign_ = _align;
        update();
    }

    void CustomButton::setTextLeftOffset(int _offset)
    {
        textLeftOffset_ = _offset;
        update();
    }

    void CustomButton::setIconAlignment(int _align)
    {
        iconAlign_ = _align;
        update();
    }

    void CustomButton::setIconOffsets(int _x, int _y)
    {
        iconOffsetX_ = _x;
        iconOffsetY_ = _y;
        update();
    }

    void CustomButton::setForceHover(bool _force)
    {
        forceHover_ = _force;
        update();
    }

    void CustomButton::setActive(bool _active)
    {
        active_ = _active;
        if (!active_px_.actualPixmap().isNull())
            update();
    }

    void CustomButton::setSpinning(bool _spinning)
    {
        if (_spinning)
            spinnerTimer_->start();
        else
            spinnerTimer_->stop();
    }

    bool CustomButton::isSpinning() const
    {
        return spinnerTimer_->isActive();
    }

    void CustomButton::setCustomToolTip(const QString& _text, int _placement)
    {
        tooltipText_ = _text;
        tooltipPlacement_ = _placement;
    }

    QSize CustomButton::sizeHint() const
    {
        const QFontMetrics metrics(font());
        return QSize(metrics.horizontalAdvance(text()), metrics.height());
    }

    void CustomButton::paintEvent(QPaintEvent*)
    {
        QPainter p(this);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

        QColor bg = bgNormal_.actualColor();
        if (!isEnabled())
            bg = bgDisabled_.actualColor();
        else if (pressed_)
            bg = bgPressed_.actualColor();
        else if (hovered_)
            bg = bgHovered_.actualColor();
        if (fillMode_ == Rounded)
        {
            p.setBrush(bg);
            p.setPen(QPen(bg, 0));
            const int radius = bgRect_.height() / 2;
            p.drawRoundedRect(bgRect_, radius, radius);
        }
        else
        {
            p.fillRect(bgRect_, bg);
        }

        const bool animating = focusAnimation_->state() == QAbstractAnimation::Running;
        if (focusColor_.isValid() && (animating || hasFocus()))
        {
            p.save();
            p.setPen(Qt::NoPen);
            p.setBrush(focusColor_.actualColor());
            QRect r = rect();
            if (animating)
            {
                const int side = int(width() * focusAnimation_->currentValue().toDouble());
                r = QRect(0, 0, side, side);
                r.moveCenter(rect().center());
            }
            p.drawEllipse(r);
            p.restore();
        }

        if (currentTextColor_.isValid() && !text().isEmpty())
        {
            p.setPen(currentTextColor_.actualColor());
            p.setFont(font());
            p.drawText(rect().translated(textLeftOffset_, 0), textAlign_, text());
        }

        QPixmap px;
        if (isSpinning() && !spinner_.actualPixmap().isNull())
            px = spinner_.actualPixmap();
        else if (forceHover_)
            px = hover_.actualPixmap();
        else if (!isEnabled() && !disabled_.actualPixmap().isNull())
            px = disabled_.actualPixmap();
        else if (pressed_ && !pressed_px_.actualPixmap().isNull())
            px = pressed_px_.actualPixmap();
        else if (active_ && !active_px_.actualPixmap().isNull())
            px = active_px_.actualPixmap();
        else if (hovered_ && !hover_.actualPixmap().isNull())
            px = hover_.actualPixmap();
        else
            px = default_.actualPixmap();
        currentPixmap_ = px;
        if (px.isNull())
            return;

        const int ratio = Utils::scaleBitmapRatio();
        const QPoint pos = custom_button_detail::alignedPosition(iconAlign_, width(), height(), px.width() / ratio, px.height() / ratio) +
                           QPoint(iconOffsetX_, iconOffsetY_);
        if (!isSpinning())
        {
            p.drawPixmap(pos, px);
        }
        else
        {
            p.save();
            p.translate(pos);
            const QSize half = iconSize() / 2;
            p.translate(half.width(), half.height());
            p.rotate(angle_);
            p.translate(-half.width(), -half.height());
            p.drawPixmap(0, 0, px);
            p.restore();
        }

        if (!overlay_.isNull())
            p.drawPixmap(overlayCenterX_ - overlay_.width() / ratio / 2, overlayCenterY_ - overlay_.height() / ratio / 2, overlay_);
    }

    void CustomButton::resizeEvent(QResizeEvent* _e)
    {
        if (fillMode_ == IconSquare)
        {
            const auto px = default_.actualPixmap();
            const int side = int(px.width() / Utils::scaleBitmapRatio() / std::sqrt(2.5));
            int x = (width() - side) / 2;
            if (iconAlign_ & Qt::AlignLeft)
                x = 0;
            else if (iconAlign_ & Qt::AlignRight)
                x = width() - side;
            int y = (height() - side) / 2;
            if (iconAlign_ & Qt::AlignTop)
                y = 0;
            else if (iconAlign_ & Qt::AlignBottom)
                y = height() - side;
            bgRect_ = QRect(x + iconOffsetX_, y + iconOffsetY_, side, side);
        }
        else
        {
            bgRect_.setSize(size());
        }
        QAbstractButton::resizeEvent(_e);
    }

    void CustomButton::enterEvent(QEvent* _e)
    {
        hovered_ = true;
        Q_EMIT changedHover(true);
        tooltipArmed_ = true;
        update();
        if (pressed_ && Styling::isParameterValid(pressedTextColor_))
            setTextColor(pressedTextColor_);
        else
            applyTextColor(hoveredTextColor_);
        tooltipTimer_.start();
        QAbstractButton::enterEvent(_e);
    }

    void CustomButton::leaveEvent(QEvent* _e)
    {
        hovered_ = false;
        Q_EMIT changedHover(false);
        tooltipArmed_ = false;
        tooltipTimer_.stop();
        update();
        applyTextColor(normalTextColor_);
        QAbstractButton::leaveEvent(_e);
    }

    void CustomButton::mousePressEvent(QMouseEvent* _e)
    {
        pressed_ = true;
        Q_EMIT changedPress(true);
        tooltipArmed_ = false;
        Tooltip::forceShow(false);
        Tooltip::hide();
        update();
        applyTextColor(pressedTextColor_);
        QAbstractButton::mousePressEvent(_e);
    }

    void CustomButton::mouseReleaseEvent(QMouseEvent* _e)
    {
        pressed_ = false;
        Q_EMIT changedPress(false);
        update();
        applyTextColor(normalTextColor_);
        Q_EMIT clickedWithButtons(_e->button());
        QAbstractButton::mouseReleaseEvent(_e);
    }

    void CustomButton::keyPressEvent(QKeyEvent* _e)
    {
        _e->ignore();
        if ((_e->key() == Qt::Key_Enter || _e->key() == Qt::Key_Return) && hasFocus())
        {
            Q_EMIT clicked(false);
            _e->accept();
        }
    }

    void CustomButton::focusInEvent(QFocusEvent* _e)
    {
        if (isVisible())
        {
            focusAnimation_->stop();
            focusAnimation_->setDirection(QAbstractAnimation::Forward);
            focusAnimation_->start();
        }
        Tooltip::forceShow(true);
        tooltipArmed_ = true;
        tooltipTimer_.start();
        QAbstractButton::focusInEvent(_e);
    }

    void CustomButton::focusOutEvent(QFocusEvent* _e)
    {
        if (isVisible())
        {
            focusAnimation_->stop();
            focusAnimation_->setDirection(QAbstractAnimation::Backward);
            focusAnimation_->start();
        }
        Tooltip::forceShow(false);
        tooltipArmed_ = false;
        tooltipTimer_.stop();
        Tooltip::hide();
        QAbstractButton::focusOutEvent(_e);
    }

    void CustomButton::showTooltipNow()
    {
        if (!(hovered_ || hasFocus()) || !tooltipArmed_ || tooltipText_.isEmpty())
            return;
        Tooltip::TooltipParams params;
        params.text = Data::FString(tooltipText_);
        params.objectRect = QRect(mapToGlobal(rect().topLeft()), size());
        params.direction = Tooltip::ArrowDirection(tooltipPlacement_);
        Tooltip::show(params);
    }

    RoundButton::RoundButton(QWidget* _parent, int _radius)
        : ClickableWidget(_parent), radius_(_radius == 0 ? Utils::scaleValue(18) : _radius)
    {
        connect(this, &ClickableWidget::hoverChanged, this, qOverload<>(&RoundButton::update));
        connect(this, &ClickableWidget::pressChanged, this, qOverload<>(&RoundButton::update));
    }

    void RoundButton::setColors(const Styling::ThemeColorKey& _normal, const Styling::ThemeColorKey& _hovered,
                                const Styling::ThemeColorKey& _pressed)
    {
        bgNormal_ = Styling::ColorContainer(_normal);
        bgHovered_ = Styling::ColorContainer(_hovered);
        bgPressed_ = Styling::ColorContainer(_pressed);
        update();
    }

    void RoundButton::setText(const QString& _text, int _size)
    {
        if (_text.isEmpty())
        {
            label_.reset();
        }
        else
        {
            label_ = TextRendering::createTextUnit(_text, {}, TextRendering::LinkDetection::LINKS_OFF,
                                                   TextRendering::LineFeedHandling::BREAKS_TO_SPACES);
            TextRendering::TextUnitParams params;
            params.font_ = Fonts::appFontScaled(_size);
            params.monospaceFont_ = params.font_;
            params.color_ = textColor_;
            label_->init(params);
            label_->getHeight(label_->desiredWidth());
        }
        update();
    }

    void RoundButton::setTextColor(const Styling::ThemeColorKey& _color)
    {
        textColor_ = _color;
        if (label_)
            label_->setColor(_color);
        update();
    }

    void RoundButton::setIcon(const QString& _svgPath, int _size)
    {
        const QSize size = _size == 0 ? QSize(32, 32) : QSize(_size, _size);
        icon_ = Utils::StyledPixmap::scaled(_svgPath, size, textColor_);
        update();
    }

    void RoundButton::setIcon(const Utils::StyledPixmap& _icon)
    {
        icon_ = _icon;
        update();
    }

    void RoundButton::setForceHover(bool _force)
    {
        forceHover_ = _force;
        update();
    }

    QSize RoundButton::textSize() const
    {
        return label_ ? label_->cachedSize() : QSize();
    }

    int RoundButton::textDesiredWidth() const
    {
        return label_ ? label_->desiredWidth() + 2 * Utils::scaleValue(8) : 0;
    }

    void RoundButton::paintEvent(QPaintEvent*)
    {
        QPainter p(this);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);

        QColor bg;
        if (forceHover_)
            bg = bgHovered_.actualColor();
        else if (isPressed() && bgPressed_.isValid())
            bg = bgPressed_.actualColor();
        else if (isHovered() && bgHovered_.isValid())
            bg = bgHovered_.actualColor();
        else
            bg = bgNormal_.actualColor();

        if (bg.isValid() && !rect().isEmpty())
        {
            p.save();
            const int inset = Utils::scaleValue(8);
            QPainterPath path;
            path.addRoundedRect(rect().adjusted(0, inset, 0, -inset), radius_, radius_);
            Utils::drawBubbleShadow(p, path, radius_);
            p.setPen(Qt::NoPen);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillPath(path, bg);
            p.restore();
        }

        const auto px = icon_.actualPixmap();
        const int pw = px.isNull() ? 0 : px.width() / Utils::scaleBitmapRatio();
        const int tw = label_ ? label_->desiredWidth() : 0;
        const int b = (pw && tw) ? pw + Utils::scaleValue(4) + tw : pw + tw;
        if (!px.isNull())
            p.drawPixmap((width() - b) / 2, (height() - px.height() / Utils::scaleBitmapRatio()) / 2, px);
        if (label_)
        {
            label_->setOffsets((width() - b) / 2 + b - tw, height() / 2);
            label_->draw(p, TextRendering::ANCHOR_MIDDLE);
        }
    }

    void RoundButton::resizeEvent(QResizeEvent* _e)
    {
        update();
        ClickableWidget::resizeEvent(_e);
    }
} // namespace Ui
