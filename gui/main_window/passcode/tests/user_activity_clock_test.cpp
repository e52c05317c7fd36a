#include <gtest/gtest.h>

#include <QPointer>

#include "gui/utils/DeferredAction.h"
#include "gui/utils/UserActivity.h"

namespace user_activity_clock_tests
{
    // 100 ns units since 1970
    constexpr int64_t kTicksPerMs = 10000;

    class UserActivityClock : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            UserActivity::resetForTests();
            UserActivity::setClockForTests([this] { return now_; });
        }
        void TearDown() override
        {
            UserActivity::setClockForTests({});
            UserActivity::setIdleSourceForTests({});
            UserActivity::resetForTests();
        }

        int64_t now_ = 1'700'000'000'000 * kTicksPerMs;
    };
} // namespace user_activity_clock_tests

using namespace user_activity_clock_tests;

TEST_F(UserActivityClock, measuresFromTheLastMarkAndFrom1970BeforeAny)
{
    EXPECT_EQ(UserActivity::timeSinceActivity(), 1'700'000'000'000);

    EXPECT_EQ(UserActivity::markActivity(), now_);
    EXPECT_EQ(UserActivity::timeSinceActivity(), 0);
    // whole milliseconds, rounded down
    now_ += 29999 * kTicksPerMs + kTicksPerMs - 1;
    EXPECT_EQ(UserActivity::timeSinceActivity(), 29999);
    now_ += 1;
    EXPECT_EQ(UserActivity::timeSinceActivity(), 30000);
}

TEST_F(UserActivityClock, realClockStartsNearZeroAfterAMark)
{
    UserActivity::setClockForTests({});
    UserActivity::markActivity();
    const auto since = UserActivity::timeSinceActivity();
    EXPECT_GE(since, 0);
    EXPECT_LT(since, 60000);
}

TEST_F(UserActivityClock, idleTimeFallsBackToTheProgramsOwnRecord)
{
    UserActivity::markActivity();
    now_ += 1234 * kTicksPerMs;
    UserActivity::setIdleSourceForTests([] { return std::nullopt; });
    EXPECT_EQ(UserActivity::idleTime(), 1234);
    // the desktop's idle time wins where the display tells it, beyond 32 bits too
    UserActivity::setIdleSourceForTests([] { return std::optional<int64_t>(int64_t(1) << 33); });
    EXPECT_EQ(UserActivity::idleTime(), int64_t(1) << 33);
}

TEST(DeferredAction, runsItsFunctionEachTimeAndToleratesNone)
{
    int runs = 0;
    Ui::DeferredAction action([&runs] { ++runs; });
    action.execute();
    action.execute();
    EXPECT_EQ(runs, 2);
    Ui::DeferredAction empty(nullptr);
    empty.execute();
}
