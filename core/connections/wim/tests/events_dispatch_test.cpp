#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/auto_callback.h"
#include "core/connections/wim/events/fetch_event_antivirus.h"
#include "core/connections/wim/events/fetch_event_appsdata.h"
#include "core/connections/wim/events/fetch_event_archived_chats.h"
#include "core/connections/wim/events/fetch_event_async_response.h"
#include "core/connections/wim/events/fetch_event_buddy_list.h"
#include "core/connections/wim/events/fetch_event_call_room_info.h"
#include "core/connections/wim/events/fetch_event_chat_heads.h"
#include "core/connections/wim/events/fetch_event_cloud_file_status.h"
#include "core/connections/wim/events/fetch_event_diff.h"
#include "core/connections/wim/events/fetch_event_dlg_state.h"
#include "core/connections/wim/events/fetch_event_draft.h"
#include "core/connections/wim/events/fetch_event_folders.h"
#include "core/connections/wim/events/fetch_event_gallery_notify.h"
#include "core/connections/wim/events/fetch_event_hidden_chat.h"
#include "core/connections/wim/events/fetch_event_imstate.h"
#include "core/connections/wim/events/fetch_event_mails_count.h"
#include "core/connections/wim/events/fetch_event_mchat.h"
#include "core/connections/wim/events/fetch_event_mention_me.h"
#include "core/connections/wim/events/fetch_event_mini_apps_setting.h"
#include "core/connections/wim/events/fetch_event_my_info.h"
#include "core/connections/wim/events/fetch_event_notification.h"
#include "core/connections/wim/events/fetch_event_permit.h"
#include "core/connections/wim/events/fetch_event_poll_update.h"
#include "core/connections/wim/events/fetch_event_presence.h"
#include "core/connections/wim/events/fetch_event_reactions.h"
#include "core/connections/wim/events/fetch_event_recent_call.h"
#include "core/connections/wim/events/fetch_event_recent_call_log.h"
#include "core/connections/wim/events/fetch_event_scheduled_update.h"
#include "core/connections/wim/events/fetch_event_smartreply_suggest.h"
#include "core/connections/wim/events/fetch_event_status.h"
#include "core/connections/wim/events/fetch_event_suggest_to_notify_user.h"
#include "core/connections/wim/events/fetch_event_task.h"
#include "core/connections/wim/events/fetch_event_tasks_count.h"
#include "core/connections/wim/events/fetch_event_thread_update.h"
#include "core/connections/wim/events/fetch_event_trust_status.h"
#include "core/connections/wim/events/fetch_event_typing.h"
#include "core/connections/wim/events/fetch_event_unread_threads_count.h"
#include "core/connections/wim/events/fetch_event_user_added_to_buddy_list.h"
#include "core/connections/wim/events/fetch_event_user_state.h"
#include "core/connections/wim/events/fetch_event_dispatch.h"
#include "core/connections/wim/events/fetch_event_handlers.h"
#include "core/connections/wim/events/webrtc_event.h"
#include "core/connections/wim/packets/fetch.h"
#include "core/tools/binary_stream.h"

using core::auto_callback;
using core::wim::fetch_event;

namespace
{
    // A session that writes down which handler each event reached, and completes as the test says.
    class recording_session : public core::wim::fetch_event_handlers
    {
    public:
        enum class completion
        {
            call,
            drop,
            keep,
        };

