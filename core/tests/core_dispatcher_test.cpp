#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "common.shared/utils/paths.h"
#include "common.shared/utils/system_utils.h"
#include "common.shared/versioninfo.h"
#include "core/async_task.h"
#include "core/stats/graphitesender.h"
#include "core_bridge_fixture.h"
#include "tests/support/log_capture.h"

using namespace std::chrono_literals;
using core_testing::core_bridge_test;

namespace
{
    // Long enough for several scheduler checks (every 100 ms).
    constexpr auto a_few_ticks = 350ms;

    template <typename F> bool dispatcher_eventually(F _done)
    {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (!_done())
        {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    QStringList event_names(const QSharedPointer<GraphiteSender>& _sender)
    {
        QStringList names;
        if (_sender)
        {
            for (const auto& e : _sender->recordedEvents())
                names.push_back(e.name);
        }
        return names;
    }
} // namespace

TEST_F(core_bridge_test, TimersNeedTheScheduler)
{
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    EXPECT_EQ(core::g_core->add_timer([token] {}, 10), 0) << "before start";
    EXPECT_EQ(core::g_core->add_single_shot_timer([token] {}, 0), 0);
    core::g_core->stop_timer(1);
    token.reset();
    EXPECT_TRUE(watch.expired()) << "the function is dropped";

    link();
    ASSERT_TRUE(on_core([] {})); // the start has run
    unlink();
    EXPECT_EQ(core::g_core->add_timer([] {}, 10), 0) << "after stop";
}

TEST_F(core_bridge_test, ZeroSingleShotRunsOnceOnTheCoreThread)
{
    link();
    std::thread::id core_thread;
    ASSERT_TRUE(on_core([&] { core_thread = std::this_thread::get_id(); }));

    std::atomic<int> runs{0};
    std::atomic<bool> on_core_thread{false};
    const auto id = core::g_core->add_single_shot_timer(
        [&]
        {
            on_core_thread = std::this_thread::get_id() == core_thread;
            ++runs;
        },
        0);
    EXPECT_GT(id, 0);
    ASSERT_TRUE(dispatcher_eventually([&] { return runs > 0; }));
    std::this_thread::sleep_for(a_few_ticks);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(on_core_thread);
}

TEST_F(core_bridge_test, PeriodicTimerStoppingItselfRunsOnce)
{
    link();
    std::atomic<int> runs{0};
    auto id = std::make_shared<std::atomic<int32_t>>(0);
    ASSERT_TRUE(on_core(
        [&runs, id]
        {
            *id = core::g_core->add_timer(
                [&runs, id]
                {
                    ++runs;
                    core::g_core->stop_timer(*id);
                },
                0);
        }));
    ASSERT_TRUE(dispatcher_eventually([&] { return runs > 0; }));
    std::this_thread::sleep_for(a_few_ticks);
    EXPECT_EQ(runs, 1);
}

TEST_F(core_bridge_test, AsyncResultComesBackOnTheCoreThread)
{
    auto early = core::g_core->run_async_function([] { return 1; });
    ASSERT_NE(early, nullptr) << "without a pool: fresh handlers that never complete";

    link();
    std::thread::id core_thread, worker, result_thread;
    std::atomic<int32_t> result{0};
    ASSERT_TRUE(on_core(
        [&]
        {
            core_thread = std::this_thread::get_id();
            auto handlers = core::g_core->run_async_function(
                [&worker]
                {
                    worker = std::this_thread::get_id();
                    return 42;
                });
            handlers->on_result = [&](int32_t _r)
            {
                result_thread = std::this_thread::get_id();
                result = _r;
            };
        }));
    ASSERT_TRUE(dispatcher_eventually([&] { return result != 0; }));
    EXPECT_EQ(result, 42);
    EXPECT_EQ(result_thread, core_thread);
    EXPECT_NE(worker, core_thread);
}

TEST_F(core_bridge_test, GraphiteFollowsSignInAndTheRemoteSwitch)
{
    link();
    QSharedPointer<GraphiteSender> first, second;

    ASSERT_TRUE(quorixlib::testing::set_values(R"({"graphite_enabled": true})"));
    ASSERT_TRUE(on_core([&] { core::g_core->update_crashfree_metrics(); }));
    ASSERT_TRUE(on_core([&] { first = core::g_core->get_graphite_sender(); }));
    EXPECT_TRUE(first.isNull()) << "nobody signed in";

    ASSERT_TRUE(on_core(
        [&]
        {
            core::g_core->loginCompleted();
            first = core::g_core->get_graphite_sender();
        }));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->dataPath(), common::utils::getProductDataPath());
    EXPECT_EQ(first->login(), QString()) << "no session yet";
    const auto events = first->recordedEvents();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].name, QStringLiteral("crashfree_user_started"));
    EXPECT_EQ(events[1].name, QStringLiteral("crashfree_session_started"));
    EXPECT_EQ(events[0].tags, (QStringList{common::utils::get_os_product_name(), QString::fromStdString(VersionInfo().toString())}));
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count + 1));
    EXPECT_EQ(gui_->messages().back().name, "login/complete");
    EXPECT_EQ(gui_->messages().back().seq, 0);

    ASSERT_TRUE(on_core(
        [&]
        {
            core::g_core->update_crashfree_metrics();
            EXPECT_EQ(core::g_core->get_graphite_sender(), first) << "kept while nothing changed";
        }));

    ASSERT_TRUE(quorixlib::testing::set_values(R"({"graphite_enabled": false})"));
    ASSERT_TRUE(on_core(
        [&]
        {
            core::g_core->update_crashfree_metrics();
            EXPECT_TRUE(core::g_core->get_graphite_sender().isNull());
        }));

    ASSERT_TRUE(quorixlib::testing::set_values(R"({"graphite_enabled": true})"));
    ASSERT_TRUE(on_core(
        [&]
        {
            core::g_core->update_crashfree_metrics();
            second = core::g_core->get_graphite_sender();
        }));
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(second, first) << "a new sender";
    EXPECT_EQ(event_names(second), (QStringList{"crashfree_user_started", "crashfree_session_started"})) << "and new metrics";

    ASSERT_TRUE(on_core(
        [&]
        {
            core::g_core->logoutCompleted();
            EXPECT_TRUE(core::g_core->get_graphite_sender().isNull());
        }));
}

