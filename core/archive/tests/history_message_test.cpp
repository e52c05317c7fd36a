#include <algorithm>
#include <string>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "core/archive/dlg_state.h"
#include "core/archive/history_message.h"
#include "libquorix/src/quorix.h"
#include "tests/support/json_text.h"

using core::archive::chat_event_type;
using core::archive::history_message;

namespace
{
    history_message read(const std::string& _json, std::string_view _owner = "chat@example.org")
    {
        history_message msg;
        EXPECT_EQ(msg.unserialize(testing_support::parse_json(_json), _owner), 0);
        return msg;
    }
} // namespace

TEST(HistoryMessage, DefaultRecord)
{
    const history_message m;
    EXPECT_EQ(m.get_msgid(), -1);
    EXPECT_EQ(m.get_prev_msgid(), -1);
    EXPECT_EQ(m.get_time(), 0);
    EXPECT_EQ(m.get_flags(), 0u);
    EXPECT_FALSE(m.get_chat_data() || m.get_sticker() || m.get_chat_event_data() || m.is_scheduled());
}

TEST(HistoryMessage, HeaderFields)
{
    const auto m = read(R"({"msgId":70000000001,"reqId":"r-1","time":-5,"outgoing":true,"fromScheduled":true,
        "updatePatchVersion":"v9","hideEdit":true,"thread":{"threadId":"t1"},"deeplink":"dl",
        "sticker":{"id":"ext:1:sticker:2"},"scheduledMsgId":4,"unknownMember":{"x":1}})");
    EXPECT_EQ(m.get_msgid(), 70000000001);
    EXPECT_EQ(m.get_internal_id(), "r-1");
    EXPECT_EQ(m.get_time(), -5);
    EXPECT_TRUE(m.is_outgoing());
    EXPECT_TRUE(m.is_sent_from_scheduled());
    EXPECT_EQ(m.get_update_patch_version(), "v9");
    EXPECT_TRUE(m.is_hide_edit());
    EXPECT_EQ(m.get_thread_id(), "t1");
    EXPECT_EQ(m.get_deeplink(), "dl");
    EXPECT_EQ(m.get_displayed_text(), "ext:1:sticker:2");
    ASSERT_TRUE(m.is_scheduled());
    EXPECT_EQ(m.get_scheduled_meta()->id, 4);
    EXPECT_EQ(m.get_scheduled_meta()->time, 0);
}

TEST(HistoryMessage, OutgoingFalseClearsOnlyItsBit)
{
    rapidjson::Document doc;
    doc.Parse(R"({"outgoing":false})");
    history_message m;
    m.set_outgoing(true);
    m.set_deleted(true);
    m.unserialize(doc, "");
    EXPECT_FALSE(m.is_outgoing());
    EXPECT_TRUE(m.is_deleted());
}

TEST(HistoryMessage, TextAndParts)
{
    struct case_t
    {
        const char* json;
        const char* text;
    };
    const case_t cases[] = {
        {R"({"text":"top","parts":[{"mediaType":"text","text":"a"},{"mediaType":"text","text":"b"}]})", "b"},
        {R"({"text":"top","parts":[{"mediaType":"sticker","stickerId":"ext:1:sticker:2"}]})", ""},
        {R"({"text":"top","parts":{"mediaType":"text","text":"a"}})", "top"},
        {R"({"text":"top","parts":[{"text":"no media type"},7]})", ""},
        // a shared contact without a chat event shows no text
        {R"({"parts":[{"mediaType":"text","text":"card","contact":{"phone":"+100","name":"Ann"}}]})", ""},
        {R"({"parts":[{"mediaType":"text","text":"card","contact":{"name":"Ann"}}]})", "card"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(read(c.json).get_text(), c.text);
    }

    const auto m = read(R"({"parts":[{"mediaType":"text","text":"see","format":{"bold":[{"offset":0,"length":3}]},
        "captionedContent":{"url":"https://example.org/f","caption":"file"},"geo":{"name":"Here","lat":1.5,"long":2.5}}]})");
    EXPECT_EQ(m.get_url(), "https://example.org/f");
    EXPECT_EQ(m.get_description(), "file");
    ASSERT_TRUE(m.get_format());
    EXPECT_EQ(m.get_format()->size(), 1u);
    ASSERT_TRUE(m.get_geo());
    EXPECT_EQ(m.get_geo()->name, "Here");
    EXPECT_DOUBLE_EQ(m.get_geo()->long_, 2.5);
}

