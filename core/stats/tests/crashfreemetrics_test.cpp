#include <gtest/gtest.h>

#include <vector>

#include "core/stats/crashfreemetrics.h"
#include "tests/support/log_capture.h"

namespace
{
    struct recorder
    {
        std::vector<CrashfreeEvent> events;
        int idle_ms = 0;
    };

    using E = CrashfreeEvent;
} // namespace

TEST(CrashfreeMetrics, SessionsStartAtCreationAfterTheLockAndAfterIdleTime)
{
    recorder r;
    CrashfreeMetrics m([&r](CrashfreeEvent _e) { r.events.push_back(_e); }, [&r] { return r.idle_ms; });
    EXPECT_EQ(r.events, (std::vector<E>{E::UserStarted, E::SessionStarted}));
    r.events.clear();

    m.updateUiActivityState(true);
    EXPECT_TRUE(r.events.empty()) << "active without an idle clock";

    r.idle_ms = 0;
    m.updateUiActivityState(false);
    m.updateUiActivityState(true);
    EXPECT_EQ(r.events, (std::vector<E>{E::SessionStarted}));

    r.events.clear();
    r.idle_ms = 3'600'000;
    m.updateUiActivityState(false);
    m.updateUiActivityState(true);
    EXPECT_TRUE(r.events.empty()) << "not idle long enough";

    m.updateLockState(true);
    m.updateLockState(true);
    r.idle_ms = 0;
    m.updateUiActivityState(false);
    m.updateUiActivityState(true);
    EXPECT_TRUE(r.events.empty()) << "activity is ignored while locked";
    m.updateLockState(false);
    EXPECT_EQ(r.events, (std::vector<E>{E::SessionStarted}));
}

TEST(CrashfreeMetrics, EmptyFunctionsAreLogged)
{
    testing_support::log_capture log;
    CrashfreeMetrics m({}, {});
    EXPECT_EQ(log.count("func is nullptr"), 2);
    m.updateUiActivityState(false);
    m.updateUiActivityState(true);
    EXPECT_TRUE(log.contains("idle func is nullptr"));
}