        void on_event_buddy_list(core::wim::fetch_event_buddy_list* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("buddy_list", _e, std::move(_cb));
        }
        void on_event_presence(core::wim::fetch_event_presence* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("presence", _e, std::move(_cb));
        }
        void on_event_dlg_state(core::wim::fetch_event_dlg_state* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("dlg_state", _e, std::move(_cb));
        }
        void on_event_scheduled_update(core::wim::fetch_event_scheduled_update* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("scheduled_update", _e, std::move(_cb));
        }
        void on_event_hidden_chat(core::wim::fetch_event_hidden_chat* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("hidden_chat", _e, std::move(_cb));
        }
        void on_event_diff(core::wim::fetch_event_diff* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("diff", _e, std::move(_cb));
        }
        void on_event_my_info(core::wim::fetch_event_my_info* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("my_info", _e, std::move(_cb));
        }
        void on_event_user_added_to_buddy_list(core::wim::fetch_event_user_added_to_buddy_list* _e,
                                               std::shared_ptr<auto_callback> _cb) override
        {
            record("user_added_to_buddy_list", _e, std::move(_cb));
        }
        void on_event_typing(core::wim::fetch_event_typing* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("typing", _e, std::move(_cb));
        }
        void on_event_permit(core::wim::fetch_event_permit* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("permit", _e, std::move(_cb));
        }
        void on_event_imstate(core::wim::fetch_event_imstate* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("imstate", _e, std::move(_cb));
        }
        void on_event_notification(core::wim::fetch_event_notification* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("notification", _e, std::move(_cb));
        }
        void on_event_appsdata(core::wim::fetch_event_appsdata* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("appsdata", _e, std::move(_cb));
        }
        void on_event_mention_me(core::wim::fetch_event_mention_me* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("mention_me", _e, std::move(_cb));
        }
        void on_event_chat_heads(core::wim::fetch_event_chat_heads* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("chat_heads", _e, std::move(_cb));
        }
        void on_event_gallery_notify(core::wim::fetch_event_gallery_notify* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("gallery_notify", _e, std::move(_cb));
        }
        void on_event_mchat(core::wim::fetch_event_mchat* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("mchat", _e, std::move(_cb));
        }
        void on_event_smartreply_suggest(core::wim::fetch_event_smartreply_suggest* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("smartreply_suggest", _e, std::move(_cb));
        }
        void on_event_poll_update(core::wim::fetch_event_poll_update* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("poll_update", _e, std::move(_cb));
        }
        void on_event_async_response(core::wim::fetch_event_async_response* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("async_response", _e, std::move(_cb));
        }
        void on_event_recent_call_log(core::wim::fetch_event_recent_call_log* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("recent_call_log", _e, std::move(_cb));
        }
        void on_event_recent_call(core::wim::fetch_event_recent_call* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("recent_call", _e, std::move(_cb));
        }
        void on_event_reactions(core::wim::fetch_event_reactions* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("reactions", _e, std::move(_cb));
        }
        void on_event_status(core::wim::fetch_event_status* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("status", _e, std::move(_cb));
        }
        void on_event_call_room_info(core::wim::fetch_event_call_room_info* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("call_room_info", _e, std::move(_cb));
        }
        void on_event_suggest_to_notify_user(core::wim::fetch_event_suggest_to_notify_user* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("suggest_to_notify_user", _e, std::move(_cb));
        }
        void on_event_thread_update(core::wim::fetch_event_thread_update* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("thread_update", _e, std::move(_cb));
        }
        void on_event_unread_threads_count(core::wim::fetch_event_unread_threads_count* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("unread_threads_count", _e, std::move(_cb));
        }
        void on_event_draft(core::wim::fetch_event_draft* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("draft", _e, std::move(_cb));
        }
        void on_event_task(core::wim::fetch_event_task* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("task", _e, std::move(_cb));
        }
        void on_event_trust_status(core::wim::fetch_event_trust_status* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("trust_status", _e, std::move(_cb));
        }
        void on_event_antivirus(core::wim::fetch_event_antivirus* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("antivirus", _e, std::move(_cb));
        }
        void on_event_cloud_file_status(core::wim::fetch_event_cloud_file_status* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("cloud_file_status", _e, std::move(_cb));
        }
        void on_event_mails_count(core::wim::fetch_event_mails_count* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("mails_count", _e, std::move(_cb));
        }
        void on_event_tasks_count(core::wim::fetch_event_tasks_count* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("tasks_count", _e, std::move(_cb));
        }
        void on_event_user_state(core::wim::fetch_event_user_state* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("user_state", _e, std::move(_cb));
        }
        void on_event_archived_chats(core::wim::fetch_event_archived_chats* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("archived_chats", _e, std::move(_cb));
        }
        void on_event_folders(core::wim::fetch_event_folders* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("folders", _e, std::move(_cb));
        }
        void on_event_mini_apps_settings(core::wim::fetch_event_mini_apps_setting* _e, std::shared_ptr<auto_callback> _cb) override
        {
            record("mini_apps_settings", _e, std::move(_cb));
        }

        void on_voip_proto_msg(const std::string& _account, bool _flag, const char* _data, size_t _size,
                               std::shared_ptr<auto_callback> _cb) override
        {
            voip_account = _account;
            voip_flag = _flag;
            voip_data.assign(_data, _size);
            record("voip_proto_msg", nullptr, std::move(_cb));
        }

