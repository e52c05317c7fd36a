#include <chrono>

#include <gtest/gtest.h>

#include "core/connections/wim/packets/event_subscribe.h"
#include "core/connections/wim/subscriptions/manager.h"
#include "request_family_fixture.h"

namespace
{
    using namespace core::wim;
    using namespace core::wim::subscriptions;
    using namespace std::chrono_literals;
    using strings = std::vector<std::string>;
    using wim_testing::session_params;

    class event_subscribe_test : public family_testing::request_family_test
    {
    };
} // namespace

TEST_F(event_subscribe_test, subscriptions_are_sent_one_item_per_kind_in_first_seen_order)
{
    struct case_t
    {
        const char* what;
        event_subscribe::subscription_list subscriptions;
        const char* params;
    };
    const case_t cases[] = {
        {"nothing", {}, R"({"subscriptions":[]})"},
        {"two status subscriptions merge",
         {std::make_shared<status_subscription>(strings{"a"}), std::make_shared<status_subscription>(strings{"b", "c"})},
         R"({"subscriptions":[{"type":"status","data":{"contacts":["a","b","c"]}}]})"},
        {"a counter has empty data",
         {std::make_shared<tasks_counter_subscription>()},
         R"({"subscriptions":[{"type":"unreadTasksCount","data":{}}]})"},
        {"kinds in the order they first appear",
         {std::make_shared<user_state_subscription>(strings{"u"}), std::make_shared<antivirus_subscription>(strings{"h1"}),
          std::make_shared<user_state_subscription>(strings{"u"}), std::make_shared<mini_apps_settings_subscription>(),
          std::make_shared<antivirus_subscription>(strings{"h2"})},
         R"({"subscriptions":[{"type":"userState","data":{"contacts":["u","u"]}},)"
         R"({"type":"antivirus","data":{"fileHashes":["h1","h2"]}},{"type":"miniAppsSettings","data":{}}]})"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto request = std::make_shared<event_subscribe>(session_params(), c.subscriptions);
        const auto e = run(*request, ok());
        EXPECT_EQ(e.result, 0);
        EXPECT_TRUE(e.received.path.endsWith("/rapi/eventSubscribe"));
        EXPECT_EQ(e.params(), c.params);
    }
}

TEST_F(event_subscribe_test, file_hashes_are_masked_unless_full_logging_is_on)
{
    const event_subscribe::subscription_list list = {std::make_shared<cloud_status_subscription>(strings{"HASH1", "HASH2"}),
                                                     std::make_shared<status_subscription>(strings{"visible@x"})};
    for (const bool full_log : {false, true})
    {
        SCOPED_TRACE(full_log);
        auto params = session_params();
        params.full_log = full_log;
        auto request = std::make_shared<event_subscribe>(params, list);
        const auto e = run(*request, ok());
        const auto logged = e.masked(e.received.body.toStdString());
        EXPECT_EQ(logged.find("HASH1") != std::string::npos, full_log) << logged;
        EXPECT_EQ(logged.find("HASH2") != std::string::npos, full_log) << logged;
        EXPECT_NE(logged.find("visible@x"), std::string::npos);
        EXPECT_EQ(logged.find("0987654321"), std::string::npos);
    }
}

TEST_F(event_subscribe_test, each_kind_renews_at_its_own_default_interval)
{
    struct case_t
    {
        subscription_ptr subscription;
        std::chrono::seconds interval;
    };
    const case_t cases[] = {
        {std::make_shared<antivirus_subscription>(strings{}), 570s},
        {std::make_shared<status_subscription>(strings{}), 60s},
        {std::make_shared<call_room_info_subscription>(strings{}), 270s},
        {std::make_shared<thread_subscription>(strings{}), 60s},
        {std::make_shared<task_subscription>(strings{}), 60s},
        {std::make_shared<tasks_counter_subscription>(), 900s},
        {std::make_shared<mails_counter_subscription>(), 900s},
        {std::make_shared<cloud_status_subscription>(strings{}), 300s},
        {std::make_shared<user_state_subscription>(strings{}), 300s},
        {std::make_shared<mini_apps_settings_subscription>(), 300s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.subscription->renew_interval(), c.interval) << subscription_type_name(c.subscription->get_type());

    manager m;
    const auto status = std::make_shared<status_subscription>(strings{"a"});
    m.add(status);
    const int64_t start = 5'000'000'000'000;
    ASSERT_EQ(m.get_due(start).size(), 1u);
    EXPECT_TRUE(m.get_due(start + std::chrono::nanoseconds(59s).count()).empty());
    EXPECT_EQ(m.get_due(start + std::chrono::nanoseconds(60s).count()).size(), 1u);
}
