#include "gui/main_window/login/RotatingSpinner.h"

#include <QPainter>
#include <QVariantAnimation>

#include "gui/styles/ThemeParameters.h"
#include "gui/utils/utils.h"

namespace Ui
{
    RotatingSpinner::RotatingSpinner(QWidget* _parent) : QWidget(_parent), animation_(new QVariantAnimation(this))
    {
        setAttribute(Qt::WA_TranslucentBackground);
        animation_->setStartValue(0.0);
        animation_->setEndValue(360.0);
        animation_->setDuration(800);
        animation_->setLoopCount(-1);
        connect(animation_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    }

    void RotatingSpinner::startAnimation(const QColor& _arc, const QColor& _track)
    {
        arc_ = _arc.isValid() ? _arc : Styling::getColor(Styling::StyleVariable::PRIMARY);
        track_ = _track.isValid() ? _track : QColor(Qt::transparent);
        animation_->start();
    }

    void RotatingSpinner::stopAnimation()
    {
        animation_->stop();
        update();
    }

    bool RotatingSpinner::isRunning() const
    {
        return animation_->state() == QAbstractAnimation::Running;
    }

    void RotatingSpinner::paintEvent(QPaintEvent*)
    {
        if (!isRunning())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int pen = Utils::scaleValue(2);
        const QRectF r = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
        painter.setPen(QPen(track_, pen));
        painter.drawEllipse(r);
        painter.setPen(QPen(arc_, pen, Qt::SolidLine, Qt::RoundCap));
        const int start = int(-animation_->currentValue().toDouble() * 16);
        painter.drawArc(r, start, 270 * 16);
    }
} // namespace Ui
