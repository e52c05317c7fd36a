#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "core/core_thread_runner.h"
#include "core/scheduler.h"

#include "core_thread_fixture.h"

using namespace core_testing;

namespace
{
    class scheduler_test : public core_thread_test
    {
    protected:
        // Counts calls and checks each came on the core thread.
        struct probe
        {
            std::atomic<int> calls{0};
            std::atomic<bool> off_core_thread{false};
        };

        core::scheduler::timer_function counting(probe& _p)
        {
            return [&_p, core = core_id()]
            {
                if (std::this_thread::get_id() != core)
                    _p.off_core_thread = true;
                ++_p.calls;
            };
        }

        core::scheduler scheduler_;
    };
} // namespace

TEST_F(scheduler_test, TimersGetConsecutiveIdsFromOneProcessWideCounter)
{
    const auto first = scheduler_.add_timer([] {}, 60000);
    const auto second = scheduler_.add_single_shot_timer([] {}, 60000);
    core::scheduler other;
    const auto third = other.add_timer([] {}, 60000);
    EXPECT_GE(first, 1);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(third, first + 2);
}

TEST_F(scheduler_test, SingleShotRunsOnceOnTheCoreThreadAfterItsDelay)
{
    probe p;
    std::atomic<int64_t> elapsed_ms{-1};
    const auto added = std::chrono::steady_clock::now();
    const auto id = scheduler_.add_single_shot_timer(
        [&, f = counting(p)]
        {
            elapsed_ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - added).count();
            f();
        },
        250);

    ASSERT_TRUE(eventually([&] { return p.calls > 0; }));
    EXPECT_GE(elapsed_ms.load(), 250);

    // a few more ticks: it is gone, and stopping it does nothing
    std::this_thread::sleep_for(350ms);
    scheduler_.stop_timer(id);
    flush_core_thread();
    EXPECT_EQ(p.calls.load(), 1);
    EXPECT_FALSE(p.off_core_thread);
}

TEST_F(scheduler_test, PeriodicTimerRepeatsUntilStopped)
{
    // 0 fires at every tick; a negative period behaves as 0
    for (int64_t period : {int64_t(100), int64_t(0), int64_t(-5)})
    {
        SCOPED_TRACE(period);
        probe p;
        const auto id = scheduler_.add_timer(counting(p), period);
        ASSERT_TRUE(eventually([&] { return p.calls >= 3; }));

        scheduler_.stop_timer(id);
        // hand-overs made before the stop may still be queued: let them run
        flush_core_thread();
        const int calls = p.calls;
        std::this_thread::sleep_for(300ms);
        flush_core_thread();
        EXPECT_EQ(p.calls.load(), calls);
        EXPECT_FALSE(p.off_core_thread);
    }
}

TEST_F(scheduler_test, TimerFunctionMayStopItselfAndAddTimers)
{
    probe periodic;
    probe added;
    auto own_id = std::make_shared<std::atomic<int32_t>>(0);
    *own_id = scheduler_.add_timer(
        [&, own_id, f = counting(periodic)]
        {
            f();
            scheduler_.stop_timer(*own_id);
            scheduler_.add_single_shot_timer(counting(added), 0);
        },
        300);

    ASSERT_TRUE(eventually([&] { return added.calls > 0; }));
    std::this_thread::sleep_for(400ms);
    flush_core_thread();
    EXPECT_EQ(periodic.calls.load(), 1);
    EXPECT_EQ(added.calls.load(), 1);
    EXPECT_FALSE(periodic.off_core_thread);
    EXPECT_FALSE(added.off_core_thread);
}

TEST_F(scheduler_test, DestroyingTheSchedulerDropsPendingTimersPromptly)
{
    probe p;
    auto sched = std::make_unique<core::scheduler>();
    for (int i = 0; i < 500; ++i)
    {
        sched->add_timer(counting(p), 60000 + i);
        sched->add_single_shot_timer(counting(p), 60000 + i);
    }
    const auto before = std::chrono::steady_clock::now();
    sched.reset();
    // only a hang fails this: the thread ends without waiting for any timer
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
    flush_core_thread();
    EXPECT_EQ(p.calls.load(), 0);
}
