// The main window's view of the user: present or not, the system asleep, the passcode page.
#include "gui/main_window/MainWindow.h"

#include <QDateTime>
#include <QShortcut>
#include <QStackedWidget>

#include "common.shared/config/config.h"
#include "common.shared/utils/testing.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/LocalPIN.h"
#include "gui/main_window/passcode/LocalPINWidget.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/UserActivity.h"
#include "gui/utils/gui_coll_helper.h"
#include "gui/utils/utils.h"
#include "platform/logind_watcher.h"

namespace Ui
{
    namespace main_window_activity_detail
    {
        // the user counts as away from this much idle time on
        constexpr int64_t idleLimitMs = 30000;
        constexpr int activityCheckMs = 1000;
        constexpr int inactivityDelayMs = 60000;
        constexpr int activeStatsEvent = 50014;

        // program-wide: the first report after start runs the change actions
        bool firstReport = true;

        std::function<bool()>& callActiveCheck()
        {
            static std::function<bool()> check;
            return check;
        }

        bool callIsActive()
        {
            return callActiveCheck() && callActiveCheck()();
        }

        void postVoipStopWhenConfigured()
        {
            if (!config::get().is_on(config::features::abort_call_on_lock))
                return;
            auto dispatcher = getDispatcher();
            if (!dispatcher)
                return;
            gui_coll_helper c(dispatcher->createCollection(), true);
            c.set_value_as_string("type", "voip_call_stop");
            dispatcher->postMessageToCore("voip_call", c.get());
        }
    } // namespace main_window_activity_detail

    using namespace main_window_activity_detail;

    void MainWindow::setCallActiveCheckForTests(std::function<bool()> _check)
    {
        callActiveCheck() = std::move(_check);
    }

    void MainWindow::resetFirstActivityReportForTests()
    {
        firstReport = true;
    }

    void MainWindow::initUserActivity()
    {
        userActivityTimer_ = new QTimer(this);
        userActivityTimer_->setInterval(activityCheckMs);
        connect(userActivityTimer_, &QTimer::timeout, this, &MainWindow::userActivityTimer);
        userActivityTimer_->start();

        inactivityTimer_ = new QTimer(this);
        inactivityTimer_->setSingleShot(true);
        inactivityTimer_->setInterval(inactivityDelayMs);
        connect(inactivityTimer_, &QTimer::timeout, this, [] { Q_EMIT Utils::InterConnector::instance().updateWhenUserInactive(); });

        logind_ = new platform::logind_watcher(this);
        connect(logind_, &platform::logind_watcher::prepare_for_sleep, this,
                [this](bool _start)
                {
                    if (_start)
                        gotoSleep();
                    else
                        gotoWakeup();
                });
        connect(logind_, &platform::logind_watcher::session_locked, this,
                [this]
                {
                    gotoSleep();
                    if (LocalPIN::instance()->autoLockEnabled())
                        LocalPIN::instance()->lock();
                });
        connect(logind_, &platform::logind_watcher::session_unlocked, this, &MainWindow::gotoWakeup);

#ifdef PALVEX_TESTS
        // end-to-end runs set a passcode before the settings page exists
        auto createPasscode = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_P), this);
        connect(createPasscode, &QShortcut::activated, this,
                [this]
                {
                    if (!isAppsPageCurrent() || LocalPIN::instance()->locked())
                        return;
                    auto screen = new LocalPINWidget(LocalPINWidget::Create, nullptr);
                    Testing::markForAutomation(screen, QStringLiteral("AS LocalPin create"));
                    GeneralDialog::Options options;
                    options.preferredWidth_ = Utils::scaleValue(360);
                    GeneralDialog dialog(screen, this, options);
                    qInfo().noquote() << QStringLiteral("main window dialog: AS LocalPin create");
                    dialog.execute();
                });
#endif
    }

    void MainWindow::userActivityTimer()
    {
        updateUserActivity();
    }

    void MainWindow::setWindowActive(bool _active)
    {
        windowActive_ = _active;
        updateUserActivity();
    }

    void MainWindow::updateUserActivity()
    {
        userActiveWithoutCalls_ = windowActive_ && !sleeping_ && UserActivity::idleTime() < idleLimitMs && !LocalPIN::instance()->locked();
        const bool active = userActiveWithoutCalls_ || callIsActive();
        const bool changed = active != userActive_ || firstReport;
        firstReport = false;
        userActive_ = active;

        if (auto dispatcher = getDispatcher())
        {
            gui_coll_helper c(dispatcher->createCollection(), true);
            c.set_value_as_bool("active", active);
            if (active)
                c.set_value_as_int64("time", QDateTime::currentSecsSinceEpoch());
            dispatcher->postMessageToCore("ui_activity_state", c.get());
        }
        if (!changed)
            return;
        if (active)
        {
            if (auto dispatcher = getDispatcher())
                dispatcher->sendStatsEvent(activeStatsEvent, {});
            inactivityTimer_->stop();
            readOnActivationPending_ = false;
        }
        else
        {
            inactivityTimer_->start();
        }
    }

    void MainWindow::gotoSleep()
    {
        if (sleeping_)
            return;
        sleeping_ = true;
        Q_EMIT sleep();
        postVoipStopWhenConfigured();
    }

    void MainWindow::gotoWakeup()
    {
        sleeping_ = false;
        Q_EMIT wakeUp();
    }

    void MainWindow::prepareVoipForSystemIdle()
    {
        postVoipStopWhenConfigured();
    }

    void MainWindow::showLockPage()
    {
        if (!appsPage_)
            createAppsPage();
        if (!lockPage_)
        {
            // the page takes the stack's size, below the title bar
            lockPage_ = new LocalPINWidget(LocalPINWidget::Unlock, stack_);
            Testing::markForAutomation(lockPage_, QStringLiteral("AS LocalPin"));
            stack_->addWidget(lockPage_);
        }
        setCurrentPage(lockPage_, true);
        updateWindowTitle();
        Q_EMIT Utils::InterConnector::instance().applicationLocked();
    }

    LocalPINWidget* MainWindow::lockPage() const
    {
        return lockPage_;
    }

    void MainWindow::removeLockPageUnless(QWidget* _page)
    {
        if (!lockPage_ || lockPage_ == _page)
            return;
        stack_->removeWidget(lockPage_);
        lockPage_->deleteLater();
        lockPage_ = nullptr;
    }
} // namespace Ui
