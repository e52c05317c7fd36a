#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/connections/wim/events/fetch_event_dlg_state.h"
#include "tests/support/json_text.h"
#include "tests/support/log_capture.h"

using core::wim::fetch_event_dlg_state;
using testing_support::parse_json;

namespace
{
    std::vector<int64_t> dlg_event_ids(const core::archive::history_block& _messages)
    {
        std::vector<int64_t> ids;
        for (const auto& m : _messages)
            ids.push_back(m->get_msgid());
        return ids;
    }
} // namespace

TEST(DlgStateEvent, RequiredKeysDecideTheResult)
{
    struct case_t
    {
        const char* json;
        int32_t result;
        const char* aimid;
        int64_t last_msgid;
    };
    const case_t cases[] = {
        {R"({"sn":"a@x","lastMsgId":5})", 0, "a@x", 5},
        {R"({"sn":"a@x","lastMsgId":0})", 0, "a@x", -1},
        {R"({"sn":"a@x","lastMsgId":"5","unreadCnt":3})", 15, "", -1},
        {R"({"lastMsgId":5})", 15, "", -1},
        {R"([1,2])", 15, "", -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        testing_support::log_capture log;
        fetch_event_dlg_state e;
        EXPECT_EQ(e.parse(parse_json(c.json)), c.result);
        EXPECT_EQ(e.get_aimid(), c.aimid);
        EXPECT_EQ(e.get_dlg_state().get_last_msgid(), c.last_msgid);
        EXPECT_EQ(e.get_dlg_state().get_unreads(), 0u);
        ASSERT_TRUE(e.get_messages() && e.get_intro_messages() && e.get_persons());
        EXPECT_TRUE(e.get_messages()->empty());
        EXPECT_TRUE(e.get_intro_messages()->empty());
        EXPECT_TRUE(e.get_persons()->empty());
        EXPECT_EQ(log.contains(QStringLiteral("failed to parse incoming dlg state event")), c.result != 0);
    }
}

TEST(DlgStateEvent, ReadsTheWholeState)
{
    fetch_event_dlg_state e;
    ASSERT_EQ(e.parse(parse_json(R"({"sn":"chat@x","lastMsgId":30,"unreadCnt":4,"attention":1,"unreadMentionMeCount":2,
        "lastReadMention":11,"yours":{"lastRead":20},"theirs":{"lastRead":"x","lastDelivered":25},"patchVersion":"p7",
        "delUpto":3,"suspicious":true,"stranger":0,"noRecentsUpdate":true,
        "mchatState":{"infoVersion":"i1","membersVersion":"m1"},
        "persons":[{"sn":"chat@x","friendly":"Chat","official":true},{"sn":"b","friendly":"Bee"}],
        "tail":{"olderMsgId":10,"messages":[{"msgId":30,"text":"c"},{"msgId":20,"text":"b"}]},
        "intro":{"messages":[{"msgId":1,"text":"i1"},{"msgId":2,"text":"i2"}]},
        "lastMessageHeads":[{"sn":"b"},{"nosn":1},{"sn":"z"}],
        "parentTopic":{"chatId":"p@x","messageId":77}})")),
              0);
    const auto& s = e.get_dlg_state();
    EXPECT_EQ(s.get_unreads(), 4u);
    EXPECT_TRUE(s.get_attention());
    EXPECT_EQ(s.get_unread_mention_count(), 2u);
    EXPECT_EQ(s.get_last_read_mention(), 11);
    EXPECT_EQ(s.get_yours_last_read(), 20);
    EXPECT_EQ(s.get_theirs_last_read(), -1); // not a number
    EXPECT_EQ(s.get_theirs_last_delivered(), 25);
    EXPECT_EQ(s.get_patch_version(), "p7");
    EXPECT_EQ(s.get_del_up_to(), 3);
    EXPECT_TRUE(s.get_suspicious());
    EXPECT_FALSE(s.get_stranger());
    EXPECT_TRUE(s.get_no_recents_update());
    EXPECT_EQ(s.get_info_version(), std::optional<std::string>("i1"));
    EXPECT_EQ(s.get_members_version(), std::optional<std::string>("m1"));
    EXPECT_EQ(s.get_friendly(), "Chat");
    EXPECT_TRUE(s.get_official());
    const std::vector<std::pair<std::string, std::string>> heads = {{"b", "Bee"}, {"z", ""}};
    EXPECT_EQ(s.get_heads(), heads);
    ASSERT_TRUE(s.get_parent_topic().has_value());
    EXPECT_EQ(s.get_parent_topic()->get_chat_id(), "p@x");

    // the tail comes newest first and is read from its end; the intro in order
    EXPECT_EQ(dlg_event_ids(*e.get_messages()), (std::vector<int64_t>{20, 30}));
    EXPECT_EQ(e.get_messages()->front()->get_prev_msgid(), 10);
    EXPECT_EQ(dlg_event_ids(*e.get_intro_messages()), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(e.get_persons()->size(), 2u);
}

TEST(DlgStateEvent, WrongTypesKeepTheDefaults)
{
    fetch_event_dlg_state e;
    ASSERT_EQ(e.parse(parse_json(R"({"sn":"a","lastMsgId":9,"unreadCnt":-1,"attention":"yes","yours":5,"mchatState":"v"})")), 0);
    EXPECT_EQ(e.get_dlg_state().get_unreads(), 0u);
    EXPECT_FALSE(e.get_dlg_state().get_attention());
    EXPECT_EQ(e.get_dlg_state().get_yours_last_read(), -1);
    EXPECT_FALSE(e.get_dlg_state().get_info_version().has_value());
}

TEST(DlgStateEvent, BadMessageListStopsAfterWhatWasRead)
{
    struct case_t
    {
        const char* json;
        const char* log_line;
    };
    const case_t cases[] = {
        {R"({"sn":"c","lastMsgId":5,"mchatState":{"infoVersion":"i"},"persons":[{"sn":"c","friendly":"C"}],
            "tail":{"messages":"x"},"intro":{"messages":[{"msgId":1}]},"lastMessageHeads":[{"sn":"c"}],
            "parentTopic":{"chatId":"p"}})",
         "failed to parse incoming tail dlg state messages"},
        {R"({"sn":"c","lastMsgId":5,"mchatState":{"infoVersion":"i"},"persons":[{"sn":"c","friendly":"C"}],
            "intro":{"messages":{}},"lastMessageHeads":[{"sn":"c"}]})",
         "failed to parse incoming intro dlg state messages"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.log_line);
        testing_support::log_capture log;
        fetch_event_dlg_state e;
        EXPECT_EQ(e.parse(parse_json(c.json)), 15);
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.log_line)));
        // state, persons and versions were read; the rest was not
        EXPECT_EQ(e.get_dlg_state().get_last_msgid(), 5);
        EXPECT_EQ(e.get_dlg_state().get_info_version(), std::optional<std::string>("i"));
        EXPECT_EQ(e.get_persons()->size(), 1u);
        EXPECT_TRUE(e.get_intro_messages()->empty());
        EXPECT_EQ(e.get_dlg_state().get_friendly(), "");
        EXPECT_TRUE(e.get_dlg_state().get_heads().empty());
        EXPECT_FALSE(e.get_dlg_state().get_parent_topic().has_value());
    }
}

TEST(DlgStateEvent, AbsentMessagesAddNothing)
{
    fetch_event_dlg_state e;
    EXPECT_EQ(e.parse(parse_json(R"({"sn":"c","lastMsgId":5,"tail":{"olderMsgId":3},"intro":{}})")), 0);
    EXPECT_TRUE(e.get_messages()->empty());
    EXPECT_TRUE(e.get_intro_messages()->empty());
}