TEST(HistoryMessage, ChatPartAndMentions)
{
    auto m = read(R"({"chat":{"sender":"bob@uin.vux.org@uin.vux","name":"Team"},"mentions":["a","b",3]})");
    ASSERT_TRUE(m.get_chat_data());
    EXPECT_EQ(m.get_chat_data()->sender, "bob@uin.vux.org");
    EXPECT_EQ(m.get_chat_data()->name, "Team");
    EXPECT_EQ(m.get_mentions().size(), 2u);
    EXPECT_EQ(m.get_mentions().at("a"), "a");

    m = read(R"({"chat":{"name":"Team"},"mentions":["a"]})");
    ASSERT_TRUE(m.get_chat_data());
    EXPECT_TRUE(m.get_chat_data()->sender.empty());
    EXPECT_TRUE(m.get_chat_data()->name.empty());

    m = read(R"({"mentions":["a"],"mentions":null})");
    EXPECT_TRUE(m.get_mentions().empty());
}

TEST(HistoryMessage, Quotes)
{
    const auto m = read(R"({"parts":[
        {"mediaType":"forward","text":"gone","sn":"bob","msgId":"123","time":9,"contact":{"phone":"+1"},"chat":{"sn":"c","stamp":"s"}},
        {"mediaType":"quote","text":"q","msgId":123,"stickerId":"ext:12:sticker:345"},
        {"mediaType":"quote","stickerId":"ext:12:sticker"},
        {"mediaType":"quote","stickerId":"ext:x:sticker:5","contact":{"name":"no phone"},"text":"kept"}]})");
    const auto& q = m.get_quotes();
    ASSERT_EQ(q.size(), 4u);
    EXPECT_TRUE(q[0].is_forward);
    EXPECT_TRUE(q[0].text.empty());
    EXPECT_EQ(q[0].msg_id, 123);
    EXPECT_EQ(q[0].time, 9);
    EXPECT_EQ(q[0].chat_stamp, "s");
    EXPECT_FALSE(q[1].is_forward);
    EXPECT_EQ(q[1].msg_id, 123);
    EXPECT_EQ(q[1].get_sticker(), "ext:12:sticker:345");
    EXPECT_EQ(q[2].set_id, 0);
    EXPECT_EQ(q[2].sticker_id, 0);
    EXPECT_EQ(q[3].set_id, 0);
    EXPECT_EQ(q[3].sticker_id, 5);
    EXPECT_FALSE(q[3].shared_contact);
    EXPECT_EQ(q[3].text, "kept");
}

TEST(HistoryMessage, EventMessages)
{
    auto m = read(R"({"class":"event","text":"Bob joined","captchaChallenge":{}})");
    ASSERT_TRUE(m.get_chat_event_data());
    EXPECT_EQ(m.get_chat_event_data()->get_type(), chat_event_type::generic);
    EXPECT_EQ(m.get_chat_event_data()->get_generic_text(), "Bob joined");
    EXPECT_TRUE(m.get_chat_event_data()->is_captcha_present());

    m = read(R"({"class":"event"})");
    EXPECT_FALSE(m.get_chat_event_data());
}

TEST(HistoryMessage, CopyOwnsItsParts)
{
    auto original = read(R"({"msgId":1,"class":"event","text":"e","chat":{"sender":"bob"}})");
    history_message copy(original);
    ASSERT_TRUE(copy.get_chat_event_data());
    EXPECT_NE(copy.get_chat_event_data(), original.get_chat_event_data());
    copy.get_chat_event_data()->set_generic_text("changed");
    copy.set_chat_data({"eve", {}, "x"});
    EXPECT_EQ(original.get_chat_event_data()->get_generic_text(), "e");
    EXPECT_EQ(original.get_chat_data()->sender, "bob");
}

