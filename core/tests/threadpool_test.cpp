#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/tools/threadpool.h"
#include "platform/thread_name.h"
#include "tests/support/log_capture.h"

#include "core_thread_fixture.h"

using core::tools::task;
using core::tools::threadpool;
using namespace core_testing;

namespace
{
    task make_task(std::function<void()> _work, int64_t _id = -1, std::string_view _name = {})
    {
        task t;
        t.work = std::move(_work);
        t.id = _id;
        t.name = _name;
        return t;
    }

    // Occupies the single worker of _pool until the gate opens; returns once it runs.
    void block_worker(threadpool& _pool, const gate& _gate)
    {
        std::promise<void> started;
        auto f = started.get_future();
        ASSERT_TRUE(_pool.push_back(make_task(
            [&started, &_gate]
            {
                started.set_value();
                _gate.wait();
            })));
        ASSERT_EQ(f.wait_for(patience), std::future_status::ready);
    }
} // namespace

TEST(ThreadPool, OneWorkerRunsTasksInPushOrder)
{
    std::vector<int> seen;
    {
        threadpool pool("order", 1);
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE(pool.push_back(make_task([&seen, i] { seen.push_back(i); })));
    }
    ASSERT_EQ(seen.size(), 200u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST(ThreadPool, RaiseTaskMovesFirstMatchToFront)
{
    const struct
    {
        const char* what;
        std::vector<int64_t> raise;
        std::vector<int64_t> expected;
    } cases[] = {
        {"raise 7", {7}, {7, 1, 5, 2, 3, 7}},
        {"-1 is no id", {-1}, {1, 5, 2, 7, 3, 7}},
        {"already at the front", {1}, {1, 5, 2, 7, 3, 7}},
        {"unknown id", {42}, {1, 5, 2, 7, 3, 7}},
        {"raise 5 then 7", {5, 7}, {7, 5, 1, 2, 3, 7}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<int64_t> seen;
        {
            gate g; // outlives the pool: its worker waits on it
            threadpool pool("raise", 1);
            block_worker(pool, g);
            // two tasks with id 7: only the first one moves
            for (int64_t id : {1, 5, 2, 7, 3})
                pool.push_back(make_task([&seen, id] { seen.push_back(id); }, id));
            pool.push_back(make_task([&seen] { seen.push_back(7); }, 77));
            for (auto id : c.raise)
                pool.raise_task(id);
            g.open();
        }
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(ThreadPool, RaiseTaskOnSingleQueuedTaskRunsItOnce)
{
    int runs = 0;
    {
        gate g;
        threadpool pool("raise", 1);
        block_worker(pool, g);
        pool.push_back(make_task([&runs] { ++runs; }, 9));
        pool.raise_task(9);
        g.open();
    }
    EXPECT_EQ(runs, 1);
}

TEST(ThreadPool, FinishedCallbackSeesRunAndCancelledTasksButNotEmptyOnes)
{
    std::mutex m;
    std::vector<std::pair<int64_t, std::string>> finished;
    bool cancelled_ran = false;
    {
        threadpool pool("callback", 1);
        pool.set_task_finished_callback(
            [&](int64_t _ms, std::string_view _name)
            {
                std::lock_guard<std::mutex> lock(m);
                finished.emplace_back(_ms, std::string(_name));
            });

        pool.push_back(make_task([] { std::this_thread::sleep_for(20ms); }, -1, "slow"));

        auto cancelled = make_task([&cancelled_ran] { cancelled_ran = true; }, -1, "cancelled");
        cancelled.cancel = [] { return true; };
        pool.push_back(std::move(cancelled));

        pool.push_back(make_task({}, -1, "empty"));
    }
    EXPECT_FALSE(cancelled_ran);
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished[0].second, "slow");
    EXPECT_GE(finished[0].first, 20);
    EXPECT_EQ(finished[1].second, "cancelled");
    EXPECT_GE(finished[1].first, 0);
}

TEST(ThreadPool, ManyProducersLoseNothing)
{
    constexpr int producers = 8;
    constexpr int per_producer = 2000;
    std::atomic<int> ran{0};
    std::atomic<int> refused{0};
    {
        threadpool pool("producers", 4);
        std::vector<std::thread> threads;
        for (int p = 0; p < producers; ++p)
        {
            threads.emplace_back(
                [&]
                {
                    for (int i = 0; i < per_producer; ++i)
                    {
                        if (!pool.push_back(make_task([&ran] { ran.fetch_add(1, std::memory_order_relaxed); })))
                            refused.fetch_add(1);
                    }
                });
        }
        for (auto& t : threads)
            t.join();
    }
    EXPECT_EQ(refused.load(), 0);
    EXPECT_EQ(ran.load(), producers * per_producer);
}

TEST(ThreadPool, OneWorkerKeepsEachProducersOrder)
{
    constexpr int producers = 4;
    constexpr int per_producer = 1000;
    std::vector<std::pair<int, int>> seen;
    {
        threadpool pool("producers", 1);
        std::vector<std::thread> threads;
        for (int p = 0; p < producers; ++p)
        {
            threads.emplace_back(
                [&pool, &seen, p]
                {
                    for (int i = 0; i < per_producer; ++i)
                        pool.push_back(make_task([&seen, p, i] { seen.emplace_back(p, i); }));
                });
        }
        for (auto& t : threads)
            t.join();
    }
    ASSERT_EQ(seen.size(), size_t(producers * per_producer));
    std::map<int, int> next;
    for (const auto& [p, i] : seen)
        ASSERT_EQ(i, next[p]++) << "producer " << p;
}

TEST(ThreadPool, StoppingPoolRunsQueuedTasksAndRefusesNewOnes)
{
    auto* pool = new threadpool("stopping", 1);
    gate g;
    block_worker(*pool, g);

    std::vector<int> ran;
    std::vector<bool> pushed_from_task;
    for (int i = 0; i < 10; ++i)
    {
        pool->push_back(make_task(
            [&, i]
            {
                ran.push_back(i);
                pushed_from_task.push_back(pool->push_back(make_task([&ran] { ran.push_back(-1); })));
            }));
    }

    std::thread destroyer([pool] { delete pool; });

    // the destructor is waiting for the busy worker; wait until it has set the stop flag
    ASSERT_TRUE(eventually([&] { return !pool->push_back(make_task([] {})); }));

    bool late_ran = false;
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    EXPECT_FALSE(pool->push_back(make_task([&late_ran, token = std::move(token)] { late_ran = true; })));
    EXPECT_TRUE(watch.expired()) << "a refused task is destroyed at once";

    g.open();
    destroyer.join();

    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(pushed_from_task, std::vector<bool>(10, false));
    EXPECT_FALSE(late_ran);
}

TEST(ThreadPool, PoolWithoutWorkersDestroysItsTasksUnrun)
{
    bool ran = false;
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    {
        threadpool pool("idle", 0);
        EXPECT_TRUE(pool.get_threads_ids().empty());
        EXPECT_TRUE(pool.push_back(make_task([&ran, token = std::move(token)] { ran = true; })));
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(ran);
}

TEST(ThreadPool, WorkersAreNamedListedAndRunTheExitHook)
{
    constexpr unsigned count = 3;
    std::atomic<int> exits{0};
    std::mutex m;
    std::condition_variable cv;
    unsigned arrived = 0;
    std::set<std::thread::id> ids_seen;
    std::set<std::string> names_seen;
    std::vector<std::thread::id> listed;
    {
        threadpool pool("pool_with_a_long_name", count, [&exits] { ++exits; });
        listed = pool.get_threads_ids();
        // each task waits for the others, so every worker runs exactly one
        for (unsigned i = 0; i < count; ++i)
        {
            pool.push_back(make_task(
                [&]
                {
                    char buf[16];
                    std::unique_lock<std::mutex> lock(m);
                    ids_seen.insert(std::this_thread::get_id());
                    names_seen.insert(std::string(platform::current_thread_name_buffer(buf)));
                    ++arrived;
                    cv.notify_all();
                    cv.wait(lock, [&] { return arrived == count; });
                }));
        }
    }
    EXPECT_EQ(exits.load(), int(count));
    ASSERT_EQ(listed.size(), count);
    EXPECT_EQ(ids_seen, std::set<std::thread::id>(listed.begin(), listed.end()));
    EXPECT_EQ(names_seen, std::set<std::string>{"pool_with_a_lon"});
}

TEST(ThreadPool, TraceLogsWaitAndRunTimes)
{
    testing_support::log_capture log;
    {
        threadpool pool("traced", 1, {}, true);
        pool.push_back(make_task([] {}, -1, "load"));
    }
    EXPECT_EQ(log.count("async_task<load>: waited "), 1);
    EXPECT_EQ(log.count("async_task<load>: executed "), 1);
    for (const auto& line : log.lines())
    {
        if (line.startsWith("async_task<load>"))
        {
            EXPECT_TRUE(line.contains(QRegularExpression(" ms, thread id [0-9]+$"))) << line.toStdString();
        }
    }
}

TEST(ThreadPool, UntracedPoolLogsNothing)
{
    testing_support::log_capture log;
    {
        threadpool pool("quiet", 1);
        pool.push_back(make_task([] {}, -1, "load"));
    }
    EXPECT_EQ(log.count("async_task<"), 0);
}
