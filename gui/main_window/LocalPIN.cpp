#include "gui/main_window/LocalPIN.h"

#include <QTimer>

#include "gui/core_dispatcher.h"
#include "gui/gui_settings.h"
#include "gui/main_window/MainWindow.h"
#include "gui/utils/DeferredAction.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/UserActivity.h"
#include "gui/utils/gui_coll_helper.h"

namespace Ui
{
    namespace local_pin_detail
    {
        constexpr int checkIntervalMs = 5000;
        constexpr char timeoutKey[] = "local_pin_timeout";
    } // namespace local_pin_detail

    LocalPIN::LocalPIN() : timer_(new QTimer(this))
    {
        timer_->setInterval(local_pin_detail::checkIntervalMs);
        connect(timer_, &QTimer::timeout, this, &LocalPIN::onCheckActivityTimeout);
    }

    LocalPIN* LocalPIN::instance()
    {
        // a function-local static: created once, also against concurrent first calls
        static LocalPIN lock;
        return &lock;
    }

    int LocalPIN::lockTimeout() const
    {
        return getGuiSettings()->getIntValue(local_pin_detail::timeoutKey, 0);
    }

    void LocalPIN::setEnabled(bool _enabled)
    {
        enabled_ = _enabled;
        const int timeout = lockTimeout();
        if (timeout > 0 && enabled_)
            timer_->start();
        else
            timer_->stop();
        getGuiSettings()->setIntValue(QString::fromLatin1(local_pin_detail::timeoutKey), timeout);
    }

    void LocalPIN::setLockTimeout(int _minutes)
    {
        if (_minutes > 0 && enabled_)
            timer_->start();
        else
            timer_->stop();
        getGuiSettings()->setIntValue(QString::fromLatin1(local_pin_detail::timeoutKey), _minutes);
    }

    bool LocalPIN::autoLockEnabled() const
    {
        return enabled_ && lockTimeout() > 0;
    }

    void LocalPIN::onCheckActivityTimeout()
    {
        const int64_t minutes = lockTimeout();
        if (minutes <= 0)
            return;
        if (UserActivity::timeSinceActivity() <= minutes * 60000)
            return;
        if (!enabled_)
            return;
        lock();
    }

    void LocalPIN::lock()
    {
        const bool wasLocked = locked_;
        locked_ = true;
        if (wasLocked)
            return;
        auto window = Utils::InterConnector::instance().getMainWindow(false);
        if (!window)
            return;
        window->showLockPage();
        postLockedState(true);
    }

    void LocalPIN::unlock()
    {
        auto window = Utils::InterConnector::instance().getMainWindow(false);
        if (!window)
            return;
        window->showAppsPage();
        if (deferred_)
        {
            deferred_->execute();
            // the action may have been deleted by what it ran
            if (deferred_)
                deferred_->deleteLater();
            deferred_ = nullptr;
        }
        postLockedState(false);
    }

    void LocalPIN::setDeferredAction(DeferredAction* _action)
    {
        if (deferred_ && deferred_ != _action)
            deferred_->deleteLater();
        deferred_ = _action;
    }

    bool LocalPIN::isTimerActive() const
    {
        return timer_->isActive();
    }

    int LocalPIN::timerInterval() const
    {
        return timer_->interval();
    }

    void LocalPIN::postLockedState(bool _locked) const
    {
        auto dispatcher = getDispatcher();
        if (!dispatcher)
            return;
        gui_coll_helper c(dispatcher->createCollection(), true);
        c.set_value_as_bool("locked", _locked);
        dispatcher->postMessageToCore("localpin/state", c.get());
    }
} // namespace Ui
