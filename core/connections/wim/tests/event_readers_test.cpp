#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/connections/wim/chat_heads.h"
#include "core/connections/wim/events/fetch_event_antivirus.h"
#include "core/connections/wim/events/fetch_event_appsdata.h"
#include "core/connections/wim/events/fetch_event_archived_chats.h"
#include "core/connections/wim/events/fetch_event_async_response.h"
#include "core/connections/wim/events/fetch_event_buddy_list.h"
#include "core/connections/wim/events/fetch_event_chat_heads.h"
#include "core/connections/wim/events/fetch_event_cloud_file_status.h"
#include "core/connections/wim/events/fetch_event_diff.h"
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
#include "core/connections/wim/events/fetch_event_presence.h"
#include "core/connections/wim/events/fetch_event_scheduled_update.h"
#include "core/connections/wim/events/fetch_event_status.h"
#include "core/connections/wim/events/fetch_event_suggest_to_notify_user.h"
#include "core/connections/wim/events/fetch_event_task.h"
#include "core/connections/wim/events/fetch_event_tasks_count.h"
#include "core/connections/wim/events/fetch_event_trust_status.h"
#include "core/connections/wim/events/fetch_event_typing.h"
#include "core/connections/wim/events/fetch_event_unread_threads_count.h"
#include "core/connections/wim/events/fetch_event_user_added_to_buddy_list.h"
#include "core/connections/wim/events/fetch_event_user_state.h"
#include "core/connections/wim/file_hash.h"
#include "tests/support/json_text.h"
#include "tests/support/log_capture.h"

using namespace core::wim;
using testing_support::parse_json;

namespace
{
    template <class Event, class... Args> std::pair<int32_t, std::shared_ptr<Event>> read_event(const char* _json, Args&&... _args)
    {
        auto e = std::make_shared<Event>(std::forward<Args>(_args)...);
        const auto result = e->parse(parse_json(_json));
        return {result, e};
    }

    using heads_map = std::map<int64_t, std::vector<std::string>>;
} // namespace

TEST(ContactEvents, RequiredKeysAndResults)
{
    EXPECT_EQ(read_event<fetch_event_presence>(R"({"aimId":"a","friendly":"A"})").first, 0);
    EXPECT_EQ(read_event<fetch_event_presence>(R"({"friendly":"A"})").first, 15);
    EXPECT_EQ(read_event<fetch_event_presence>(R"(["aimId"])").first, 15);
    EXPECT_EQ(read_event<fetch_event_user_added_to_buddy_list>(R"({"requester":"a","displayAIMid":"b"})").first, 0);
    EXPECT_EQ(read_event<fetch_event_user_added_to_buddy_list>(R"({"requester":"","displayAIMid":"b"})").first, -1);
    EXPECT_EQ(read_event<fetch_event_user_added_to_buddy_list>(R"({"requester":"a"})").first, -1);
    EXPECT_EQ(read_event<fetch_event_user_state>(R"({"sn":"a","userState":{"state":"absent"}})").first, 0);
    EXPECT_EQ(read_event<fetch_event_user_state>(R"({"sn":""})").first, 15);

    // a status needs a non-empty contact and a readable status
    EXPECT_EQ(read_event<fetch_event_status>(R"({"sn":"a","status":"busy"})").first, 0);
    EXPECT_EQ(read_event<fetch_event_status>(R"({"sn":"","status":"busy"})").first, 15);
    EXPECT_EQ(read_event<fetch_event_status>(R"({"sn":"a"})").first, 15);
    const auto [r, status] = read_event<fetch_event_status>(R"({"sn":"a","media":"m","startTime":5})");
    EXPECT_EQ(status->get_status().get_status(), "m");
}

TEST(ContactEvents, MyInfoStateIsNormalised)
{
    const struct
    {
        const char* state;
        const char* expected;
    } cases[] = {{"busy", "dnd"}, {"", "online"}, {"mobile", "online"}, {"invisible", "invisible"}};
    for (const auto& c : cases)
    {
        const auto json = std::string(R"({"aimId":"me","state":")") + c.state + "\"}";
        const auto [result, e] = read_event<fetch_event_my_info>(json.c_str());
        EXPECT_EQ(result, 0);
        EXPECT_EQ(e->get_info()->get_state(), c.expected) << c.state;
    }
    EXPECT_EQ(read_event<fetch_event_my_info>(R"({"state":"busy"})").first, -1);
}

