#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>

#include "gui/main_window/AppsPage.h"
#include "gui/main_window/passcode/tests/passcode_fixture.h"
#include "gui/utils/DeferredAction.h"
#include "gui/utils/InterConnector.h"

using namespace passcode_testing;

namespace local_pin_tests
{
    using LocalPINTest = PasscodeTest;

    void check()
    {
        QMetaObject::invokeMethod(Ui::LocalPIN::instance(), "onCheckActivityTimeout");
    }
} // namespace local_pin_tests

using namespace local_pin_tests;

TEST_F(LocalPINTest, locksAtTheFirstCheckPastTheIdleMinutes)
{
    auto& w = window();
    auto lock = Ui::LocalPIN::instance();
    Ui::getGuiSettings()->setIntValue(QStringLiteral("local_pin_timeout"), 5);
    lock->setEnabled(true);
    EXPECT_TRUE(lock->isTimerActive());
    EXPECT_EQ(lock->timerInterval(), 5000);

    UserActivity::markActivity();
    clock_ += 300000 * ticksPerMs;
    check();
    EXPECT_FALSE(lock->locked());
    EXPECT_EQ(currentPageName(), QStringLiteral("AS AppsPage"));

    clock_ += 5000 * ticksPerMs;
    check();
    EXPECT_TRUE(lock->locked());
    EXPECT_EQ(currentPageName(), QStringLiteral("AS LocalPin"));
    EXPECT_EQ(lockedStates(), std::vector<bool>{true});
    EXPECT_NE(w.lockPage(), nullptr);
}

TEST_F(LocalPINTest, inactivityNeverLocksWithoutPasscodeOrTimeout)
{
    window();
    auto lock = Ui::LocalPIN::instance();
    clock_ += int64_t(3600000) * ticksPerMs;
    // a passcode but no timeout, then a timeout but no passcode
    lock->setEnabled(true);
    check();
    Ui::getGuiSettings()->setIntValue(QStringLiteral("local_pin_timeout"), 1);
    lock->setEnabled(false);
    check();
    EXPECT_FALSE(lock->locked());
    EXPECT_TRUE(lockedStates().empty());
}

TEST_F(LocalPINTest, lockTwiceShowsAndTellsOnce)
{
    auto& w = window();
    QSignalSpy locked(&Utils::InterConnector::instance(), &Utils::InterConnector::applicationLocked);
    Ui::LocalPIN::instance()->lock();
    Ui::LocalPIN::instance()->lock();
    flush();
    EXPECT_EQ(lockedStates(), std::vector<bool>{true});
    EXPECT_EQ(locked.count(), 1);
    EXPECT_EQ(testing_support::find_by_automation_name(&w, QStringLiteral("AS LocalPin")).size(), 1);
    // page switches wait while locked
    w.showAppsPage();
    w.showLoginPage(false);
    EXPECT_EQ(currentPageName(), QStringLiteral("AS LocalPin"));
}

TEST_F(LocalPINTest, lockWithoutWindowOnlySetsTheFlag)
{
    Ui::LocalPIN::instance()->lock();
    EXPECT_TRUE(Ui::LocalPIN::instance()->locked());
    EXPECT_TRUE(lockedStates().empty());
}

TEST_F(LocalPINTest, timerFollowsEnabledAndTimeout)
{
    auto lock = Ui::LocalPIN::instance();
    auto settings = Ui::getGuiSettings();
    settings->setIntValue(QStringLiteral("local_pin_timeout"), 5);
    lock->setEnabled(true);
    ASSERT_TRUE(lock->isTimerActive());
    lock->setEnabled(false);
    EXPECT_FALSE(lock->isTimerActive());
    EXPECT_EQ(settings->getIntValue("local_pin_timeout", 0), 5);
    EXPECT_FALSE(lock->autoLockEnabled());

    const struct
    {
        bool enabled;
        int minutes;
        bool running;
    } cases[] = {{true, 0, false}, {true, 10, true}, {false, 10, false}, {true, -3, false}};
    for (const auto& c : cases)
    {
        lock->setEnabled(c.enabled);
        lock->setLockTimeout(c.minutes);
        EXPECT_EQ(lock->isTimerActive(), c.running) << c.enabled << " " << c.minutes;
        EXPECT_EQ(lock->lockTimeout(), c.minutes);
        EXPECT_EQ(lock->autoLockEnabled(), c.running);
    }
}

TEST_F(LocalPINTest, unlockRunsOnlyTheLastDeferredAction)
{
    window();
    auto lock = Ui::LocalPIN::instance();
    lock->setEnabled(true);
    lock->lock();
    int first = 0;
    int second = 0;
    QPointer<Ui::DeferredAction> a = new Ui::DeferredAction([&first] { ++first; });
    QPointer<Ui::DeferredAction> b = new Ui::DeferredAction([&second] { ++second; });
    lock->setDeferredAction(a);
    lock->setDeferredAction(b);
    flush();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull());

    lock->setLocked(false);
    lock->unlock();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(currentPageName(), QStringLiteral("AS AppsPage"));
    EXPECT_EQ(window_->lockPage(), nullptr);
    EXPECT_EQ(lockedStates(), (std::vector<bool>{true, false}));

    // gone before the unlock: skipped
    lock->lock();
    QPointer<Ui::DeferredAction> c = new Ui::DeferredAction([&first] { ++first; });
    lock->setDeferredAction(c);
    delete c.data();
    lock->setLocked(false);
    lock->unlock();
    EXPECT_EQ(first, 0);
}

TEST_F(LocalPINTest, needLoginWhileLockedClearsBothFlagsSilently)
{
    window();
    auto lock = Ui::LocalPIN::instance();
    lock->setEnabled(true);
    lock->lock();
    core_->clear_received();
    deliver("need_login", 0, {});
    EXPECT_FALSE(lock->enabled());
    EXPECT_FALSE(lock->locked());
    EXPECT_TRUE(lockedStates().empty());
    EXPECT_EQ(currentPageName(), QStringLiteral("AS LoginPage"));
}

TEST_F(LocalPINTest, lockedLoginsShowTheLockPageOverTheAppsPage)
{
    deliver("core/logins", 0, {{"has_valid_login", true}, {"locked", true}});
    EXPECT_TRUE(Ui::LocalPIN::instance()->enabled());
    auto& w = window(true);
    EXPECT_EQ(currentPageName(), QStringLiteral("AS LocalPin"));
    ASSERT_NE(w.getAppsPage(), nullptr);
    auto stack = qobject_cast<QStackedWidget*>(named(&w, "AS MainWindow stackedWidget"));
    ASSERT_NE(stack, nullptr);
    EXPECT_GE(stack->indexOf(w.getAppsPage()), 0);
    EXPECT_EQ(lockedStates(), std::vector<bool>{true});
}
