#include "gui/controls/ClickableWidget.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVariantAnimation>

#include "gui/controls/tooltip/Tooltip.h"

namespace Ui
{
    ClickableWidget::ClickableWidget(QWidget* _parent) : QWidget(_parent), animation_(new QVariantAnimation(this))
    {
        qRegisterMetaType<Ui::ClickType>("Ui::ClickType");
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);

        tooltipTimer_.setSingleShot(true);
        tooltipTimer_.setInterval(400);
        connect(&tooltipTimer_, &QTimer::timeout, this, &ClickableWidget::onTooltipTimer);

        animation_->setStartValue(0.5);
        animation_->setEndValue(1.0);
        animation_->setDuration(50);
        animation_->setEasingCurve(QEasingCurve::InOutSine);
        connect(animation_, &QVariantAnimation::valueChanged, this, qOverload<>(&ClickableWidget::update));
    }

    void ClickableWidget::setHovered(bool _hovered)
    {
        if (hovered_ == _hovered)
            return;
        hovered_ = _hovered;
        update();
        Q_EMIT hoverChanged(hovered_);
    }

    void ClickableWidget::setPressed(bool _pressed)
    {
        if (pressed_ == _pressed)
            return;
        pressed_ = _pressed;
        Q_EMIT pressChanged(pressed_);
    }

    void ClickableWidget::setFocusColor(const QColor& _color)
    {
        focusColor_ = _color;
        if (hasFocus())
            update();
    }

    bool ClickableWidget::canShowTooltip()
    {
        return tooltipAllowed_ && !getTooltipText().isEmpty();
    }

    void ClickableWidget::showToolTip()
    {
        if (!canShowTooltip())
            return;
        Tooltip::TooltipParams params;
        params.text = Data::FString(getTooltipText());
        params.objectRect = QRect(mapToGlobal(rect().topLeft()), size());
        params.maxSize = QSize(0, 0);
        params.direction = Tooltip::ArrowDirection::Up;
        params.position = Tooltip::ArrowPointPos::Top;
        params.boundingRect = QRect();
        params.mode = Tooltip::TooltipMode::Multiline;
        params.parent = nullptr;
        Tooltip::show(params);
    }

    void ClickableWidget::hideToolTip()
    {
        Tooltip::forceShow(false);
        Tooltip::hide();
    }

    void ClickableWidget::onTooltipTimer()
    {
        if ((hovered_ || hasFocus()) && rect().contains(mapFromGlobal(QCursor::pos())))
            showToolTip();
    }

    void ClickableWidget::emitClicked(ClickType _type)
    {
        if (!isEnabled())
            return;
        Q_EMIT clicked();
        Q_EMIT clickedWithButton(_type);
    }

    QWidget* ClickableWidget::nextFocusWidget() const
    {
        return nextFocusWidget_ ? nextFocusWidget_ : nextInFocusChain();
    }

    void ClickableWidget::animateFocusIn()
    {
        if (!isVisible())
            return;
        animation_->stop();
        animation_->setDirection(QAbstractAnimation::Forward);
        animation_->start();
    }

    void ClickableWidget::animateFocusOut()
    {
        if (!isVisible())
            return;
        animation_->stop();
        animation_->setDirection(QAbstractAnimation::Backward);
        animation_->start();
    }

    bool ClickableWidget::isUnderCursor() const
    {
        return (hovered_ || hasFocus()) && rect().contains(mapFromGlobal(QCursor::pos()));
    }

    bool ClickableWidget::event(QEvent* _e)
    {
        if (_e->type() == QEvent::HoverEnter || _e->type() == QEvent::HoverLeave)
        {
            const bool now = _e->type() == QEvent::HoverEnter;
            if (now != hovered_)
            {
                hovered_ = now;
                update();
                Q_EMIT hoverChanged(hovered_);
            }
        }
        return QWidget::event(_e);
    }

    void ClickableWidget::enterEvent(QEvent* _e)
    {
        tooltipAllowed_ = true;
        if (isEnabled())
            tooltipTimer_.start();
        QWidget::enterEvent(_e);
    }

    void ClickableWidget::leaveEvent(QEvent* _e)
    {
        tooltipAllowed_ = false;
        tooltipTimer_.stop();
        QWidget::leaveEvent(_e);
    }

    void ClickableWidget::mousePressEvent(QMouseEvent* _e)
    {
        _e->ignore();
        if (_e->button() == Qt::LeftButton)
        {
            _e->accept();
            pressed_ = true;
            Q_EMIT pressed();
            Q_EMIT pressChanged(true);
        }
        tooltipAllowed_ = false;
        Tooltip::forceShow(false);
        Tooltip::hide();
        const bool inside = rect().contains(_e->pos());
        if (inside != hovered_)
        {
            hovered_ = inside;
            update();
            Q_EMIT hoverChanged(hovered_);
        }
    }

    void ClickableWidget::mouseReleaseEvent(QMouseEvent* _e)
    {
        _e->ignore();
        if ((hovered_ || underMouse()) && _e->button() == Qt::LeftButton)
        {
            _e->accept();
            if (isEnabled())
            {
                Q_EMIT clicked();
                Q_EMIT clickedWithButton(ClickType::byMouse);
            }
        }
        pressed_ = false;
        Q_EMIT released();
        Q_EMIT pressChanged(false);
    }

    void ClickableWidget::mouseMoveEvent(QMouseEvent* _e)
    {
        _e->ignore();
        Q_EMIT moved();
    }

    void ClickableWidget::keyPressEvent(QKeyEvent* _e)
    {
        _e->ignore();
        if ((_e->key() == Qt::Key_Enter || _e->key() == Qt::Key_Return) && hasFocus())
        {
            if (isEnabled())
            {
                Q_EMIT clicked();
                Q_EMIT clickedWithButton(ClickType::byKeyboard);
            }
            _e->accept();
        }
    }

    void ClickableWidget::focusInEvent(QFocusEvent* _e)
    {
        animateFocusIn();
        Tooltip::forceShow(true);
        tooltipAllowed_ = true;
        tooltipTimer_.start();
        QWidget::focusInEvent(_e);
    }

    void ClickableWidget::focusOutEvent(QFocusEvent* _e)
    {
        animateFocusOut();
        Tooltip::forceShow(false);
        tooltipAllowed_ = false;
        tooltipTimer_.stop();
        Tooltip::forceShow(false);
        Tooltip::hide();
        QWidget::focusOutEvent(_e);
    }

    bool ClickableWidget::focusNextPrevChild(bool _next)
    {
        if (_next && nextFocusWidget_)
        {
            nextFocusWidget_->setFocus(Qt::TabFocusReason);
            return true;
        }
        return QWidget::focusNextPrevChild(_next);
    }

    void ClickableWidget::showEvent(QShowEvent* _e)
    {
        Q_EMIT shown();
        QWidget::showEvent(_e);
    }

    void ClickableWidget::paintEvent(QPaintEvent*)
    {
        if (bgColor_.isValid())
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.fillRect(rect(), bgColor_);
        }
        const bool animating = animation_->state() == QAbstractAnimation::Running;
        if (focusColor_.isValid() && (animating || hasFocus()))
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(focusColor_);
            QRect r = rect();
            if (animating)
            {
                const int side = int(width() * animation_->currentValue().toDouble());
                r = QRect(0, 0, side, side);
                r.moveCenter(rect().center());
            }
            p.drawEllipse(r);
        }
        if (hovered_ && hoverColor_.isValid())
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.fillRect(rect(), hoverColor_);
        }
    }

    ClickableTextWidget::ClickableTextWidget(QWidget* _parent, const QFont& _font, const Styling::ThemeColorKey& _color,
                                             TextRendering::HorizontalAlign _align)
        : ClickableWidget(_parent), text_(TextRendering::createTextUnit(QString(), {}, TextRendering::LinkDetection::LINKS_OFF,
                                                                        TextRendering::LineFeedHandling::BREAKS_TO_SPACES))
    {
        TextRendering::TextUnitParams params;
        params.font_ = _font;
        params.monospaceFont_ = _font;
        params.color_ = _color;
        params.align_ = _align;
        params.maxLinesCount_ = 1;
        text_->init(params);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

    void ClickableTextWidget::setText(const Data::FString& _text)
    {
        text_->setText(_text);
        text_->setOffsets(leftOffset_, height() / 2);
        desiredWidth_ = text_->desiredWidth();
        updateGeometry();
        elideText();
    }

    void ClickableTextWidget::setColor(const Styling::ThemeColorKey& _color)
    {
        text_->setColor(_color);
        update();
    }

    void ClickableTextWidget::setFont(const QFont& _font)
    {
        TextRendering::TextUnitParams params(_font, text_->getColorKey());
        params.align_ = text_->getAlign();
        params.maxLinesCount_ = 1;
        text_->init(params);
        elideText();
    }

    void ClickableTextWidget::setLeftOffset(int _offset)
    {
        if (leftOffset_ == _offset)
            return;
        leftOffset_ = _offset;
        text_->setText(text_->getSourceText());
        text_->setOffsets(leftOffset_, height() / 2);
        desiredWidth_ = text_->desiredWidth();
        updateGeometry();
        elideText();
    }

    void ClickableTextWidget::elideText()
    {
        text_->evaluateDesiredSize();
        text_->elide(width());
        text_->getHeight(width());
        update();
    }

    QSize ClickableTextWidget::sizeHint() const
    {
        return QSize(leftOffset_ + desiredWidth_, height());
    }

    void ClickableTextWidget::resizeEvent(QResizeEvent* _e)
    {
        elideText();
        text_->setOffsets(leftOffset_, height() / 2);
        QWidget::resizeEvent(_e);
    }

    void ClickableTextWidget::paintEvent(QPaintEvent* _e)
    {
        ClickableWidget::paintEvent(_e);
        QPainter p(this);
        text_->draw(p, TextRendering::ANCHOR_MIDDLE);
    }
} // namespace Ui