        std::vector<std::string> handled;
        std::vector<const void*> events;
        std::deque<std::shared_ptr<auto_callback>> kept;
        completion mode = completion::call;
        std::string voip_account = "unset";
        bool voip_flag = true;
        std::string voip_data;

    private:
        void record(const char* _name, const void* _event, std::shared_ptr<auto_callback> _cb)
        {
            handled.emplace_back(_name);
            events.push_back(_event);
            switch (mode)
            {
            case completion::call:
                _cb->callback(0);
                break;
            case completion::drop:
                break;
            case completion::keep:
                kept.push_back(std::move(_cb));
                break;
            }
        }
    };

    struct type_and_handler
    {
        const char* type;
        const char* handler;
    };

    const type_and_handler all_types[] = {
        {"buddylist", "buddy_list"},
        {"presence", "presence"},
        {"histDlgState", "dlg_state"},
        {"scheduledUpdate", "scheduled_update"},
        {"hiddenChat", "hidden_chat"},
        {"diff", "diff"},
        {"myInfo", "my_info"},
        {"userAddedToBuddyList", "user_added_to_buddy_list"},
        {"typing", "typing"},
        {"permitDeny", "permit"},
        {"imState", "imstate"},
        {"notification", "notification"},
        {"apps", "appsdata"},
        {"mentionMeMessage", "mention_me"},
        {"chatHeadsUpdate", "chat_heads"},
        {"galleryNotify", "gallery_notify"},
        {"mchat", "mchat"},
        {"suggest", "smartreply_suggest"},
        {"pollUpdate", "poll_update"},
        {"asyncResponse", "async_response"},
        {"recentCallLog", "recent_call_log"},
        {"recentCall", "recent_call"},
        {"reactions", "reactions"},
        {"status", "status"},
        {"callRoomInfo", "call_room_info"},
        {"suggestToNotifyUser", "suggest_to_notify_user"},
        {"threadUpdate", "thread_update"},
        {"unreadThreadsCount", "unread_threads_count"},
        {"draft", "draft"},
        {"task", "task"},
        {"trustStatus", "trust_status"},
        {"antivirus", "antivirus"},
        {"cloudFileStatus", "cloud_file_status"},
        {"unreadEmailsCount", "mails_count"},
        {"unreadTasksCount", "tasks_count"},
        {"userState", "user_state"},
        {"archive", "archived_chats"},
        {"folders", "folders"},
        {"miniAppsSettings", "mini_apps_settings"},
    };

    std::shared_ptr<core::wim::fetch> parsed_fetch(const std::string& _data)
    {
        core::wim::fetch_parameters params;
        params.fetch_url = "https://host/fetch";
        auto f = std::make_shared<core::wim::fetch>(core::wim::wim_packet_params{}, params, 60000, false, nullptr);
        const std::string body = R"({"response":{"statusCode":200,"data":)" + _data + "}}";
        auto stream = std::make_shared<core::tools::binary_stream>();
        stream->write(body.data(), body.size());
        EXPECT_EQ(f->read_answer(stream), 0);
        return f;
    }

    // A source of _count plain events.
    core::wim::fetch_event_source plain_events(int _count)
    {
        auto left = std::make_shared<int>(_count);
        return [left]() -> std::shared_ptr<fetch_event>
        {
            if (*left == 0)
                return nullptr;
            --*left;
            return std::make_shared<core::wim::fetch_event_typing>();
        };
    }
} // namespace

