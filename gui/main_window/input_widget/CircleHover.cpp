#include "gui/main_window/input_widget/CircleHover.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QVariantAnimation>

#include "gui/controls/tooltip/Tooltip.h"
#include "gui/utils/media_utils.h"
#include "gui/utils/utils.h"

namespace Ui
{
    CircleHover::CircleHover() : QWidget(nullptr), anim_(new QVariantAnimation(this))
    {
        setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        const int side = int(maxDiameter() * 1.1);
        setFixedSize(side, side);

        anim_->setStartValue(0.0);
        anim_->setEndValue(1.0);
        anim_->setDuration(200);
        anim_->setEasingCurve(QEasingCurve::InOutSine);
        connect(anim_, &QVariantAnimation::valueChanged, this,
                [this]()
                {
                    raise();
                    update();
                });
    }

    CircleHover::~CircleHover() = default;

    int CircleHover::minDiameter()
    {
        return Utils::scaleValue(36);
    }

    int CircleHover::maxDiameter()
    {
        return Utils::scaleValue(92);
    }

    int CircleHover::diameterAt(double _value)
    {
        return int(minDiameter() + (maxDiameter() - minDiameter()) * _value);
    }

    void CircleHover::setWidget(QPointer<QWidget> _widget)
    {
        widget_ = std::move(_widget);
    }

    void CircleHover::setColor(const QColor& _color)
    {
        if (color_ == _color)
            return;
        color_ = _color;
        update();
    }

    void CircleHover::moveToWidgetCenter()
    {
        const QPoint center = widget_->mapToGlobal(widget_->rect().center());
        move(center - QPoint(width() / 2, height() / 2));
    }

    void CircleHover::showAnimated()
    {
        if (!widget_)
            return;
        anim_->stop();
        anim_->setDirection(QAbstractAnimation::Forward);
        anim_->start();
        moveToWidgetCenter();
        raise();
        show();
    }

    void CircleHover::hideAnimated()
    {
        if (!widget_ || !isVisible())
        {
            hide();
            return;
        }
        moveToWidgetCenter();
        anim_->stop();
        anim_->setDirection(QAbstractAnimation::Backward);
        anim_->start();
    }

    void CircleHover::hideForce()
    {
        anim_->stop();
        hide();
    }

    void CircleHover::paintEvent(QPaintEvent*)
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(rect(), Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const double value = anim_->currentValue().toDouble();
        p.setOpacity(value);
        p.translate(rect().center());
        p.setPen(Qt::NoPen);
        p.setBrush(color_);
        const int d = diameterAt(value);
        const int corner = int(d * -0.5);
        p.drawEllipse(QRect(corner, corner, d, d));
    }

    ButtonWithCircleHover::ButtonWithCircleHover(QWidget* _parent, const QString& _svgPath, const QSize& _size,
                                                 const Styling::ColorParameter& _defaultColor)
        : CustomButton(_parent, _svgPath, _size, _defaultColor)
    {
        tooltipTimer_.setSingleShot(true);
        tooltipTimer_.setInterval(400);
        connect(&tooltipTimer_, &QTimer::timeout, this,
                [this]()
                {
                    if (circleShown_)
                        showCustomTooltip();
                });
    }

    ButtonWithCircleHover::~ButtonWithCircleHover() = default;

    void ButtonWithCircleHover::setCircleHover(std::unique_ptr<CircleHover> _circle)
    {
        if (_circle)
            _circle->setWidget(QPointer<QWidget>(this));
        circle_ = std::move(_circle);
    }

    void ButtonWithCircleHover::showCircleHover(bool _show)
    {
        if (!circle_)
            return;
        if (!enabled_)
        {
            circleShown_ = false;
            Tooltip::forceShow(false);
            Tooltip::hide();
            circle_->hideForce();
            return;
        }
        circleShown_ = _show;
        if (_show)
        {
            tooltipTimer_.start();
            circle_->showAnimated();
        }
        else
        {
            tooltipTimer_.stop();
            circle_->hideAnimated();
        }
    }

    void ButtonWithCircleHover::enableCircleHover(bool _enabled)
    {
        if (enabled_ == _enabled)
            return;
        enabled_ = _enabled;
        showCircleHover(isCursorOver() && !hoverSuppressed_);
        // while enabled the circle shows the keyboard focus
        if (enabled_)
            setFocusColor(QColor(Qt::transparent));
        else
            setFocusColor(Utils::getPrimaryFocusColorKey());
    }

    void ButtonWithCircleHover::setHoverSuppressed(bool _suppressed)
    {
        if (hoverSuppressed_ == _suppressed)
            return;
        hoverSuppressed_ = _suppressed;
        update();
    }

    void ButtonWithCircleHover::updateCursorOver()
    {
        setCursorOver(isCursorOver());
    }

    void ButtonWithCircleHover::setCursorOver(bool _over)
    {
        if (cursorOver_ == _over)
            return;
        cursorOver_ = _over;
        showCircleHover(_over && !hoverSuppressed_);
    }

    bool ButtonWithCircleHover::isCursorOver() const
    {
        QRect area = rect();
        if (enabled_)
            area = area.marginsAdded(hoverMargins_);
        return area.contains(mapFromGlobal(QCursor::pos()));
    }

    void ButtonWithCircleHover::showCustomTooltip()
    {
        const QString& text = customToolTip();
        if (text.isEmpty())
            return;
        Tooltip::forceShow(true);
        Tooltip::TooltipParams params;
        params.text = Data::FString(text);
        params.objectRect = QRect(mapToGlobal(rect().topLeft()), size());
        params.maxSize = QSize(0, 0);
        params.direction = Tooltip::ArrowDirection::Up;
        params.position = Tooltip::ArrowPointPos::Top;
        Tooltip::show(params);
        Tooltip::forceShow(true);
    }

    void ButtonWithCircleHover::focusInEvent(QFocusEvent* _e)
    {
        CustomButton::focusInEvent(_e);
        if (enabled_ && QApplication::mouseButtons() == Qt::NoButton && circle_)
        {
            circleShown_ = true;
            tooltipTimer_.start();
            circle_->showAnimated();
        }
    }

    void ButtonWithCircleHover::focusOutEvent(QFocusEvent* _e)
    {
        CustomButton::focusOutEvent(_e);
        if (enabled_ && QApplication::mouseButtons() == Qt::NoButton && circle_)
        {
            circleShown_ = false;
            tooltipTimer_.stop();
            circle_->hideAnimated();
        }
    }

    void ButtonWithCircleHover::keyPressEvent(QKeyEvent* _e)
    {
        if (!enabled_)
        {
            CustomButton::keyPressEvent(_e);
            return;
        }
        _e->accept();
    }

    void ButtonWithCircleHover::keyReleaseEvent(QKeyEvent* _e)
    {
        if (!enabled_)
        {
            CustomButton::keyReleaseEvent(_e);
            return;
        }
        if ((_e->key() == Qt::Key_Return || _e->key() == Qt::Key_Enter) && hasFocus())
        {
            _e->accept();
            Q_EMIT clicked(false);
            return;
        }
        _e->ignore();
    }
} // namespace Ui