TEST(ContactEvents, Typing)
{
    const struct
    {
        const char* json;
        int32_t result;
        bool typing;
        const char* aimid;
        const char* chatter;
        const char* name;
    } cases[] = {
        {R"({"typingStatus":"typing","aimId":"c","MChat_Attrs":{"sender":"s","options":{"senderName":"S"}}})", 0, true, "c", "s", "S"},
        {R"({"typingStatus":"looking","aimId":"c"})", 0, false, "c", "", ""},
        {R"({"aimId":"c","MChat_Attrs":{"sender":"s","options":"x"}})", 0, false, "c", "s", ""},
        {R"({"typingStatus":"typing"})", -1, true, "", "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        const auto [result, e] = read_event<fetch_event_typing>(c.json);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(e->is_typing(), c.typing);
        EXPECT_EQ(e->get_aimid(), c.aimid);
        EXPECT_EQ(e->get_chatter_aimid(), c.chatter);
        EXPECT_EQ(e->get_chatter_name(), c.name);
    }
}

TEST(ContactEvents, TrustStatus)
{
    const bool fallback = read_event<fetch_event_trust_status>("{}").second->is_trusted();
    EXPECT_EQ(read_event<fetch_event_trust_status>("{}").first, 15);
    const auto [r0, zero] = read_event<fetch_event_trust_status>(R"({"trusted":0})");
    EXPECT_EQ(r0, 0);
    EXPECT_FALSE(zero->is_trusted());
    const auto [rs, text] = read_event<fetch_event_trust_status>(R"({"trusted":"no"})");
    EXPECT_EQ(rs, 15);
    EXPECT_EQ(text->is_trusted(), fallback);
}

TEST(ContactEvents, DiffKeepsTheFirstListOfATypeAndAllPersons)
{
    const auto [result, e] = read_event<fetch_event_diff>(R"([
        {"type":"a","data":[{"name":"g1","id":1,"buddies":[{"aimId":"x"}]}],"persons":[{"sn":"p1","friendly":"P1"}]},
        {"type":"b","data":"not an array"},
        {"type":"a","data":[{"name":"g2","id":2,"buddies":[{"aimId":"y"}]}]}])");
    EXPECT_EQ(result, 0);
    ASSERT_EQ(e->get_diff()->size(), 1u);
    const auto& groups = e->get_diff()->at("a")->get_groups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups.front()->id, 1);
    EXPECT_EQ(read_event<fetch_event_diff>("{}").first, 15);
}

TEST(ChatEvents, SmallReaders)
{
    auto [r1, hidden] = read_event<fetch_event_hidden_chat>(R"({"aimId":"c","lastMsgId":7})");
    EXPECT_EQ(r1, 0);
    EXPECT_EQ(hidden->get_last_msgid(), 7);
    auto [r2, half] = read_event<fetch_event_hidden_chat>(R"({"aimId":"c"})");
    EXPECT_EQ(r2, 15);
    EXPECT_EQ(half->get_aimid(), ""); // nothing is set on failure

    auto [r3, mchat] = read_event<fetch_event_mchat>(R"({"mchats":[{"x":1},{"sip_code":453},{"sip_code":480}]})");
    EXPECT_EQ(r3, 5);
    EXPECT_EQ(mchat->get_sip_code(), 453);

    auto [r4, threads] = read_event<fetch_event_unread_threads_count>(R"({"unreadThreadsCount":"3","unreadMentionsMeThreadsCount":2})");
    EXPECT_EQ(r4, 0);
    EXPECT_EQ(threads->get_unread_threads(), 0);
    EXPECT_EQ(threads->get_unread_mention_me_threads(), 2);

    EXPECT_EQ(read_event<fetch_event_archived_chats>("{}").second->get_content_version(), -1);
    EXPECT_EQ(read_event<fetch_event_archived_chats>("{}").first, 15);
    EXPECT_EQ(read_event<fetch_event_archived_chats>(R"({"contentVersion":4})").second->get_content_version(), 4);
}

TEST(ChatEvents, DraftFriendlyNameComesFromItsPersons)
{
    auto [r1, known] = read_event<fetch_event_draft>(R"({"sn":"c","persons":[{"sn":"c","friendly":"Cee"}],"time":0})");
    EXPECT_EQ(r1, 0);
    EXPECT_EQ(known->get_contact(), "c");
    EXPECT_EQ(known->get_friendly(), "Cee");
    auto [r2, unknown] = read_event<fetch_event_draft>(
        R"({"sn":"c","persons":[{"sn":"d","friendly":"Dee"}],"parentTopic":{"type":"message","chatId":"p","messageId":3}})");
    EXPECT_EQ(unknown->get_friendly(), "");
    EXPECT_EQ(unknown->get_persons().size(), 1u);
    ASSERT_TRUE(unknown->get_parent_topic().has_value());
    EXPECT_EQ(unknown->get_parent_topic()->get_message_id(), 3);
}