TEST(HistoryMessage, PatchFactories)
{
    const auto event = std::make_shared<core::archive::chat_event_data>(chat_event_type::generic);
    struct case_t
    {
        const char* name;
        core::archive::history_message_sptr msg;
        uint32_t flags;
    };
    const case_t cases[] = {
        {"deleted", history_message::make_deleted_patch(5, ""), 0x10 | 0x20},
        {"updated", history_message::make_updated_patch(5, ""), 0x10 | 0x80},
        {"modified", history_message::make_modified_patch(5, "", event), 0x10 | 0x80 | 0x40},
        {"cleared", history_message::make_cleared_patch(5, ""), 0x10 | 0x100},
        {"full reload", history_message::make_updated(5, "r"), 0x80},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.msg->get_msgid(), 5);
        EXPECT_EQ(c.msg->get_flags(), c.flags);
    }
    EXPECT_EQ(cases[2].msg->get_chat_event_data(), event);
}

TEST(HistoryMessage, EventPersons)
{
    auto persons = std::make_shared<core::archive::persons_map::element_type>();
    (*persons)["a"] = {"Ann", "", std::nullopt};
    (*persons)["boss"] = {"Boss", "", std::nullopt};

    core::archive::chat_event_data added(chat_event_type::mchat_add_members);
    added.set_sender("boss");
    added.set_members({"a@uin.vux", "b"});
    added.apply_persons(persons);
    EXPECT_EQ(added.get_sender_friendly(), "Boss");
    EXPECT_EQ(added.get_members(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(added.get_members_friendly(), (std::vector<std::string>{"Ann", "b"}));

    core::archive::chat_event_data reg(chat_event_type::buddy_reg);
    reg.set_sender("boss");
    reg.apply_persons(persons);
    EXPECT_TRUE(reg.get_sender_friendly().empty());
}

TEST(DlgState, MessagesAndPin)
{
    core::archive::dlg_state state;
    EXPECT_EQ(state.get_last_msgid(), -1);
    EXPECT_FALSE(state.has_pinned_message());
    state.set_last_msgid(0);
    EXPECT_FALSE(state.has_last_msgid());

    history_message pinned;
    pinned.set_msgid(9);
    state.set_pinned_message(pinned);
    state.set_last_msgid(12);
    const core::archive::dlg_state copy(state);
    state.clear_pinned_message();
    EXPECT_FALSE(state.has_pinned_message());
    EXPECT_TRUE(copy.has_pinned_message());
    EXPECT_EQ(copy.get_last_msgid(), 12);
}

TEST(HistoryMessage, CallRecords)
{
    struct case_t
    {
        const char* voip;
        bool present;
        int32_t type;
        int32_t duration;
    };
    const case_t cases[] = {
        {R"({"type":"terminate","subtype":"missed","duration":75})", true, 2, 75},
        {R"({"type":"terminate"})", true, 5, -1},
        {R"({"type":"terminate","duration":0})", true, 5, 0},
        {R"({"type":"terminate","duration":75})", true, 3, 75},
        {R"({"type":"terminate","duration":82800})", true, 3, 82800},
        {R"({"type":"terminate","duration":82801})", true, 5, -1},
        {R"({"type":"terminate","duration":-4})", true, 5, -1},
        {R"({"type":"accept"})", true, 4, -1},
        {R"({"type":"accept","subtype":"video"})", false, 0, 0},
        {R"({"type":"terminate","subtype":1})", false, 0, 0},
        {R"({"subtype":"missed"})", false, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.voip);
        const auto m = read(std::string(R"({"msgId":1,"voip":)") + c.voip + "}", "peer");
        ASSERT_EQ(m.get_voip().has_value(), c.present);
        if (!c.present)
            continue;
        EXPECT_EQ(m.get_voip()->type, c.type);
        EXPECT_EQ(m.get_voip()->duration_sec, c.duration);
        EXPECT_EQ(m.get_voip()->sender_aimid, "peer");
    }

    // the call's direction decides, and an unknown one counts as outgoing
    auto m = read(R"({"outgoing":true,"voip":{"type":"accept","inCall":true,"video":1,
        "conference":{"partyList":[{"sn":"a"},{"x":1},{"sn":"b"}]}}})",
                  "peer");
    EXPECT_FALSE(m.is_outgoing());
    EXPECT_TRUE(m.get_voip()->is_video);
    EXPECT_EQ(m.get_voip()->conf_members, (std::vector<std::string>{"a", "b"}));
    m = read(R"({"outgoing":false,"voip":{"type":"accept","inCall":5}})", "peer");
    EXPECT_TRUE(m.is_outgoing());

    auto persons = std::make_shared<core::archive::persons_map::element_type>();
    m.apply_persons(persons);
    EXPECT_EQ(m.get_voip()->sender_friendly, "peer");
    (*persons)["peer"] = {"Peer", "", std::nullopt};
    m.apply_persons_to_voip(persons);
    EXPECT_EQ(m.get_voip()->sender_friendly, "Peer");
}

