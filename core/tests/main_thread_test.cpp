#include <QRegularExpression>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/main_thread.h"
#include "platform/thread_name.h"
#include "tests/support/log_capture.h"

#include "core_thread_fixture.h"

using namespace core_testing;

TEST(CoreThreadWatchdog, LogsOnlyTasksLongerThan200Ms)
{
    const struct
    {
        int64_t run_time_ms;
        const char* name;
        QString line; // empty: nothing logged
    } cases[] = {
        {-1, "", {}},
        {0, "", {}},
        {200, "", {}},
        {201, "", "CORE LOCKED for 201 ms by []"},
        {5000, "face::get_dlg_state", "CORE LOCKED for 5000 ms by [face::get_dlg_state]"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.run_time_ms);
        testing_support::log_capture log;
        core::core_thread_watchdog(c.run_time_ms, c.name);
        if (c.line.isEmpty())
            EXPECT_EQ(log.count("CORE LOCKED"), 0);
        else
            EXPECT_EQ(log.lines(), QStringList{c.line});
    }
}

TEST(CoreThread, ReportsATaskThatHeldItPast200Ms)
{
    testing_support::log_capture log;
    {
        core::main_thread core;
        core.execute_core_context([] { std::this_thread::sleep_for(std::chrono::milliseconds(201)); });
        core.execute_core_context([] {});
    }
    ASSERT_EQ(log.count("CORE LOCKED"), 1);
    const auto line = log.lines().filter("CORE LOCKED").front();
    const auto m = QRegularExpression("^CORE LOCKED for (\\d+) ms by \\[\\]$").match(line);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    EXPECT_GE(m.captured(1).toInt(), 201);
}

TEST(CoreThread, RunsEveryFunctionInOrderOnItsOneNamedThread)
{
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::string name;
    std::thread::id core_id;
    {
        core::main_thread core;
        core_id = core.get_core_thread_id();
        ASSERT_EQ(core.get_threads_ids().size(), 1u);
        for (int i = 0; i < 50; ++i)
        {
            core.execute_core_context(
                [&, i]
                {
                    order.push_back(i);
                    threads.push_back(std::this_thread::get_id());
                    char buf[16];
                    name = std::string(platform::current_thread_name_buffer(buf));
                });
        }
    }
    EXPECT_NE(core_id, std::thread::id());
    EXPECT_NE(core_id, std::this_thread::get_id());
    ASSERT_EQ(order.size(), 50u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(threads, std::vector<std::thread::id>(50, core_id));
    EXPECT_EQ(name, "core main");
}

TEST(CoreThread, FunctionQueuedFromTheCoreThreadRunsAfterTheCurrentOne)
{
    std::vector<std::string> order;
    std::promise<void> inner_ran;
    {
        core::main_thread core;
        core.execute_core_context(
            [&]
            {
                core.execute_core_context(
                    [&]
                    {
                        order.push_back("inner");
                        inner_ran.set_value();
                    });
                order.push_back("outer end");
            });
        // destroying now would refuse the inner function, which is pushed while stopping
        ASSERT_EQ(inner_ran.get_future().wait_for(patience), std::future_status::ready);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"outer end", "inner"}));
}