TEST(ChatEvents, NotificationSplitsMailboxChangesFromTheActiveDialogsMark)
{
    const struct
    {
        const char* json;
        size_t changes;
        bool sent;
    } cases[] = {
        {R"({"fields":[{"mailbox.status":"{\"email\":\"a@b\",\"unreadCount\":2}"},{"activeDialogs":"sent"}]})", 1, true},
        {R"({"fields":[{"activeDialogs":"other"}]})", 0, false},
        {R"({"fields":{}})", 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        const auto [result, e] = read_event<fetch_event_notification>(c.json);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(e->get_changes().size(), c.changes);
        EXPECT_EQ(e->is_active_dialogs_sent(), c.sent);
    }
}

TEST(CounterEvents, CountersAndAntivirus)
{
    EXPECT_EQ(read_event<fetch_event_tasks_count>(R"({"counter":3})").second->get_counter(), 3);
    EXPECT_EQ(read_event<fetch_event_mails_count>(R"({"counter":"3"})").second->get_counter(), 0);
    EXPECT_EQ(read_event<fetch_event_mails_count>(R"({"counter":4294967295})").second->get_counter(), 0);

    const struct
    {
        const char* json;
        int32_t result;
        enum core::antivirus::check::result check;
        const char* file_id;
        const char* source_id;
    } cases[] = {
        {R"({"fileState":"safe","fileHash":"abc#7"})", 0, core::antivirus::check::result::safe, "abc", "7"},
        {R"({"fileState":"uncheckable","fileHash":"abc"})", 0, core::antivirus::check::result::unchecked, "abc", ""},
        {R"({"fileState":"whatever","fileHash":"#7"})", 0, core::antivirus::check::result::unchecked, "", "7"},
        {R"({"fileState":"unsafe"})", 15, core::antivirus::check::result::unsafe, "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        const auto [result, e] = read_event<fetch_event_antivirus>(c.json);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(e->get_check_result(), c.check);
        EXPECT_EQ(e->get_file_id().file_id, c.file_id);
        EXPECT_EQ(e->get_file_id().source_id, c.source_id);
    }
}

TEST(DeliveryEvent, ImStates)
{
    const auto [result, e] = read_event<fetch_event_imstate>(R"({"imStates":[
        {"sendReqId":"r1","msgId":"m1","state":"failed"},
        {"sendReqId":"r2","msgId":"m2","state":"queued","histMsgId":"5","errorCode":1.5},
        {"sendReqId":"r3","state":"sent"},
        {"sendReqId":"r4","msgId":"m4","state":7},
        {"sendReqId":"r2","msgId":"m5","state":"delivered","histMsgId":50,"beforeHistMsgId":40,"errorCode":0}]})");
    EXPECT_EQ(result, 0);
    const auto& s = e->get_states();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].state, imstate_sent_state::failed);
    EXPECT_EQ(s[0].hist_msg_id, -1);
    EXPECT_EQ(s[0].before_hist_msg_id, -1);
    EXPECT_EQ(s[0].error_code, 200);
    EXPECT_EQ(s[1].state, imstate_sent_state::unknown);
    EXPECT_EQ(s[1].hist_msg_id, -1);
    EXPECT_EQ(s[1].error_code, 200);
    EXPECT_EQ(s[2].msg_id, "m5");
    EXPECT_EQ(s[2].hist_msg_id, 50);
    EXPECT_EQ(s[2].before_hist_msg_id, 40);
    EXPECT_EQ(s[2].error_code, 0);

    EXPECT_EQ(read_event<fetch_event_imstate>(R"({"imStates":[]})").first, 0);
    EXPECT_EQ(read_event<fetch_event_imstate>(R"({"imStates":{}})").first, 15);
}

