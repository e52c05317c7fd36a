#include <string>
#include <vector>

#include "common.shared/config/config.h"
#include "core/archive/call_log_cache.h"
#include "core/connections/wim/events/fetch_event_antivirus.h"
#include "core/connections/wim/events/fetch_event_archived_chats.h"
#include "core/connections/wim/events/fetch_event_async_response.h"
#include "core/connections/wim/events/fetch_event_folders.h"
#include "core/connections/wim/events/fetch_event_mails_count.h"
#include "core/connections/wim/events/fetch_event_mchat.h"
#include "core/connections/wim/events/fetch_event_mini_apps_setting.h"
#include "core/connections/wim/events/fetch_event_notification.h"
#include "core/connections/wim/events/fetch_event_recent_call.h"
#include "core/connections/wim/events/fetch_event_suggest_to_notify_user.h"
#include "core/connections/wim/mini_apps_settings.h"
#include "libquorix/src/quorix.h"
#include "session_events_fixture.h"

namespace
{
    using namespace im_testing;
    using core::wim::im;

    class account_events_test : public session_events_test
    {
    protected:
        void TearDown() override
        {
            quorixlib::testing::clear_values();
            config::reset_external_configuration();
            session_events_test::TearDown();
        }
    };

    TEST_F(account_events_test, service_news_becomes_one_gui_message_each)
    {
        EXPECT_EQ(apply(&im::on_event_archived_chats, R"({"contentVersion":7})"), 0);
        EXPECT_EQ(apply(&im::on_event_mails_count, R"({"counter":3})"), 0);
        EXPECT_EQ(apply(&im::on_event_suggest_to_notify_user, R"({"sn":"+100","smsNotifyContext":"ctx"})"), 0);
        EXPECT_EQ(apply(&im::on_event_folders, R"({"folders":[{"id":1,"type":"custom","title":"Work","contentVersion":2},{"id":2}]})"), 0);

        ASSERT_EQ(posted("archived_chats/fetch_event/result").size(), 1u);
        EXPECT_EQ(posted("archived_chats/fetch_event/result")[0].params.get_value_as_int("contentVersion"), 7);
        ASSERT_EQ(posted("mail/update_counter").size(), 1u);
        EXPECT_EQ(posted("mail/update_counter")[0].params.get_value_as_int("counter"), 3);
        ASSERT_EQ(posted("suggest_to_notify_user").size(), 1u);
        EXPECT_STREQ(posted("suggest_to_notify_user")[0].params.get_value_as_string("smsNotifyContext"), "ctx");

        const auto folders = posted("folders/fetch_event/result");
        ASSERT_EQ(folders.size(), 1u);
        const auto* array = folders[0].params.get_value_as_array("folders");
        ASSERT_TRUE(array);
        ASSERT_EQ(array->size(), 2);
        core::coll_helper first(array->get_at(0)->get_as_collection(), false);
        EXPECT_STREQ(first.get_value_as_string("title"), "Work");
        EXPECT_EQ(first.get_value_as_int("contentVersion"), 2);
        core::coll_helper second(array->get_at(1)->get_as_collection(), false);
        EXPECT_FALSE(second.is_value_exist("title")) << "empty texts are left out";
        EXPECT_FALSE(second.is_value_exist("type"));
    }

    TEST_F(account_events_test, late_answers_carry_a_payload_only_when_there_is_one)
    {
        EXPECT_EQ(apply(&im::on_event_async_response, R"({"reqId":"r1"})"), 0);
        EXPECT_EQ(apply(&im::on_event_async_response, R"({"reqId":"r2","payload":{"text":"done","showAlert":true}})"), 0);

        const auto answers = posted("async_responce");
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_STREQ(answers[0].params.get_value_as_string("req_id"), "r1");
        EXPECT_FALSE(answers[0].params.is_value_exist("payload"));
        core::coll_helper payload(answers[1].params.get_value_as_collection("payload"), false);
        EXPECT_STREQ(payload.get_value_as_string("text"), "done");
        EXPECT_FALSE(payload.is_value_exist("url"));
        EXPECT_TRUE(payload.get_value_as_bool("show_alert"));
    }

