#include <QDateTime>
#include <QSignalSpy>

#include "common.shared/config/config.h"
#include "gui/main_window/passcode/tests/passcode_fixture.h"
#include "gui/utils/InterConnector.h"

using namespace passcode_testing;

namespace user_activity_tests
{
    class UserActivityTest : public PasscodeTest
    {
    protected:
        struct Report
        {
            bool active = false;
            bool hasTime = false;
            qint64 time = 0;
        };

        std::vector<Report> reports() const
        {
            std::vector<Report> out;
            for (const auto& m : sent("ui_activity_state"))
            {
                const auto& c = m.collection;
                out.push_back({c.value(QStringLiteral("active")).toBool(), c.contains(QStringLiteral("time")),
                               qint64(c.value(QStringLiteral("time")).toObject().value(QStringLiteral("$i64")).toDouble())});
            }
            return out;
        }

        void abortCallOnLock(bool _on)
        {
            auto o = std::make_shared<config::external_configuration>();
            o->feature_overrides.emplace_back(config::features::abort_call_on_lock, _on);
            config::set_external_configuration(o, false);
        }
    };
} // namespace user_activity_tests

using namespace user_activity_tests;

TEST_F(UserActivityTest, whoCountsAsActive)
{
    const struct
    {
        const char* what;
        int64_t idle;
        bool windowActive;
        bool locked;
        bool sleeping;
        bool call;
        bool active;
    } cases[] = {
        {"idle 29999 ms", 29999, true, false, false, false, true},
        {"idle 30000 ms", 30000, true, false, false, false, false},
        {"window in the background", 0, false, false, false, false, false},
        {"passcode lock", 0, true, true, false, false, false},
        {"asleep", 0, true, false, true, false, false},
        {"call, all else away", 90000, false, true, true, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto& w = window();
        idleMs_ = c.idle;
        Ui::LocalPIN::instance()->setLocked(c.locked);
        if (c.sleeping)
            w.gotoSleep();
        const bool call = c.call;
        Ui::MainWindow::setCallActiveCheckForTests([call] { return call; });
        w.setWindowActive(c.windowActive);
        EXPECT_EQ(w.isUserActive(), c.active);
        EXPECT_EQ(w.isUserActiveWithoutCalls(), c.active && !c.call);
        Ui::LocalPIN::instance()->setLocked(false);
        Ui::MainWindow::setCallActiveCheckForTests({});
    }
}

TEST_F(UserActivityTest, reportsEverySecondAndActsOnChanges)
{
    auto& w = window();
    QSignalSpy inactive(&Utils::InterConnector::instance(), &Utils::InterConnector::updateWhenUserInactive);
    core_->clear_received();

    // the first report runs the change actions even without a change
    idleMs_ = 60000;
    w.userActivityTimer();
    flush();
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_FALSE(reports()[0].active);
    EXPECT_FALSE(reports()[0].hasTime);
    auto timer = w.inactivityTimer();
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 60000);
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(inactive.count(), 1);

    // no change: the same report again, nothing else
    w.userActivityTimer();
    flush();
    EXPECT_EQ(reports().size(), 2u);
    EXPECT_TRUE(stats(50014).empty());

    idleMs_ = 0;
    const auto before = QDateTime::currentSecsSinceEpoch();
    w.setWindowActive(true);
    w.userActivityTimer();
    flush();
    const auto after = QDateTime::currentSecsSinceEpoch();
    const auto all = reports();
    ASSERT_EQ(all.size(), 4u);
    for (size_t i : {2u, 3u})
    {
        EXPECT_TRUE(all[i].active);
        EXPECT_TRUE(all[i].hasTime);
        EXPECT_GE(all[i].time, before);
        EXPECT_LE(all[i].time, after);
    }
    EXPECT_EQ(stats(50014).size(), 1u);
    EXPECT_TRUE(props(stats(50014)[0]).isEmpty());
    EXPECT_FALSE(timer->isActive());

    // minimising counts as leaving
    w.minimize();
    flush();
    EXPECT_FALSE(w.isUserActive());
    EXPECT_TRUE(timer->isActive());
}

TEST_F(UserActivityTest, sleepIsReportedOnceAndStopsCalls)
{
    for (bool abort : {false, true})
    {
        SCOPED_TRACE(abort);
        abortCallOnLock(abort);
        auto& w = window();
        core_->clear_received();
        QSignalSpy sleep(&w, &Ui::MainWindow::sleep);
        QSignalSpy wake(&w, &Ui::MainWindow::wakeUp);
        w.gotoSleep();
        w.gotoSleep();
        flush();
        EXPECT_EQ(sleep.count(), 1);
        EXPECT_TRUE(w.isSleeping());
        const auto stops = sent("voip_call");
        ASSERT_EQ(stops.size(), abort ? 1u : 0u);
        if (abort)
        {
            EXPECT_EQ(stops[0].collection.value(QStringLiteral("type")).toString(), QStringLiteral("voip_call_stop"));
        }
        w.gotoWakeup();
        EXPECT_EQ(wake.count(), 1);
        EXPECT_FALSE(w.isSleeping());
        w.prepareVoipForSystemIdle();
        flush();
        EXPECT_EQ(sent("voip_call").size(), abort ? 2u : 0u);
    }
}