TEST(ChatHeads, ReadingPositions)
{
    const auto [result, e] = read_event<fetch_event_chat_heads>(R"({"sn":"c","resetState":1,
        "persons":[{"sn":"a","friendly":"A"}],
        "positions":[{"msgId":5,"heads":[{"sn":"a"}]},{"msgId":5,"heads":[{"sn":"b"},{"x":1}]},
                     {"msgId":6,"heads":[{"x":1}]},{"msgId":"7","heads":[{"sn":"c"}]},{"msgId":8,"heads":{}}]})");
    EXPECT_EQ(result, 0);
    const auto& heads = *e->get_heads();
    EXPECT_EQ(heads.chat_id, "c");
    EXPECT_TRUE(heads.reset_state);
    EXPECT_EQ(heads.positions, (heads_map{{5, {"b"}}}));
    EXPECT_EQ(e->get_persons()->size(), 1u);

    EXPECT_FALSE(read_event<fetch_event_chat_heads>(R"({"sn":"c","resetState":"yes"})").second->get_heads()->reset_state);
    EXPECT_EQ(read_event<fetch_event_chat_heads>(R"({"positions":[]})").first, 15);
}

TEST(ChatHeads, MergeMovesMembersToTheirNewestMessage)
{
    const struct
    {
        heads_map mine;
        heads_map other;
        heads_map expected;
    } cases[] = {
        {{{3, {"a", "c"}}}, {{5, {"a", "b"}}}, {{3, {"c"}}, {5, {"a", "b"}}}},
        {{{3, {"d"}}}, {{3, {"c"}}}, {{3, {"c", "d"}}}},
        {{{3, {"a"}}}, {{4, {"a"}}}, {{4, {"a"}}}},
    };
    for (const auto& c : cases)
    {
        chat_heads mine;
        mine.positions = c.mine;
        (*mine.persons)["a"] = {"old", "", {}};
        chat_heads other;
        other.positions = c.other;
        (*other.persons)["a"] = {"new", "", {}};
        (*other.persons)["z"] = {"Z", "", {}};
        mine.merge(other);
        EXPECT_EQ(mine.positions, c.expected);
        EXPECT_EQ(mine.persons->at("a").friendly, "new");
        EXPECT_EQ(mine.persons->size(), 2u);
    }
}

TEST(ChatSideEvents, MentionGalleryScheduledFolders)
{
    auto [r1, mention] =
        read_event<fetch_event_mention_me>(R"({"sn":"c","message":{"msgId":4,"text":"hi"},"persons":[{"sn":"c","friendly":"C"}]})");
    EXPECT_EQ(r1, 0);
    EXPECT_EQ(mention->get_message()->get_msgid(), 4);
    EXPECT_EQ(mention->get_persons()->size(), 1u);
    EXPECT_EQ(read_event<fetch_event_mention_me>(R"({"sn":"c","message":"x"})").first, 15);

    auto [r2, gallery] = read_event<fetch_event_gallery_notify>(R"({"galleryState":{}})", std::string("me"));
    EXPECT_EQ(r2, 1);
    EXPECT_EQ(gallery->get_aimid(), "");

    EXPECT_EQ(read_event<fetch_event_scheduled_update>(R"({"sn":"c","historyVersion":"1","queuedMessagesCount":2})").first, 0);
    EXPECT_EQ(read_event<fetch_event_scheduled_update>(R"({"sn":"c","historyVersion":"1","queuedMessagesCount":"2"})").first, 15);

    auto [r3, folders] = read_event<fetch_event_folders>(R"({"folders":[{"id":1,"title":"T"},"x",{"id":3}]})");
    EXPECT_EQ(r3, 15);
    ASSERT_EQ(folders->get_folders().size(), 1u);
    EXPECT_EQ(folders->get_folders()[0].title, "T");
    EXPECT_EQ(read_event<fetch_event_folders>("{}").first, 0);
}

TEST(ServiceEvents, AppsAsyncAnswerAndSmsSuggest)
{
    EXPECT_TRUE(read_event<fetch_event_appsdata>(R"({"appsData":{"store":{}}})").second->is_store());
    EXPECT_FALSE(read_event<fetch_event_appsdata>(R"({"appsData":{"store":"x"}})").second->is_store());

    const struct
    {
        const char* json;
        bool empty;
        bool alert;
    } answers[] = {
        {R"({"reqId":"r","payload":{"text":"t","showAlert":2}})", false, true},
        {R"({"reqId":"r","payload":{"showAlert":"yes"}})", false, false},
        {R"({"reqId":"r"})", true, false},
    };
    for (const auto& c : answers)
    {
        const auto e = read_event<fetch_event_async_response>(c.json).second;
        EXPECT_EQ(e->get_req_id(), "r");
        EXPECT_EQ(e->get_answer().empty, c.empty) << c.json;
        EXPECT_EQ(e->get_answer().show_alert, c.alert) << c.json;
    }

    EXPECT_EQ(read_event<fetch_event_suggest_to_notify_user>(R"({"sn":"a","smsNotifyContext":"x"})").first, 1);
    EXPECT_EQ(read_event<fetch_event_suggest_to_notify_user>(R"({"sn":"a"})").first, 0);
}