TEST(auto_callback_test, runs_once_with_the_code_given_or_minus_one_when_dropped)
{
    struct case_t
    {
        const char* what;
        std::vector<int32_t> calls;
        std::vector<int32_t> expected;
    };
    const case_t cases[] = {
        {"called", {7}, {7}},
        {"called twice", {0, 5}, {0}},
        {"dropped", {}, {-1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<int32_t> runs;
        {
            auto cb = std::make_shared<auto_callback>([&runs](int32_t _code) { runs.push_back(_code); });
            auto copy = cb;
            for (const auto code : c.calls)
                copy->callback(code);
        }
        EXPECT_EQ(runs, c.expected);
    }
}

TEST(events_dispatch_test, every_type_reaches_its_own_handler_in_answer_order)
{
    std::string events;
    for (const auto& t : all_types)
        events += std::string(events.empty() ? "" : ",") + R"({"type":")" + t.type + R"(","eventData":{}})";
    events += R"(,{"type":"webrtcMsg","eventData":{}})";
    const auto f = parsed_fetch(R"({"fetchBaseURL":"u","ts":1,"events":[)" + events + "]}");

    auto session = std::make_shared<recording_session>();
    std::vector<int32_t> done;
    core::wim::dispatch_fetch_events(f, session, [&done](int32_t _code) { done.push_back(_code); });

    std::vector<std::string> expected;
    for (const auto& t : all_types)
        expected.emplace_back(t.handler);
    expected.emplace_back("voip_proto_msg");
    EXPECT_EQ(session->handled, expected);
    EXPECT_EQ(done, std::vector<int32_t>{0});
    // the whole answer goes to the call manager, for the own account
    EXPECT_EQ(session->voip_account, "");
    EXPECT_FALSE(session->voip_flag);
    EXPECT_NE(session->voip_data.find(R"("webrtcMsg")"), std::string::npos);
    EXPECT_FALSE(f->pop_event());
}

TEST(events_dispatch_test, no_events_complete_at_once)
{
    auto session = std::make_shared<recording_session>();
    std::vector<int32_t> done;
    core::wim::dispatch_fetch_events(parsed_fetch(R"({"fetchBaseURL":"u","ts":1,"events":[]})"), session,
                                     [&done](int32_t _code) { done.push_back(_code); });
    EXPECT_EQ(done, std::vector<int32_t>{0});
    EXPECT_TRUE(session->handled.empty());
}

TEST(events_dispatch_test, a_dropped_callback_still_leads_to_the_next_event)
{
    auto session = std::make_shared<recording_session>();
    session->mode = recording_session::completion::drop;
    int done = 0;
    core::wim::dispatch_fetch_events(plain_events(3), session, [&done](int32_t) { ++done; });
    EXPECT_EQ(session->handled.size(), 3u);
    EXPECT_EQ(done, 1);
}

TEST(events_dispatch_test, the_next_event_waits_until_the_previous_one_completes)
{
    auto session = std::make_shared<recording_session>();
    session->mode = recording_session::completion::keep;
    int done = 0;
    core::wim::dispatch_fetch_events(plain_events(3), session, [&done](int32_t) { ++done; });
    ASSERT_EQ(session->handled.size(), 1u);

    // a completion with an error code goes on like any other
    auto first = std::move(session->kept.front());
    session->kept.pop_front();
    first->callback(15);
    ASSERT_EQ(session->handled.size(), 2u);

    // released elsewhere without a call
    session->kept.pop_front();
    ASSERT_EQ(session->handled.size(), 3u);
    EXPECT_EQ(done, 0);
    session->kept.front()->callback(0);
    EXPECT_EQ(done, 1);
}

TEST(events_dispatch_test, a_gone_session_ends_the_chain_without_completion)
{
    auto session = std::make_shared<recording_session>();
    session->mode = recording_session::completion::keep;
    int done = 0;
    core::wim::dispatch_fetch_events(plain_events(3), session, [&done](int32_t) { ++done; });
    ASSERT_EQ(session->handled.size(), 1u);
    auto kept = std::move(session->kept);
    session.reset();
    kept.front()->callback(0);
    EXPECT_EQ(done, 0);
}

TEST(events_dispatch_test, many_events_completed_at_once_do_not_nest)
{
    auto session = std::make_shared<recording_session>();
    int done = 0;
    core::wim::dispatch_fetch_events(plain_events(200000), session, [&done](int32_t) { ++done; });
    EXPECT_EQ(session->handled.size(), 200000u);
    EXPECT_EQ(done, 1);
}

TEST(events_test, the_base_reads_nothing_and_the_persons_start_empty)
{
    const auto doc = []
    {
        rapidjson::Document d;
        d.Parse(R"({"persons":[{"sn":"a","friendly":"A"}]})");
        return d;
    }();
    core::wim::webrtc_event webrtc("answer");
    EXPECT_EQ(webrtc.parse(doc), 0);
    EXPECT_EQ(webrtc.get_data(), "answer");

    const std::shared_ptr<core::wim::persons_packet> with_persons[] = {
        std::make_shared<core::wim::fetch_event_dlg_state>(),
        std::make_shared<core::wim::fetch_event_diff>(),
        std::make_shared<core::wim::fetch_event_mention_me>(),
        std::make_shared<core::wim::fetch_event_chat_heads>(),
    };
    for (const auto& p : with_persons)
    {
        ASSERT_TRUE(p->get_persons());
        EXPECT_TRUE(p->get_persons()->empty());
    }
}
