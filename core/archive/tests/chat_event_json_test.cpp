#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "common.shared/tasks/task_enums.h"
#include "core/archive/chat_event_reader.h"
#include "core/archive/history_message.h"
#include "tests/support/json_text.h"

using core::archive::chat_event_class;
using core::archive::chat_event_data;
using core::archive::chat_event_type;
using core::archive::history_message;
using testing_support::parse_json;

namespace
{
    std::shared_ptr<chat_event_data> event_of(const std::string& _json, std::string_view _owner = "owner@example.org")
    {
        history_message msg;
        EXPECT_EQ(msg.unserialize(parse_json(_json), _owner), 0);
        return msg.get_chat_event_data();
    }

    std::shared_ptr<chat_event_data> chat_event_from(const std::string& _chat_json)
    {
        return event_of(R"({"chat":)" + _chat_json + "}");
    }
} // namespace

TEST(ChatEventJson, ClassifiesFirstSignInOrder)
{
    const struct
    {
        const char* json;
        chat_event_class expected;
    } cases[] = {
        {R"({"addedToBuddyList":null,"chat":{"sender":"a","memberEvent":{"type":"invite"}}})", chat_event_class::added_to_buddy_list},
        {R"({"buddyReg":1,"bday":1})", chat_event_class::buddy_reg},
        {R"({"bday":{},"buddyFound":1})", chat_event_class::birthday},
        {R"({"buddyFound":false})", chat_event_class::buddy_found},
        {R"({"chat":{"modifiedInfo":{"stamp":5},"memberEvent":{}}})", chat_event_class::chat_info},
        {R"({"chat":{"modifiedInfo":{"colour":"red"},"memberEvent":{}}})", chat_event_class::member_event},
        {R"({"chat":{"modifiedInfo":{"colour":"red"}},"class":"event","text":"t"})", chat_event_class::generic},
        {R"({"chat":"text","memberEvent":{}})", chat_event_class::none},
        {R"({"event":{"type":"warnAboutStranger"}})", chat_event_class::warn_about_stranger},
        {R"({"event":{"type":"noLongerStranger"}})", chat_event_class::no_longer_stranger},
        {R"({"event":{"type":"statusReply"},"class":"event","text":"t"})", chat_event_class::status_reply},
        {R"({"event":{"type":"customStatusReply"}})", chat_event_class::custom_status_reply},
        {R"({"event":{"type":"taskStatusChanged"}})", chat_event_class::task},
        {R"({"event":{"type":"taskAssigneeChanged"}})", chat_event_class::task},
        {R"({"event":{"type":"taskEndDateChanged"}})", chat_event_class::task},
        {R"({"event":{"type":"taskTitleChanged"}})", chat_event_class::task},
        {R"({"event":{"type":"taskTagsChanged"}})", chat_event_class::task},
        {R"({"event":{"type":"taskPriorityChanged"}})", chat_event_class::task},
        {R"({"event":{"type":"communicationRestricted"}})", chat_event_class::communication_restricted},
        // names are compared exactly
        {R"({"event":{"type":"TaskTitleChanged"},"class":"event","text":"t"})", chat_event_class::generic},
        {R"({"event":{"type":"TaskTitleChanged"}})", chat_event_class::none},
        {R"({"event":"statusReply"})", chat_event_class::none},
        {R"({"class":"event","text":"t","voip":{}})", chat_event_class::none},
        {R"({"class":"event","text":""})", chat_event_class::none},
        {R"({"class":"Event","text":"t"})", chat_event_class::none},
        {R"({"text":"hello"})", chat_event_class::none},
        {R"([1,2])", chat_event_class::none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::archive::classify_chat_event(parse_json(c.json)), c.expected) << c.json;
}

// The message reader's event for each kind of sign.
TEST(ChatEventJson, MessageReaderBuildsTheEventOfEachKind)
{
    const struct
    {
        const char* json;
        chat_event_type type;
        const char* sender;
        bool is_channel;
    } cases[] = {
        {R"({"addedToBuddyList":true,"chat":{"sender":"x"}})", chat_event_type::added_to_buddy_list, "owner@example.org", false},
        {R"({"buddyReg":true})", chat_event_type::buddy_reg, "", false},
        {R"({"buddyFound":true})", chat_event_type::buddy_found, "", false},
        {R"({"bday":true})", chat_event_type::birthday, "", false},
        {R"({"chat":{"sender":"bob","type":"channel","modifiedInfo":{"rules":"be kind"}}})", chat_event_type::chat_rules_modified, "bob", true},
        {R"({"chat":{"sender":"bob","type":"Channel","memberEvent":{"type":"invite","members":["ann"]}}})", chat_event_type::mchat_invite, "bob", false},
        {R"({"event":{"type":"warnAboutStranger"}})", chat_event_type::warn_about_stranger, "", false},
        {R"({"event":{"type":"noLongerStranger"}})", chat_event_type::no_longer_stranger, "", false},
        {R"({"event":{"type":"statusReply","statusReply":{"sender":"eve"}},"class":"event","text":"t"})", chat_event_type::status_reply, "eve", false},
        {R"({"event":{"type":"customStatusReply","customStatusReply":{"sender":"eve"}}})", chat_event_type::custom_status_reply, "eve", false},
        {R"({"event":{"type":"taskTitleChanged","data":{"title":"T"}}})", chat_event_type::task_changed, "", false},
        {R"({"event":{"type":"communicationRestricted"}})", chat_event_type::communication_restricted, "", false},
        {R"({"class":"event","text":"Bob joined"})", chat_event_type::generic, "", false},
    };
    for (const auto& c : cases)
    {
        const auto event = event_of(c.json);
        ASSERT_TRUE(event) << c.json;
        EXPECT_EQ(event->get_type(), c.type) << c.json;
        EXPECT_EQ(event->get_sender(), c.sender) << c.json;
        EXPECT_EQ(event->is_channel(), c.is_channel) << c.json;
    }

    EXPECT_FALSE(event_of(R"({"text":"hello","chat":{"sender":"bob"}})"));
}

TEST(ChatEventJson, NullReadersFallBackToTheGenericEvent)
{
    // a recognised sign whose reader gives nothing leaves the "class" "event" fallback
    const auto event = event_of(R"({"chat":{"sender":"bob","modifiedInfo":{"joinModeration":"yes"}},"class":"event","text":"changed"})");
    ASSERT_TRUE(event);
    EXPECT_EQ(event->get_type(), chat_event_type::generic);
    EXPECT_EQ(event->get_generic_text(), "changed");

    EXPECT_FALSE(event_of(R"({"chat":{"sender":"bob","memberEvent":{"type":"promoted"}}})"));

    // the captcha mark belongs to any event, not only the generic one
    const auto with_captcha = event_of(R"({"buddyReg":1,"captchaChallenge":{}})");
    ASSERT_TRUE(with_captcha);
    EXPECT_TRUE(with_captcha->is_captcha_present());
}

TEST(ChatEventJson, MemberEventNames)
{
    const std::pair<const char*, chat_event_type> cases[] = {
        {"addMembers", chat_event_type::mchat_add_members},
        {"invite", chat_event_type::mchat_invite},
        {"leave", chat_event_type::mchat_leave},
        {"delMembers", chat_event_type::mchat_del_members},
        {"kicked", chat_event_type::mchat_kicked},
        {"admGranted", chat_event_type::mchat_adm_granted},
        {"admRevoked", chat_event_type::mchat_adm_revoked},
        {"allowedToWrite", chat_event_type::mchat_allowed_to_write},
        {"disallowedToWrite", chat_event_type::mchat_disallowed_to_write},
        {"waitingForApprove", chat_event_type::mchat_waiting_for_approve},
        {"joiningApproved", chat_event_type::mchat_joining_approved},
        {"joiningRejected", chat_event_type::mchat_joining_rejected},
        {"waitingCanceled", chat_event_type::mchat_joining_canceled},
        {"Kicked", chat_event_type::invalid},
        {"kicked ", chat_event_type::invalid},
        {"joiningCanceled", chat_event_type::invalid},
        {"", chat_event_type::invalid},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(core::archive::member_event_type(name), type) << name;
}

TEST(ChatEventJson, MemberEventKeepsOnlyNonEmptyStringMembers)
{
    auto event = chat_event_from(R"({"sender":"bob","memberEvent":{"type":"kicked","members":["ann","",7,"cid",null]}})");
    ASSERT_TRUE(event);
    EXPECT_EQ(event->get_type(), chat_event_type::mchat_kicked);
    EXPECT_EQ(event->get_members(), (std::vector<std::string>{"ann", "cid"}));
    EXPECT_EQ(event->get_requested_by(), "");
    EXPECT_TRUE(event->get_members_friendly().empty());

    event = chat_event_from(R"({"sender":"bob","memberEvent":{"type":"waitingForApprove","members":"ann","requestedBy":"dan"}})");
    ASSERT_TRUE(event);
    EXPECT_TRUE(event->get_members().empty());
    EXPECT_EQ(event->get_requested_by(), "dan");

    const char* no_event[] = {
        R"({"memberEvent":{"type":"invite","members":["ann"]}})",
        R"({"sender":"","memberEvent":{"type":"invite","members":["ann"]}})",
        R"({"sender":5,"memberEvent":{"type":"invite","members":["ann"]}})",
        R"({"sender":"bob","memberEvent":"invite"})",
        R"({"sender":"bob","memberEvent":{"type":3}})",
        R"({"sender":"bob","memberEvent":{"type":"promoted","members":["ann"]}})",
    };
    for (const auto json : no_event)
        EXPECT_FALSE(core::archive::read_member_event(parse_json(json))) << json;
}

TEST(ChatEventJson, ChatInfoChangeKeepsTheLastRecognisedMember)
{
    struct expectation
    {
        const char* info;
        std::optional<chat_event_type> type; // none: no event
    };
    const expectation cases[] = {
        {R"({"name":"N"})", chat_event_type::chat_name_modified},
        {R"({"name":""})", chat_event_type::chat_name_modified},
        {R"({"name":5})", std::nullopt},
        {R"({"avatarLastModified":null})", chat_event_type::avatar_modified},
        {R"({"about":"A"})", chat_event_type::chat_description_modified},
        {R"({"rules":"R"})", chat_event_type::chat_rules_modified},
        {R"({"stamp":"S"})", chat_event_type::chat_stamp_modified},
        {R"({"joinModeration":true})", chat_event_type::chat_join_moderation_modified},
        {R"({"joinModeration":0})", chat_event_type::chat_join_moderation_modified},
        {R"({"joinModeration":"yes"})", std::nullopt},
        {R"({"public":1.5})", std::nullopt},
        {R"({"trustRequired":-2})", chat_event_type::chat_trust_required_modified},
        {R"({"threadsEnabled":1})", chat_event_type::chat_threads_enabled_modified},
        {R"({"name":"N","public":true})", chat_event_type::chat_public_modified},
        {R"({"threadsEnabled":false,"name":"N"})", chat_event_type::chat_threads_enabled_modified},
        {R"({"name":"N","avatarLastModified":1})", chat_event_type::avatar_modified},
        {R"({"colour":"red"})", std::nullopt},
    };
    for (const auto& c : cases)
    {
        const auto event = chat_event_from(std::string(R"({"sender":"bob","modifiedInfo":)") + c.info + "}");
        ASSERT_EQ(bool(event), c.type.has_value()) << c.info;
        if (event)
        {
            EXPECT_EQ(event->get_type(), *c.type) << c.info;
            EXPECT_EQ(event->get_sender(), "bob") << c.info;
        }
    }

    // the surviving event carries only its own value
    auto event = chat_event_from(R"({"sender":"bob","modifiedInfo":{"name":"N","public":true}})");
    ASSERT_TRUE(event);
    EXPECT_TRUE(event->get_new_public());
    EXPECT_EQ(event->get_new_name(), "");

    const std::pair<const char*, bool> flags[] = {
        {R"({"joinModeration":0})", false},
        {R"({"joinModeration":7})", true},
        {R"({"joinModeration":true})", true},
    };
    for (const auto& [info, value] : flags)
    {
        event = chat_event_from(std::string(R"({"sender":"bob","modifiedInfo":)") + info + "}");
        ASSERT_TRUE(event) << info;
        EXPECT_EQ(event->get_new_join_moderation(), value) << info;
    }

    event = chat_event_from(R"({"sender":"bob","modifiedInfo":{"stamp":"team","about":"d"}})");
    ASSERT_TRUE(event);
    EXPECT_EQ(event->get_new_stamp(), "team");
    EXPECT_EQ(event->get_new_description(), "");

    EXPECT_FALSE(core::archive::read_chat_info_change(parse_json(R"({"modifiedInfo":{"name":"N"}})")));
    EXPECT_FALSE(core::archive::read_chat_info_change(parse_json(R"({"sender":"bob","modifiedInfo":"name"})")));
}

TEST(ChatEventJson, StatusReplies)
{
    auto event = core::archive::read_status_reply(
        parse_json(R"({"statusReply":{"sender":"eve","senderStatus":{"media":"x"},"ownerStatus":"🙂"}})"));
    EXPECT_EQ(event->get_type(), chat_event_type::status_reply);
    EXPECT_EQ(event->get_sender(), "eve");
    EXPECT_EQ(event->get_sender_status(), "");
    EXPECT_EQ(event->get_owner_status(), "🙂");

    event = core::archive::read_status_reply(parse_json(R"({"type":"statusReply"})"));
    EXPECT_EQ(event->get_type(), chat_event_type::status_reply);
    EXPECT_EQ(event->get_sender(), "");

    event = core::archive::read_custom_status_reply(parse_json(
        R"({"customStatusReply":{"sender":"eve","senderStatus":{"media":"a","text":"busy"},"ownerStatus":{"text":7,"media":"b"}}})"));
    EXPECT_EQ(event->get_type(), chat_event_type::custom_status_reply);
    EXPECT_EQ(event->get_sender(), "eve");
    EXPECT_EQ(event->get_sender_status(), "a");
    EXPECT_EQ(event->get_sender_status_description(), "busy");
    EXPECT_EQ(event->get_owner_status(), "b");
    EXPECT_EQ(event->get_owner_status_description(), "");

    event = core::archive::read_custom_status_reply(parse_json(R"({"customStatusReply":{"senderStatus":"a"}})"));
    EXPECT_EQ(event->get_sender_status(), "");
}

TEST(ChatEventJson, TaskEventReadsOnlyWhatChanged)
{
    auto event = core::archive::read_task_event(parse_json(
        R"({"data":{"user":"ed","title":"","assignee":"al","status":"ready","time":1700000000,"priority":"high",
            "addedTags":["a",3,""],"removedTags":[]}})"));
    ASSERT_EQ(event->get_type(), chat_event_type::task_changed);
    const auto& task = event->get_task_event();
    EXPECT_EQ(task.editor, "ed");
    EXPECT_EQ(task.change.title, std::optional<std::string>(""));
    EXPECT_EQ(task.change.assignee, std::optional<std::string>("al"));
    EXPECT_EQ(task.change.status, static_cast<int32_t>(core::tasks::task_status::ready));
    EXPECT_EQ(task.change.get_end_time(), 1700000000);
    EXPECT_EQ(task.change.priority, static_cast<int32_t>(core::tasks::task_priority::high));
    EXPECT_EQ(task.change.added_tags, (std::optional<std::vector<std::string>>(std::vector<std::string>{"a", ""})));
    EXPECT_FALSE(task.change.removed_tags);

    event = core::archive::read_task_event(parse_json(R"({"data":{"time":1.5,"addedTags":[],"removedTags":"x","title":4}})"));
    EXPECT_FALSE(event->get_task_event().change.has_changes());
    EXPECT_FALSE(event->get_task_event().change.end_time);

    event = core::archive::read_task_event(parse_json(R"({"data":{"time":18446744073709551615}})"));
    EXPECT_FALSE(event->get_task_event().change.end_time);

    event = core::archive::read_task_event(parse_json(R"({"data":[]})"));
    EXPECT_EQ(event->get_type(), chat_event_type::task_changed);
    EXPECT_EQ(event->get_task_event().editor, "");
}

TEST(ChatEventJson, TaskEventWithoutChangeBecomesTheMessageText)
{
    const struct
    {
        const char* json;
        chat_event_type type;
        const char* text;
    } cases[] = {
        {R"({"event":{"type":"taskTagsChanged","data":{"user":"ed","addedTags":[]}},"text":"Ed edited a task"})", chat_event_type::generic, "Ed edited a task"},
        {R"({"event":{"type":"taskTagsChanged"}})", chat_event_type::generic, ""},
        {R"({"event":{"type":"taskTagsChanged","data":{"removedTags":["x"]}},"text":"t"})", chat_event_type::task_changed, ""},
    };
    for (const auto& c : cases)
    {
        const auto event = event_of(c.json);
        ASSERT_TRUE(event) << c.json;
        EXPECT_EQ(event->get_type(), c.type) << c.json;
        EXPECT_EQ(event->get_generic_text(), c.text) << c.json;
    }
}