TEST(ServiceEvents, CloudFileStatus)
{
    const struct
    {
        const char* json;
        int32_t result;
        core::cloud_file_status status;
        const char* file_id;
        std::optional<std::string> source_id;
    } cases[] = {
        {R"({"link":"l","status":"saved","uploadedB":5,"sizeB":9,"fileHash":"abc#7"})", 0, core::cloud_file_status::saved, "abc", "7"},
        {R"({"status":"odd","fileHash":"abc#"})", 0, core::cloud_file_status::not_saved, "abc", ""},
        {R"({"status":"upload_in_progress","fileHash":"abc"})", 0, core::cloud_file_status::upload_in_progress, "abc", std::nullopt},
        {R"({"status":"saved"})", 15, core::cloud_file_status::saved, "", std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        const auto [result, e] = read_event<fetch_event_cloud_file_status>(c.json);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(e->get_info().status, c.status);
        EXPECT_EQ(e->get_file_id(), c.file_id);
        EXPECT_EQ(e->get_source_id(), c.source_id);
    }
}

TEST(ServiceEvents, MiniAppsSettingsFailuresAreLogged)
{
    const struct
    {
        const char* json;
        int32_t result;
        const char* log_line;
        int64_t inc_id;
        const char* policy_id;
    } cases[] = {
        {R"({"data":{"inc_id":3000000000,"policy_id":"p","miniapps":[]}})", 0, nullptr, 3000000000, "p"},
        {R"({})", 15, R"(failed to find "data" field)", 0, ""},
        {R"({"data":{"inc_id":-1,"policy_id":"p","miniapps":[]}})", 15, R"(failed to parse "inc_id" field)", 0, ""},
        {R"({"data":{"inc_id":1,"policy_id":2,"miniapps":[]}})", 15, R"(failed to parse "policy_id" field)", 1, ""},
        {R"({"data":{"inc_id":1,"policy_id":"p"}})", 15, R"(failed to find "miniapps" field)", 1, "p"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        testing_support::log_capture log;
        const auto [result, e] = read_event<fetch_event_mini_apps_setting>(c.json);
        EXPECT_EQ(result, c.result);
        if (c.log_line)
            EXPECT_TRUE(log.contains(QString::fromUtf8(c.log_line)));
        EXPECT_EQ(e->get_inc_id(), c.inc_id);
        EXPECT_EQ(e->get_policy_id(), c.policy_id);
        EXPECT_EQ(e->get_miniapps().empty(), c.result != 0);
    }
    const auto ok = read_event<fetch_event_mini_apps_setting>(R"({"data":{"inc_id":1,"policy_id":"p","miniapps":{"a":1}}})").second;
    EXPECT_EQ(ok->get_miniapps(), R"({"inc_id":1,"policy_id":"p","miniapps":{"a":1}})");
}

TEST(FileHash, SplitsAtTheFirstHash)
{
    EXPECT_EQ(split_file_hash("abc#7#8"), (std::pair<std::string, std::optional<std::string>>("abc", "7#8")));
    EXPECT_EQ(split_file_hash("abc").second, std::nullopt);
    EXPECT_EQ(split_file_hash(""), (std::pair<std::string, std::optional<std::string>>("", std::nullopt)));
}

TEST(ContactListEvents, EachParseOfABuddyListMakesANewList)
{
    core::wim::fetch_event_buddy_list e;
    EXPECT_EQ(e.get_contactlist(), nullptr);
    e.parse(parse_json(R"({"groups":[{"name":"G","id":1,"buddies":[{"aimId":"a"}]}]})"));
    const auto first = e.get_contactlist();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->exist("a"));
    // data the reader cannot use still leaves a list to hand over
    e.parse(parse_json(R"({"groups":"x"})"));
    ASSERT_NE(e.get_contactlist(), nullptr);
    EXPECT_NE(e.get_contactlist(), first);
    EXPECT_FALSE(e.get_contactlist()->exist("a"));
}

TEST(CounterEvents, TaskNeedsItsId)
{
    const auto [ok, task] = read_event<fetch_event_task>(R"({"taskId":"t1","title":"Do","lastUsed":5})");
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(task->get_task().id, "t1");
    EXPECT_EQ(read_event<fetch_event_task>(R"({"title":"Do"})").first, 15);
    EXPECT_EQ(read_event<fetch_event_task>("[]").first, 15);
}