TEST(HistoryMessage, InlineKeyboard)
{
    const auto m = read(R"({"inlineKeyboardMarkup": [ [ {"text": "Yes", "callbackData": "y", "style": 5} ], "not a row" ]})");
    ASSERT_EQ(m.get_buttons().size(), 2u);
    ASSERT_EQ(m.get_buttons()[0].size(), 1u);
    EXPECT_EQ(m.get_buttons()[0][0].callback_data, "y");
    EXPECT_TRUE(m.get_buttons()[0][0].style.empty());
    EXPECT_TRUE(m.get_buttons()[1].empty());
    EXPECT_EQ(m.get_buttons_json(), R"([[{"text":"Yes","callbackData":"y","style":5}],"not a row"])");

    EXPECT_TRUE(read(R"({"inlineKeyboardMarkup":{"text":"x"}})").get_buttons_json().empty());
}

namespace history_message_edit_support
{
    core::archive::history_message_sptr text_edit(const std::string& _text)
    {
        auto m = history_message::make_modified_patch(1, "", nullptr);
        m->set_chat_event_data(nullptr);
        m->set_text(_text);
        return m;
    }

    history_message file_message(const std::string& _local_path, const std::string& _uri)
    {
        history_message m;
        m.set_file_sharing_data(core::archive::file_sharing_data(_local_path, _uri, std::nullopt, std::nullopt));
        return m;
    }
} // namespace history_message_edit_support

using history_message_edit_support::file_message;
using history_message_edit_support::text_edit;

TEST(HistoryMessage, ApplyModifications)
{
    const auto sticker_edit = text_edit("ignored");
    sticker_edit->set_sticker("ext:1:sticker:2");
    const auto event_edit = history_message::make_modified_patch(1, "", nullptr);
    const auto nothing = history_message::make_updated_patch(1, "");

    struct case_t
    {
        const char* name;
        std::vector<core::archive::history_message_sptr> modifications;
        const char* text;
        bool file_kept;
        bool deleted_event;
    };
    const case_t cases[] = {
        {"an edit leaves plain text", {text_edit("new")}, "new", false, false},
        {"two edits: the last wins", {text_edit("one"), text_edit("two")}, "two", false, false},
        {"an edit with a sticker gives the sticker reference", {sticker_edit}, "ext:1:sticker:2", false, false},
        {"an event replaces the body", {event_edit}, "old", false, true},
        {"an empty modification changes nothing", {nothing, nullptr}, "old", true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto m = file_message("", "https://files.example.org/get/00a0b");
        m.set_msgid(9);
        m.set_text("old");
        m.set_deleted(true);
        m.set_mentions({{"a", "Ann"}});
        m.apply_modifications(c.modifications);
        EXPECT_EQ(m.get_text(), c.text);
        EXPECT_FALSE(m.get_sticker());
        EXPECT_EQ(m.get_file_sharing_data().has_value(), c.file_kept);
        EXPECT_EQ(m.is_deleted_event(), c.deleted_event);
        // flags, ids and the other parts stay
        EXPECT_EQ(m.get_msgid(), 9);
        EXPECT_TRUE(m.is_deleted());
        EXPECT_EQ(m.get_mentions().size(), 1u);
    }

    // the event is a copy of its own
    auto m = read(R"({"text":"t"})");
    m.apply_modifications({event_edit});
    EXPECT_NE(m.get_chat_event_data(), event_edit->get_chat_event_data());
}

TEST(HistoryMessage, CopyBodyKeepsIdentity)
{
    auto stored = read(R"({"msgId":5,"reqId":"r","time":100,"outgoing":true,"text":"old","sticker":{"id":"ext:1:sticker:2"},
        "reactions":{"exist":true},"inlineKeyboardMarkup":[[{"text":"B"}]],
        "parts":[{"mediaType":"text","text":"old","captionedContent":{"caption":"c","format":{"bold":[{"offset":0,"length":1}]}}}]})");
    stored.set_prev_msgid(4);
    stored.set_data_position(300, 30);
    const auto newer = read(R"({"msgId":99,"reqId":"x","time":200,"updatePatchVersion":"3","class":"event","text":"joined",
        "thread":{"threadId":"t"},"mentions":["a"],"chat":{"sender":"bob"}})");

    stored.copy_body_from(newer);
    EXPECT_EQ(stored.get_text(), "joined");
    EXPECT_FALSE(stored.get_sticker());
    ASSERT_TRUE(stored.get_chat_event_data());
    EXPECT_NE(stored.get_chat_event_data(), newer.get_chat_event_data());
    EXPECT_FALSE(stored.get_description_format());
    EXPECT_EQ(stored.get_update_patch_version(), "3");
    EXPECT_EQ(stored.get_thread_id(), "t");
    EXPECT_EQ(stored.get_chat_data()->sender, "bob");
    EXPECT_EQ(stored.get_mentions().size(), 1u);
    // identity, flags, reactions, keyboard and data position stay
    EXPECT_EQ(stored.get_msgid(), 5);
    EXPECT_EQ(stored.get_prev_msgid(), 4);
    EXPECT_EQ(stored.get_internal_id(), "r");
    EXPECT_EQ(stored.get_time(), 100);
    EXPECT_TRUE(stored.is_outgoing());
    EXPECT_TRUE(stored.has_reactions());
    EXPECT_EQ(stored.get_buttons().size(), 1u);
    EXPECT_EQ(stored.get_data_offset(), 300);
}

