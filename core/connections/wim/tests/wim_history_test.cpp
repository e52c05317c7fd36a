#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "core/connections/wim/kestrum_packet.h"
#include "core/connections/wim/wim_history.h"
#include "tests/support/json_text.h"
#include "tests/support/log_capture.h"

using core::archive::history_block;
using core::wim::history_patch;
using core::wim::history_patch_type;

namespace
{
    using testing_support::parse_json;

    std::string message_list(const std::vector<int64_t>& _ids)
    {
        std::string out = "[";
        for (size_t i = 0; i < _ids.size(); ++i)
            out +=
                (i ? "," : "") + std::string(R"({"msgId":)") + std::to_string(_ids[i]) + R"(,"text":"m)" + std::to_string(_ids[i]) + "\"}";
        return out + "]";
    }

    std::vector<std::pair<int64_t, int64_t>> ids_of(const history_block& _messages)
    {
        std::vector<std::pair<int64_t, int64_t>> ids;
        for (const auto& m : _messages)
            ids.emplace_back(m->get_msgid(), m->get_prev_msgid());
        return ids;
    }
} // namespace

TEST(WimHistory, OrderAndChainingOfMessages)
{
    struct case_t
    {
        const char* name;
        std::vector<int64_t> json_ids;
        int32_t order;
        int64_t older;
        std::vector<std::pair<int64_t, int64_t>> expected; // (id, previous id)
    };
    const case_t cases[] = {
        {"newest first read backwards", {30, 20, 10}, core::wim::history_order_newest_first, 5, {{10, 5}, {20, 10}, {30, 20}}},
        {"array order", {10, 20, 30}, 0, -1, {{10, -1}, {20, 10}, {30, 20}}},
        // the service repeats the boundary message: it is dropped and the chain starts at the older id
        {"boundary dropped", {30, 20, 10}, core::wim::history_order_newest_first, 10, {{20, 10}, {30, 20}}},
        {"repeat inside the page dropped", {10, 10, 20}, 0, 1, {{10, 1}, {20, 10}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto doc = parse_json(R"({"messages":)" + message_list(c.json_ids) + "}");
        history_block messages;
        ASSERT_TRUE(core::wim::parse_history_messages(doc, "messages", c.older, "chat@example.org", messages, core::wim::parse_persons(doc),
                                                      c.order));
        EXPECT_EQ(ids_of(messages), c.expected);
    }
}

TEST(WimHistory, BoundaryMessageIsLogged)
{
    testing_support::log_capture log;
    const auto doc = parse_json(R"({"messages":)" + message_list({30, 20, 10}) + "}");
    history_block messages;
    ASSERT_TRUE(core::wim::parse_history_messages(doc, "messages", 10, "chat@example.org", messages, nullptr,
                                                  core::wim::history_order_newest_first));
    EXPECT_EQ(log.count("server issue detected, message skipped older_msg_id=<10> prev_msg_id=<10> msg_id=<10>"), 1);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0]->get_text(), "m20");
}

TEST(WimHistory, MessagesMemberShapes)
{
    struct case_t
    {
        const char* json;
        bool result;
        size_t count;
    };
    const case_t cases[] = {
        {R"({"other":[]})", true, 0},
        {R"({"messages":[]})", true, 0},
        {R"({"messages":{"msgId":1}})", false, 0},
        {R"({"messages":"1"})", false, 0},
        // a malformed element still gives a message
        {R"({"messages":[{"msgId":1},"junk",{"msgId":2,"time":"x"}]})", true, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        const auto doc = parse_json(c.json);
        history_block messages;
        EXPECT_EQ(core::wim::parse_history_messages(doc, "messages", 0, "chat", messages, nullptr, 0), c.result);
        EXPECT_EQ(messages.size(), c.count);
    }
}

TEST(WimHistory, SenderNamesComeFromTheSendersOwnEntry)
{
    // "aaa" sorts first: the sender must never borrow that entry
    const auto doc = parse_json(R"({
        "persons":[{"sn":"aaa@example.org","friendly":"First"},{"sn":"bob@example.org","friendly":"Bob"},
                   {"sn":"peer@example.org","friendly":"Peer"},{"sn":"carol@example.org","friendly":"Carol"}],
        "messages":[
            {"msgId":1,"chat":{"sender":"bob@example.org","name":"Team"}},
            {"msgId":2,"chat":{"sender":"stranger@example.org"}},
            {"msgId":3,"chat":{"sender":"carol@example.org@uin.vux"}},
            {"msgId":4},
            {"msgId":5,"outgoing":true},
            {"msgId":6,"mentions":["bob@example.org","nobody"],
             "parts":[{"mediaType":"quote","sn":"carol@example.org","text":"q"},{"mediaType":"text","text":"t"}]}
        ]})");
    history_block messages;
    ASSERT_TRUE(core::wim::parse_history_messages(doc, "messages", -1, "peer@example.org", messages, core::wim::parse_persons(doc), 0));
    ASSERT_EQ(messages.size(), 6u);

    const std::pair<int64_t, std::string> expected[] = {
        {1, "Bob"}, {2, ""}, {3, "Carol"}, {4, "Peer"}, {5, ""}, {6, "Peer"},
    };
    for (size_t i = 0; i < messages.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(messages[i]->get_msgid(), expected[i].first);
        EXPECT_EQ(messages[i]->get_sender_friendly(), expected[i].second);
    }
    EXPECT_EQ(messages[0]->get_chat_data()->person.friendly, "Bob");
    EXPECT_EQ(messages[2]->get_chat_data()->sender, "carol@example.org");
    EXPECT_EQ(messages[5]->get_mentions().at("bob@example.org"), "Bob");
    EXPECT_EQ(messages[5]->get_mentions().at("nobody"), "nobody");
    ASSERT_EQ(messages[5]->get_quotes().size(), 1u);
    EXPECT_EQ(messages[5]->get_quotes()[0].sender_friendly, "Carol");
}