    TEST_F(account_events_test, only_a_refused_member_addition_is_reported)
    {
        struct
        {
            const char* event;
            size_t posts;
        } const cases[] = {
            {R"({"mchats":[{"sip_code":453}]})", 1},
            {R"({"mchats":[{"sip_code":486}]})", 1},
            {R"({"mchats":[]})", 1},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.event);
            EXPECT_EQ(apply(&im::on_event_mchat, c.event), 0);
            EXPECT_EQ(posted("chats/member/add/failed").size(), c.posts);
        }
        EXPECT_EQ(posted("chats/member/add/failed")[0].params.get_value_as_int("sip_code"), 453);
    }

    TEST_F(account_events_test, a_known_call_updates_the_log_without_a_second_post)
    {
        const std::string call = R"({"sn":"bob","message":{"msgId":42,"time":1000,"text":"call"}})";
        EXPECT_EQ(apply(&im::on_event_recent_call, call), 0);
        EXPECT_EQ(apply(&im::on_event_recent_call, call), 0);
        ASSERT_EQ(posted("call_log/add_call").size(), 1u);
        EXPECT_STREQ(posted("call_log/add_call")[0].params.get_value_as_string("aimid"), "bob");
    }

    TEST_F(account_events_test, sent_dialogs_are_reported_only_without_mail_changes)
    {
        EXPECT_EQ(apply(&im::on_event_notification, R"({"fields":[{"activeDialogs":"sent"}]})"), 0);
        const auto sent = posted("active_dialogs_sent");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].params.get_value_as_int("dialogs_count"), 0);
    }

    TEST_F(account_events_test, antivirus_verdicts_follow_the_switch)
    {
        struct
        {
            const char* config;
            size_t posts;
        } const cases[] = {{R"({"antivirus_check_enabled":false})", 0}, {R"({"antivirus_check_enabled":true})", 1}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.config);
            quorixlib::testing::set_values(c.config);
            EXPECT_EQ(apply(&im::on_event_antivirus, R"({"fileHash":"abc#src","fileState":"clean"})"), 0)
                << "the event completes either way";
            EXPECT_EQ(posted("antivirus/check_result").size(), c.posts);
        }
        const auto result = posted("antivirus/check_result").at(0);
        EXPECT_STREQ(result.params.get_value_as_string("file_id"), "abc");
        EXPECT_STREQ(result.params.get_value_as_string("source_id"), "src");
    }
    TEST_F(account_events_test, group_policy_takes_only_a_new_policy_with_a_greater_increment)
    {
        const auto policy = [](const char* _id, int64_t _inc)
        { return std::string(R"({"data":{"inc_id":)") + std::to_string(_inc) + R"(,"policy_id":")" + _id + R"(","miniapps":{"a":1}}})"; };
        const auto stored = [this]
        {
            std::pair<std::string, int64_t> out;
            on_core([&] { out = {session_->get_mini_apps_settings()->policy_id(), session_->get_mini_apps_settings()->inc_id()}; });
            return out;
        };
        using held = std::pair<std::string, int64_t>;

        auto overrides = std::make_shared<config::external_configuration>();
        overrides->feature_overrides = {{config::features::group_policy_enabled, false}};
        config::set_external_configuration(overrides, false);
        EXPECT_EQ(apply(&im::on_event_mini_apps_settings, policy("p1", 5)), 0);
        EXPECT_EQ(stored(), (held{"", 0})) << "the feature is off";

        overrides = std::make_shared<config::external_configuration>();
        overrides->feature_overrides = {{config::features::group_policy_enabled, true}};
        config::set_external_configuration(overrides, false);
        struct
        {
            std::string event;
            held after;
        } const cases[] = {
            {policy("p1", 5), {"p1", 5}}, // nothing loaded yet: taken
            {policy("p1", 9), {"p1", 5}}, // same policy
            {policy("p2", 4), {"p1", 5}}, // older increment
            {policy("p2", 6), {"p2", 6}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.event);
            EXPECT_EQ(apply(&im::on_event_mini_apps_settings, c.event), 0);
            EXPECT_EQ(stored(), c.after);
        }
    }
} // namespace