TEST_F(core_bridge_test, CrashReportBeforeAnyMetricsIsPostponed)
{
    testing_support::log_capture log;
    link();
    core::g_core->on_crash_report_sent(); // from the sender's own thread
    ASSERT_TRUE(on_core([] {}));
    EXPECT_TRUE(log.contains("crash event postponed"));

    ASSERT_TRUE(quorixlib::testing::set_values(R"({"graphite_enabled": true})"));
    QSharedPointer<GraphiteSender> sender;
    ASSERT_TRUE(on_core(
        [&]
        {
            core::g_core->loginCompleted();
            sender = core::g_core->get_graphite_sender();
        }));
    EXPECT_EQ(event_names(sender), (QStringList{"crashfree_user_started", "crashfree_session_started", "crashed"}));
    EXPECT_TRUE(log.contains("postponed crash event sent"));

    core::g_core->on_crash_report_sent();
    ASSERT_TRUE(on_core([] {}));
    EXPECT_TRUE(log.contains("crash event sent"));
    EXPECT_EQ(event_names(sender).count(QStringLiteral("crashed")), 2);

    // a later metrics object does not send the same crash again
    ASSERT_TRUE(on_core(
        [&]
        {
            core::g_core->logoutCompleted();
            core::g_core->loginCompleted();
            sender = core::g_core->get_graphite_sender();
        }));
    EXPECT_FALSE(event_names(sender).contains(QStringLiteral("crashed")));
}

TEST_F(core_bridge_test, LocalSearchCounter)
{
    EXPECT_FALSE(core::g_core->is_single_local_search());
    core::g_core->local_search_started();
    EXPECT_TRUE(core::g_core->is_single_local_search());
    core::g_core->local_search_started();
    EXPECT_FALSE(core::g_core->is_single_local_search()) << "two searches in progress";
    EXPECT_EQ(core::g_core->local_search_finished(), 1);
    EXPECT_TRUE(core::g_core->is_single_local_search());
    EXPECT_EQ(core::g_core->local_search_finished(), 0);
    EXPECT_EQ(core::g_core->local_search_finished(), 255) << "8 bits, wrapping";
    core::g_core->local_search_started();
    EXPECT_FALSE(core::g_core->is_single_local_search());
}

TEST_F(core_bridge_test, NetworkChangeSubscriptionFollowsTheRemoteSwitch)
{
    testing_support::log_capture log;
    const QString started = QStringLiteral("[network_change_notifier]: Startup service");
    link();

    ASSERT_TRUE(on_core([] { core::g_core->switch_network_change_notifier(); }));
    ASSERT_TRUE(on_core([] { core::g_core->switch_network_change_notifier(); }));
    EXPECT_EQ(log.count(started), 1) << "on by default, subscribed once";

    ASSERT_TRUE(quorixlib::testing::set_values(R"({"notify_network_change": false})"));
    ASSERT_TRUE(on_core([] { core::g_core->switch_network_change_notifier(); }));
    ASSERT_TRUE(quorixlib::testing::set_values(R"({"notify_network_change": true})"));
    ASSERT_TRUE(on_core([] { core::g_core->switch_network_change_notifier(); }));
    EXPECT_EQ(log.count(started), 2) << "dropped when off, subscribed anew when on again";
}

TEST_F(core_bridge_test, FindImGivesTheContainersSessionOnceStarted)
{
    EXPECT_EQ(core::g_core->find_im_by_id(0), nullptr);
    link();
    // the start makes a session for the saved login, or a blank one
    ASSERT_TRUE(on_core([] { EXPECT_NE(core::g_core->find_im_by_id(1), nullptr); }));
}
