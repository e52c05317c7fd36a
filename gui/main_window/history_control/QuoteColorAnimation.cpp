#include "gui/main_window/history_control/QuoteColorAnimation.h"

#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QWidget>

#include "gui/styles/ThemeParameters.h"

QuoteColorAnimation::Steps& QuoteColorAnimation::steps()
{
    static Steps durations;
    return durations;
}

QuoteColorAnimation::QuoteColorAnimation(QObject* _parent) : QObject(_parent) {}

void QuoteColorAnimation::setAimId(const QString& _aimId)
{
    aimId_ = _aimId;
}

void QuoteColorAnimation::setSemiTransparent()
{
    maxAlpha_ = 105;
}

void QuoteColorAnimation::deactivate()
{
    enabled_ = false;
}

void QuoteColorAnimation::setQuoteColor(const QColor& _color)
{
    quoteColor_ = _color;
    repaintParent();
}

void QuoteColorAnimation::repaintParent()
{
    if (auto widget = qobject_cast<QWidget*>(parent()))
        widget->update();
}

QColor QuoteColorAnimation::primaryWithAlpha(int _alpha) const
{
    // read at each step, so a theme switch during the flash is followed
    QColor color = Styling::getParameters(aimId_).getColor(Styling::StyleVariable::PRIMARY);
    color.setAlpha(_alpha);
    return color;
}

// The animations have no parent and delete themselves; the next step is connected with this
// object as context, so destroying it ends the chain.
void QuoteColorAnimation::startQuoteAnimation()
{
    if (!enabled_ || running_)
        return;
    running_ = true;
    auto delay = new QPauseAnimation(steps().delay);
    connect(delay, &QAbstractAnimation::finished, this, &QuoteColorAnimation::fadeIn);
    delay->start(QAbstractAnimation::DeleteWhenStopped);
}

void QuoteColorAnimation::fadeIn()
{
    auto animation = new QPropertyAnimation(this, QByteArrayLiteral("quoteColor"));
    animation->setDuration(steps().fadeIn);
    animation->setStartValue(primaryWithAlpha(0));
    animation->setEndValue(primaryWithAlpha(maxAlpha_));
    connect(animation, &QAbstractAnimation::finished, this, &QuoteColorAnimation::hold);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void QuoteColorAnimation::hold()
{
    auto pause = new QPauseAnimation(steps().hold);
    connect(pause, &QAbstractAnimation::finished, this, &QuoteColorAnimation::fadeOut);
    pause->start(QAbstractAnimation::DeleteWhenStopped);
}

void QuoteColorAnimation::fadeOut()
{
    auto animation = new QPropertyAnimation(this, QByteArrayLiteral("quoteColor"));
    animation->setDuration(steps().fadeOut);
    animation->setStartValue(primaryWithAlpha(maxAlpha_));
    animation->setEndValue(primaryWithAlpha(0));
    connect(animation, &QAbstractAnimation::finished, this, &QuoteColorAnimation::finish);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void QuoteColorAnimation::finish()
{
    running_ = false;
    quoteColor_ = QColor();
    repaintParent();
}