TEST(HistoryMessage, SameContent)
{
    history_message sticker;
    sticker.set_sticker("ext:1:sticker:2");
    history_message other_sticker;
    other_sticker.set_sticker("ext:3:sticker:4");
    const auto text_a = read(R"({"text":"a"})");
    const auto text_b = read(R"({"text":"b"})");
    const auto event_a = read(R"({"class":"event","text":"a"})");
    const auto event_b = read(R"({"class":"event","text":"b"})");
    const auto deleted = history_message::make_modified_patch(1, "", nullptr);

    struct case_t
    {
        const char* name;
        history_message lhs;
        history_message rhs;
        bool same;
    };
    const case_t cases[] = {
        {"stickers", sticker, other_sticker, true},
        {"sticker and text", sticker, text_a, false},
        {"equal texts", text_a, read(R"({"text":"a"})"), true},
        {"different texts", text_a, text_b, false},
        {"events of one type", event_a, event_b, true},
        {"events of two types", event_a, *deleted, false},
        {"files: same URI, other paths", file_message("/a", "u1"), file_message("/b", "u1"), true},
        {"files: same path, other URIs", file_message("/a", "u1"), file_message("/a", "u2"), true},
        {"files: no paths, other URIs", file_message("", "u1"), file_message("", "u2"), false},
        {"files: one path, other URIs", file_message("/a", "u1"), file_message("", "u2"), false},
        {"file and text", file_message("/a", "u1"), text_a, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.lhs.has_same_content(c.rhs), c.same);
        EXPECT_EQ(c.rhs.has_same_content(c.lhs), c.same);
    }
    EXPECT_EQ(sticker.get_content_kind(), 5);
    EXPECT_EQ(file_message("/a", "").get_content_kind(), 3);
    EXPECT_EQ(event_a.get_content_kind(), 6);
    EXPECT_EQ(text_a.get_content_kind(), 2);
}

TEST(HistoryMessage, PendingDeletionMarks)
{
    auto m = std::make_shared<history_message>(read(R"({"msgId":3,"text":"t","outgoing":true})"));
    history_message::to_deleted_patch(m);
    EXPECT_EQ(m->get_flags(), 0x4u | 0x10 | 0x20);
    EXPECT_FALSE(m->is_deleted_event());

    m = std::make_shared<history_message>(read(R"({"msgId":3,"class":"event","text":"e"})"));
    history_message::to_deleted_event(m);
    EXPECT_EQ(m->get_flags(), 0x10u | 0x40);
    EXPECT_TRUE(m->is_deleted_event());
    EXPECT_EQ(m->get_text(), "e");

    history_message::to_deleted_patch(nullptr);
    history_message::to_deleted_event(nullptr);
}

