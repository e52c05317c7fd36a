#include "gui/main_window/ProgressAnimation.h"

#include <QPainter>
#include <QVariantAnimation>

#include "gui/styles/ThemeParameters.h"
#include "gui/utils/utils.h"

namespace Ui
{
    ProgressAnimation::ProgressAnimation(QWidget* _parent)
        : QWidget(_parent), animation_(new QVariantAnimation(this)), penColor_(Styling::StyleVariable::TEXT_PRIMARY),
          penWidth_(Utils::scaleValue(2)), progressWidth_(Utils::scaleValue(20))
    {
        setAttribute(Qt::WA_TranslucentBackground);
        animation_->setStartValue(0.0);
        animation_->setEndValue(360.0);
        animation_->setDuration(800);
        animation_->setLoopCount(-1);
        connect(animation_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    }

    void ProgressAnimation::setPenColor(const Styling::ThemeColorKey& _key)
    {
        penColor_ = _key;
        update();
    }

    void ProgressAnimation::setProgressWidth(int _width)
    {
        progressWidth_ = _width;
        update();
    }

    void ProgressAnimation::start()
    {
        running_ = true;
        if (isVisible() && animation_->state() != QAbstractAnimation::Running)
            animation_->start();
    }

    void ProgressAnimation::stop()
    {
        running_ = false;
        animation_->stop();
        update();
    }

    bool ProgressAnimation::isAnimating() const
    {
        return animation_->state() == QAbstractAnimation::Running;
    }

    void ProgressAnimation::showEvent(QShowEvent* _event)
    {
        QWidget::showEvent(_event);
        if (running_)
            start();
    }

    void ProgressAnimation::hideEvent(QHideEvent* _event)
    {
        // nothing turns out of sight
        animation_->stop();
        QWidget::hideEvent(_event);
    }

    void ProgressAnimation::paintEvent(QPaintEvent*)
    {
        if (!running_)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(Styling::getColor(penColor_));
        pen.setWidth(penWidth_);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        const QRectF square(penWidth_, penWidth_, progressWidth_, progressWidth_);
        const double angle = animation_->currentValue().toDouble();
        // a three-quarter arc, turning clockwise
        p.drawArc(square, int(-angle * 16), 270 * 16);
    }
} // namespace Ui