TEST(WimHistory, PatchListKeepsOnePatchPerIdAndKind)
{
    struct case_t
    {
        const char* name;
        const char* json;
        std::vector<history_patch> expected;
    };
    using t = history_patch_type;
    const case_t cases[] = {
        {"modify then delete", R"([{"msgId":7,"type":"modify"},{"msgId":7,"type":"delete"}])", {{7, t::deleted}}},
        {"delete then modify", R"([{"msgId":7,"type":"delete"},{"msgId":7,"type":"modify"}])", {{7, t::deleted}}},
        {"delete wins over every later patch",
         R"([{"msgId":7,"type":"delete"},{"msgId":7,"type":"update"},{"msgId":7,"type":"clear"},{"msgId":7,"type":"setReactions"}])",
         {{7, t::deleted}}},
        {"later non-delete replaces", R"([{"msgId":7,"type":"modify"},{"msgId":7,"type":"update"}])", {{7, t::updated}}},
        {"pinned then unpinned", R"([{"msgId":7,"type":"pinned"},{"msgId":7,"type":"unpinned"}])", {{7, t::unpinned}}},
        {"pins apart from changes of the same id",
         R"([{"msgId":7,"type":"delete"},{"msgId":7,"type":"pinned"}])",
         {{7, t::deleted}, {7, t::pinned}}},
        {"changes by id, then pins by id",
         R"([{"msgId":9,"type":"unpinned"},{"msgId":30,"type":"addThread"},{"msgId":3,"type":"pinned"},{"msgId":10,"type":"clear"}])",
         {{10, t::cleared}, {30, t::thread_added}, {3, t::pinned}, {9, t::unpinned}}},
        {"unknown, incomplete and mistyped entries skipped",
         R"([{"msgId":1,"type":"explode"},{"msgId":2},{"type":"delete"},{"msgId":"3","type":"delete"},{"msgId":4,"type":5},"x",
             {"msgId":5,"type":"Delete"},{"msgId":6,"type":"setReactions"}])",
         {{6, t::reactions}}},
        {"not an array", R"({"msgId":1,"type":"delete"})", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::wim::parse_history_patches(parse_json(c.json)), c.expected);
    }
}