TEST(HistoryMessage, FeatureSetsFromTheRemoteConfiguration)
{
    using core::archive::message_features;
    using core::archive::parse_message_features;
    EXPECT_EQ(parse_message_features(R"(["poll2",7,"story",null])"), (message_features{"poll2", "story"}));
    for (const char* not_a_list : {"", "{\"a\":1}", "\"poll2\"", "[\"unterminated"})
        EXPECT_TRUE(parse_message_features(not_a_list).empty()) << not_a_list;

    ASSERT_TRUE(quorixlib::testing::set_values(R"({"messages_features":"[\"story\"]","message_part_features":"[\"poll2\",\"voice2\"]"})"));
    const auto sets = core::archive::load_message_feature_sets();
    quorixlib::testing::clear_values();
    EXPECT_EQ(sets.messages, (message_features{"story"}));
    EXPECT_EQ(sets.parts, (message_features{"poll2", "voice2"}));
    EXPECT_TRUE(core::archive::load_message_feature_sets().messages.empty());
}

TEST(HistoryMessage, UnsupportedFeaturesKeepTheWholeObject)
{
    const core::archive::message_feature_sets features{{"story"}, {"poll2", "voice2"}};
    struct case_t
    {
        const char* name;
        const char* json;
        bool unsupported;
    };
    const case_t cases[] = {
        {"listed top-level member", R"({"msgId":5, "story":{"id":1},"text":"kept"})", true},
        {"unlisted top-level member", R"({"msgId":5,"reel":{"id":1},"text":"kept"})", false},
        {"listed part media type", R"({"msgId":5,"text":"kept","parts":[{"mediaType":"voice2"},{"mediaType":"text","text":"kept"}]})",
         true},
        {"unlisted part media type", R"({"msgId":5,"parts":[{"mediaType":"voice3"},{"mediaType":"text","text":"kept"}]})", false},
        {"listed member of a text part", R"({"msgId":5,"parts":[{"mediaType":"text","text":"kept","poll2":{}}]})", true},
        {"quote holding a listed member",
         R"({"msgId":5,"parts":[{"mediaType":"quote","text":"q","story":{}},{"mediaType":"text","text":"kept"}]})", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        history_message m;
        EXPECT_EQ(m.unserialize(testing_support::parse_json(c.json), "owner@example.org", features), 0);
        EXPECT_EQ(m.is_unsupported(), c.unsupported);
        // what the client understands is still read
        EXPECT_EQ(m.get_msgid(), 5);
        EXPECT_EQ(m.get_text(), "kept");
        EXPECT_TRUE(m.get_quotes().empty());
        if (c.unsupported)
        {
            // the object in compact form, in document order
            auto compact = std::string(c.json);
            compact.erase(std::remove(compact.begin(), compact.end(), ' '), compact.end());
            EXPECT_EQ(m.get_raw_json(), compact);
            EXPECT_EQ(m.get_raw_json_sender(), "owner@example.org");
        }
        else
        {
            EXPECT_TRUE(m.get_raw_json().empty());
        }
    }
}

TEST(HistoryMessage, PollAndTaskOfATextPart)
{
    const auto m =
        read(R"({"parts":[{"mediaType":"text","text":"vote","poll":{"id":"p1","type":"anon","answers":[{"answerId":"a","text":"Yes"}]},
        "task":{"taskId":"k1","title":"Do it"}}]})");
    ASSERT_TRUE(m.get_poll());
    EXPECT_EQ(m.get_poll()->id, "p1");
    ASSERT_TRUE(m.get_task());
    EXPECT_EQ(m.get_task()->id, "k1");
    EXPECT_TRUE(m.has_poll() && m.has_task());

    const auto wrong_types = read(R"({"parts":[{"mediaType":"text","text":"t","poll":"p1","task":7}]})");
    EXPECT_FALSE(wrong_types.get_poll());
    EXPECT_FALSE(wrong_types.get_task());
}
