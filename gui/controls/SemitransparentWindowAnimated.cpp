#include "gui/controls/SemitransparentWindowAnimated.h"

#include <QPainter>
#include <QPropertyAnimation>

#include "gui/main_window/MainWindow.h"
#include "gui/utils/InterConnector.h"
#include "gui/voip/VideoWindow.h"

namespace semi_window_detail
{
    const char* const countProperty = "SemiwindowsCount";
    const char* const swallowedProperty = "SemiwindowsTouchSwallowed";

    QWidget* hostOf(QWidget* _parent)
    {
        if (_parent)
            return _parent->window();
        return Utils::InterConnector::instance().getMainWindow();
    }
} // namespace semi_window_detail

namespace Ui
{
    using namespace semi_window_detail;

    SemitransparentWindowAnimated::SemitransparentWindowAnimated(QWidget* _parent, int _durationMs, bool _closeOnClickDisabled)
        : QWidget(hostOf(_parent)), animation_(new QPropertyAnimation(this, QByteArrayLiteral("step"), this)),
          closeOnClickDisabled_(_closeOnClickDisabled)
    {
        animation_->setDuration(_durationMs);
        if (parentWidget())
            updateSize();
        connect(animation_, &QPropertyAnimation::finished, this, &SemitransparentWindowAnimated::finished);
    }

    void SemitransparentWindowAnimated::showAnimated()
    {
        paintEnabled_ = true;
        incSemiWindowsCount();
        animation_->stop();
        animation_->setCurrentTime(0);
        setStep(0);
        show();
        animation_->setStartValue(0);
        animation_->setEndValue(100);
        animation_->start();
    }

    void SemitransparentWindowAnimated::hideAnimated()
    {
        animation_->stop();
        animation_->setCurrentTime(0);
        setStep(100);
        animation_->setStartValue(100);
        animation_->setEndValue(0);
        animation_->start();
    }

    void SemitransparentWindowAnimated::hideImmediately()
    {
        hide();
        decSemiWindowsCount();
    }

    void SemitransparentWindowAnimated::finished()
    {
        if (animation_->endValue().toInt() != 0)
            return;
        setStep(0);
        hide();
        decSemiWindowsCount();
    }

    void SemitransparentWindowAnimated::setStep(int _step)
    {
        step_ = _step;
        update();
    }

    void SemitransparentWindowAnimated::updateSize()
    {
        auto parent = parentWidget();
        if (!parent)
            return;
        if (auto video = qobject_cast<VideoWindow*>(parent))
            setGeometry(video->getContentGeometry());
        else if (auto main = qobject_cast<MainWindow*>(parent))
            setGeometry(main->rect().adjusted(0, main->getTitleHeight(), 0, 0));
        else if (parent->isWindow())
            setGeometry(parent->rect());
        else
            setGeometry(parent->geometry());
    }

    int SemitransparentWindowAnimated::semiWindowsCount() const
    {
        auto w = window();
        return w && w != this ? w->property(countProperty).toInt() : 0;
    }

    void SemitransparentWindowAnimated::incSemiWindowsCount()
    {
        auto w = window();
        if (!w || w == this)
            return;
        w->setProperty(countProperty, w->property(countProperty).toInt() + 1);
    }

    void SemitransparentWindowAnimated::decSemiWindowsCount()
    {
        auto w = window();
        if (!w || w == this)
            return;
        const auto old = w->property(countProperty);
        if (!old.isValid())
            return;
        const int now = std::max(old.toInt() - 1, 0);
        if (now <= 1)
            w->setProperty(swallowedProperty, false);
        w->setProperty(countProperty, now);
    }

    void SemitransparentWindowAnimated::setSemiWindowsTouchSwallowed(bool _swallowed)
    {
        auto w = window();
        if (w && w != this)
            w->setProperty(swallowedProperty, _swallowed);
    }

    bool SemitransparentWindowAnimated::isSemiWindowsTouchSwallowed() const
    {
        auto w = window();
        return w && w != this && w->property(swallowedProperty).toBool();
    }

    void SemitransparentWindowAnimated::mousePressEvent(QMouseEvent* _e)
    {
        QWidget::mousePressEvent(_e);
        if (closeOnClickDisabled_ || isSemiWindowsTouchSwallowed())
            return;
        setSemiWindowsTouchSwallowed(true);
        Q_EMIT Utils::InterConnector::instance().closeAnySemitransparentWindow(closeInfo_.value_or(Utils::CloseWindowInfo()));
    }

    void SemitransparentWindowAnimated::paintEvent(QPaintEvent*)
    {
        if (!paintEnabled_)
            return;
        QPainter p(this);
        QColor c(Qt::black);
        c.setAlphaF(step_ / 100.0 * 0.52);
        p.fillRect(rect(), c);
    }

    void SemitransparentWindowAnimated::hideEvent(QHideEvent* _e)
    {
        decSemiWindowsCount();
        QWidget::hideEvent(_e);
    }
} // namespace Ui
