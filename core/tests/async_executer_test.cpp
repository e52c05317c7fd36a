#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/async_task.h"
#include "core/core_thread_runner.h"
#include "platform/thread_name.h"
#include "tests/support/log_capture.h"

#include "core_thread_fixture.h"

using namespace core_testing;

namespace
{
    class async_executer_test : public core_thread_test
    {
    };

    class answer_task : public core::async_task
    {
    public:
        explicit answer_task(std::atomic<bool>& _destroyed) : destroyed_(_destroyed) {}
        ~answer_task() override { destroyed_ = true; }
        int32_t execute() override { return 42; }

    private:
        std::atomic<bool>& destroyed_;
    };
} // namespace

TEST_F(async_executer_test, ResultComesBackOnceOnTheCoreThreadAfterTheQueuingTask)
{
    // tells when the completion has been queued on the core thread
    std::promise<void> handed_over;
    core::set_core_thread_runner(
        [&handed_over, c = core_.get()](core::core_thread_function _f)
        {
            c->execute_core_context(std::move(_f));
            handed_over.set_value();
        });
    core::async_executer exec("results", 1);

    // all touched on the core thread only
    int calls = 0;
    int32_t result = 0;
    bool queuing_task_ended = false;
    bool ended_before_result = false;
    std::thread::id result_thread;

    on_core_thread(
        [&]
        {
            auto handlers = exec.run_async_function([] { return 7; });
            // the completion is already queued behind us; setting on_result now is still in time
            handed_over.get_future().wait();
            handlers->on_result = [&](int32_t _r)
            {
                ++calls;
                result = _r;
                result_thread = std::this_thread::get_id();
                ended_before_result = queuing_task_ended;
            };
            queuing_task_ended = true;
        });
    flush_core_thread();

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(result_thread, core_id());
    EXPECT_TRUE(ended_before_result);
}

TEST_F(async_executer_test, CancelledWorkNeverRunsNorCompletes)
{
    core::async_executer exec("cancel", 1);
    std::atomic<bool> cancelled_work_ran{false};
    bool cancelled_result = false;
    std::promise<void> later_result;
    auto later_result_f = later_result.get_future();

    on_core_thread(
        [&]
        {
            exec.run_async_function(
                    [&]
                    {
                        cancelled_work_ran = true;
                        return 1;
                    },
                    "cancelled", [] { return true; })
                ->on_result = [&](int32_t) { cancelled_result = true; };
            exec.run_async_function([] { return 2; }, "later")->on_result = [&](int32_t) { later_result.set_value(); };
        });
    ASSERT_EQ(later_result_f.wait_for(patience), std::future_status::ready);
    flush_core_thread();

    EXPECT_FALSE(cancelled_work_ran);
    EXPECT_FALSE(cancelled_result);
}

TEST_F(async_executer_test, TaskObjectRunsAndLivesUntilItsWorkHasRun)
{
    std::atomic<bool> destroyed{false};
    int32_t result = 0;
    {
        core::async_executer exec("tasks", 1);
        on_core_thread(
            [&] { exec.run_async_task(std::make_shared<answer_task>(destroyed), "answer")->on_result = [&](int32_t _r) { result = _r; }; });
    }
    EXPECT_TRUE(destroyed);
    flush_core_thread();
    EXPECT_EQ(result, 42);
}

TEST_F(async_executer_test, DestroyingTheExecuterRunsQueuedWorkAndDeliversResults)
{
    std::vector<int32_t> results;
    gate g;
    {
        core::async_executer exec("drain", 1);
        exec.run_async_function(
            [&g]
            {
                g.wait();
                return 0;
            });
        std::vector<std::shared_ptr<core::async_task_handlers>> handlers;
        for (int32_t i = 1; i <= 5; ++i)
            handlers.push_back(exec.run_async_function([i] { return i; }));
        // set before any result can be delivered: the worker is held by the gate
        for (auto& h : handlers)
            h->on_result = [&results](int32_t _r) { results.push_back(_r); };
        g.open();
    }
    flush_core_thread();
    EXPECT_EQ(results, (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(async_executer_test, EmptyWorkIsRefusedWithAWarning)
{
    testing_support::log_capture log;
    core::async_executer exec("empty", 1);
    auto handlers = exec.run_async_function({}, "nothing");
    ASSERT_NE(handlers, nullptr);
    EXPECT_EQ(log.count("empty work <nothing> not queued"), 1);
    auto task_handlers = exec.run_async_task(nullptr, "null");
    ASSERT_NE(task_handlers, nullptr);
    EXPECT_EQ(log.count("null task <null> not queued"), 1);
}

TEST(AsyncExecuter, WithoutACoreThreadTheResultIsDropped)
{
    core::set_core_thread_runner({});
    std::atomic<bool> work_ran{false};
    std::atomic<bool> result_called{false};
    {
        gate g;
        core::async_executer exec("orphan", 1);
        exec.run_async_function(
            [&g]
            {
                g.wait();
                return 0;
            });
        auto handlers = exec.run_async_function(
            [&]
            {
                work_ran = true;
                return 1;
            });
        handlers->on_result = [&](int32_t) { result_called = true; };
        g.open();
    }
    EXPECT_TRUE(work_ran);
    EXPECT_FALSE(result_called);
}

TEST(AsyncExecuter, LogsItsSizeAndNamesItsWorkers)
{
    const struct
    {
        const char* name;
        unsigned count;
        const char* line;
        const char* thread_name;
    } cases[] = {
        {"fetch", 3, "async_executer[fetch] pool size = 3", "ae_fetch"},
        // the kernel keeps 15 bytes; the log keeps the whole name
        {"core_async_executer", 1, "async_executer[core_async_executer] pool size = 1", "ae_core_async_e"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        testing_support::log_capture log;
        std::mutex m;
        std::condition_variable cv;
        unsigned arrived = 0;
        std::set<std::string> names;
        {
            core::async_executer exec(c.name, c.count);
            for (unsigned i = 0; i < c.count; ++i)
            {
                // each waits for the others, so every worker reports once
                exec.run_async_function(
                    [&]
                    {
                        char buf[16];
                        std::unique_lock<std::mutex> lock(m);
                        names.insert(std::string(platform::current_thread_name_buffer(buf)));
                        ++arrived;
                        cv.notify_all();
                        cv.wait(lock, [&] { return arrived == c.count; });
                        return 0;
                    });
            }
        }
        EXPECT_EQ(log.count(c.line), 1);
        EXPECT_EQ(names, std::set<std::string>{c.thread_name});
    }
}
