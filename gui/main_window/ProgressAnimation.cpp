#include "gui/main_window/ProgressAnimation.h"

#include <cmath>

#include <QPainter>
#include <QVariantAnimation>

#include "gui/utils/utils.h"

namespace Ui
{
    ProgressAnimation::ProgressAnimation(QWidget* _parent)
        : QWidget(_parent), animation_(new QVariantAnimation(this)),
          penColor_(Styling::ThemeColorKey(Styling::StyleVariable::BASE_SECONDARY)), progressWidth_(Utils::scaleValue(20))
    {
        animation_->setStartValue(0.0);
        animation_->setEndValue(360.0);
        animation_->setDuration(800);
        animation_->setLoopCount(-1);
        connect(animation_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));

        pen_.setWidth(Utils::scaleValue(2));
        pen_.setStyle(Qt::SolidLine);
        pen_.setCapStyle(Qt::SquareCap);
        pen_.setJoinStyle(Qt::BevelJoin);
        pen_.setColor(penColor_.actualColor());
    }

    void ProgressAnimation::start()
    {
        started_ = true;
        if (isVisible() && !isRunning())
            animation_->start();
    }

    void ProgressAnimation::stop()
    {
        started_ = false;
        if (isVisible())
        {
            animation_->stop();
            update();
        }
    }

    bool ProgressAnimation::isRunning() const
    {
        return animation_->state() == QAbstractAnimation::Running;
    }

    void ProgressAnimation::setProgressWidth(double _width)
    {
        progressWidth_ = _width;
    }

    void ProgressAnimation::setProgressPenWidth(double _width)
    {
        pen_.setWidthF(_width);
    }

    void ProgressAnimation::setPenColor(const Styling::ThemeColorKey& _key)
    {
        penColor_ = Styling::ColorContainer(_key);
        pen_.setColor(penColor_.actualColor());
    }

    void ProgressAnimation::adjustSizeToProgress()
    {
        const int side = int(2 * int(pen_.widthF()) + progressWidth_);
        setFixedSize(side, side);
    }

    void ProgressAnimation::paintEvent(QPaintEvent*)
    {
        if (!isRunning())
            return;
        if (penColor_.isOutdated())
            pen_.setColor(penColor_.actualColor());

        const double w = pen_.widthF();
        const double d = progressWidth_;
        QRectF arc(w / 2, w / 2, d - w, d - w);
        arc.moveCenter(QRectF(rect()).center());

        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen_);
        const int start = -int(std::floor(animation_->currentValue().toDouble() * 16 + 0.5));
        // a clockwise arc of about 252 degrees, in sixteenths of a degree
        p.drawArc(arc, start, -4031);
    }

    void ProgressAnimation::showEvent(QShowEvent* _event)
    {
        if (started_ && !isRunning())
            animation_->start();
        QWidget::showEvent(_event);
    }

    void ProgressAnimation::hideEvent(QHideEvent* _event)
    {
        animation_->stop();
        QWidget::hideEvent(_event);
    }
} // namespace Ui