TEST(WimHistory, PatchesBecomeModificationMessages)
{
    const auto doc = parse_json(R"({"messages":[{"msgId":5,"class":"event","text":"Bob left"},{"msgId":6,"text":"hi"}]})");
    history_block messages;
    ASSERT_TRUE(core::wim::parse_history_messages(doc, "messages", 0, "chat", messages, nullptr, 0));
    ASSERT_EQ(messages.size(), 2u);
    const auto event = messages[0]->get_chat_event_data();
    ASSERT_TRUE(event);

    using t = history_patch_type;
    const std::vector<history_patch> patches = {{1, t::deleted}, {5, t::modified},  {6, t::modified},     {2, t::updated},
                                                {3, t::cleared}, {4, t::reactions}, {8, t::thread_added}, {9, t::pinned}};
    core::archive::dlg_state state;
    bool pinned_changed = false;
    core::wim::apply_history_patches(patches, messages, pinned_changed, state);
    EXPECT_FALSE(pinned_changed);

    struct expected_t
    {
        int64_t id;
        bool patch, deleted, modified, updated, cleared;
    };
    const expected_t expected[] = {
        {1, true, true, false, false, false}, {5, true, false, true, true, false},  {6, true, false, true, true, false},
        {2, true, false, false, true, false}, {3, true, false, false, false, true}, {4, true, false, false, true, false},
        {8, true, false, false, true, false},
    };
    ASSERT_EQ(messages.size(), 2u + std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        SCOPED_TRACE(i);
        const auto& m = *messages[2 + i];
        EXPECT_EQ(m.get_msgid(), expected[i].id);
        EXPECT_EQ(m.is_patch(), expected[i].patch);
        EXPECT_EQ(m.is_deleted(), expected[i].deleted);
        EXPECT_EQ(m.is_modified(), expected[i].modified);
        EXPECT_EQ(m.is_updated(), expected[i].updated);
        EXPECT_EQ(m.is_cleared(), expected[i].cleared);
    }
    // an edit carries the event of the message it changes; without one it stands for a deletion
    EXPECT_EQ(messages[3]->get_chat_event_data(), event);
    ASSERT_TRUE(messages[4]->get_chat_event_data());
    EXPECT_TRUE(messages[4]->get_chat_event_data()->is_type_deleted());
}

TEST(WimHistory, UnpinnedPatchChangesThePinOnlyForItsMessage)
{
    struct case_t
    {
        int64_t pinned;
        int64_t unpinned;
        bool pin_left;
    };
    const case_t cases[] = {{7, 7, false}, {7, 8, true}, {-1, 8, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.unpinned);
        core::archive::dlg_state state;
        core::archive::history_message pinned;
        pinned.set_msgid(c.pinned);
        state.set_pinned_message(pinned);

        history_block messages;
        bool pinned_changed = false;
        core::wim::apply_history_patches({{c.unpinned, history_patch_type::unpinned}}, messages, pinned_changed, state);
        EXPECT_TRUE(pinned_changed);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(state.has_pinned_message(), c.pin_left);
    }
}

TEST(WimHistory, ResolvePersonNames)
{
    const auto doc = parse_json(R"({"persons":[{"sn":"bob@example.org","friendly":"Bob"}],
        "members":[{"sn":"bob@example.org"},{"sn":"eve@example.org"},{"role":"admin"},{"sn":5}]})");
    const auto names = core::wim::resolve_person_names(doc["members"], core::wim::parse_persons(doc));
    const std::vector<std::pair<std::string, std::string>> expected = {{"bob@example.org", "Bob"}, {"eve@example.org", ""}};
    EXPECT_EQ(names, expected);
}

TEST(WimHistory, ScheduledMessagesKeepArrayOrder)
{
    const auto doc = parse_json(R"({"messages":[{"msgId":3,"scheduledTime":1700000000,"scheduledMsgId":77},{"msgId":3},{"msgId":1}],
                               "bad":{}})");
    history_block messages;
    ASSERT_TRUE(core::wim::parse_scheduled_messages(doc, "chat", messages, "messages"));
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0]->get_scheduled_meta()->id, 77);
    EXPECT_EQ(messages[0]->get_scheduled_time(), 1700000000);
    for (const auto& m : messages)
        EXPECT_TRUE(m->is_scheduled());
    EXPECT_EQ(messages[2]->get_msgid(), 1);
    EXPECT_EQ(messages[2]->get_prev_msgid(), -1);

    EXPECT_FALSE(core::wim::parse_scheduled_messages(doc, "chat", messages, "bad"));
    EXPECT_TRUE(core::wim::parse_scheduled_messages(doc, "chat", messages, "missing"));
    EXPECT_EQ(messages.size(), 3u);
}

TEST(WimHistory, LastMessageOfTheDialogState)
{
    const auto doc = parse_json(R"({"messages":)" + message_list({10, 20}) + "}");
    history_block messages;
    ASSERT_TRUE(core::wim::parse_history_messages(doc, "messages", 0, "chat", messages, nullptr, 0));

    struct case_t
    {
        int64_t last_id;
        std::string text;
    };
    const case_t cases[] = {{20, "m20"}, {30, ""}, {0, ""}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.last_id);
        core::archive::dlg_state state;
        state.set_last_msgid(c.last_id);
        core::wim::set_last_message_from(messages, state);
        EXPECT_EQ(state.get_last_message().get_text(), c.text);
    }
}
