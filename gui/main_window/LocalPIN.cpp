#include "gui/main_window/LocalPIN.h"

#include <QTimer>

#include "gui/gui_settings.h"

namespace Ui
{
    LocalPIN::LocalPIN() : timer_(new QTimer(this))
    {
        timer_->setSingleShot(true);
        connect(timer_, &QTimer::timeout, this, &LocalPIN::lockTimeout);
    }

    LocalPIN* LocalPIN::instance()
    {
        static LocalPIN lock;
        return &lock;
    }

    void LocalPIN::setEnabled(bool _enabled)
    {
        enabled_ = _enabled;
        const int timeout = getGuiSettings()->getIntValue("local_pin_timeout", 0);
        if (timeout > 0 && _enabled)
        {
            timer_->setInterval(timeout * 60 * 1000);
            timer_->start();
        }
        else
        {
            timer_->stop();
        }
        getGuiSettings()->setIntValue(QStringLiteral("local_pin_timeout"), timeout);
    }

    bool LocalPIN::isTimerActive() const
    {
        return timer_->isActive();
    }
} // namespace Ui
