#include <gtest/gtest.h>

#include "core/archive/thread_parent_topic.h"
#include "core/archive/thread_update.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/tools/binary_stream.h"
#include "core/tools/tlvpack.h"
#include "tests/support/json_text.h"

namespace
{
    using core::archive::thread_parent_topic;
    using core::archive::thread_update;
    using topic_type = thread_parent_topic::type;
    using testing_support::parse_json;
    using testing_support::to_json;

    std::vector<std::string> keys_of(const core::coll_helper& _coll)
    {
        std::vector<std::string> keys;
        for (const char* key : {"chat", "msgId", "taskId", "conferenceId", "type"})
        {
            if (_coll.is_value_exist(key))
                keys.emplace_back(key);
        }
        return keys;
    }
} // namespace

TEST(thread_parent_topic_test, every_kind_round_trips_through_all_four_forms)
{
    const thread_parent_topic topics[] = {
        {topic_type::message, "chat@x", 5},
        {topic_type::task, "", 0, "task-1"},
        {topic_type::call, "", 0, "", "conf-9"},
    };
    for (const auto& original : topics)
    {
        ASSERT_TRUE(original.is_valid());

        thread_parent_topic from_json;
        EXPECT_TRUE(from_json.unserialize(parse_json(to_json(original))));
        EXPECT_EQ(from_json, original) << to_json(original);

        core::coll_helper coll(new core::collection(), true);
        original.serialize(coll);
        thread_parent_topic from_gui;
        EXPECT_TRUE(from_gui.unserialize(coll));
        EXPECT_EQ(from_gui, original);

        core::tools::binary_stream stream;
        original.serialize(stream);
        thread_parent_topic from_tlv;
        EXPECT_TRUE(from_tlv.unserialize(stream));
        EXPECT_EQ(from_tlv, original);
    }
}

TEST(thread_parent_topic_test, json_writer_carries_only_the_id_of_its_kind)
{
    const struct
    {
        topic_type type;
        const char* json;
    } cases[] = {
        {topic_type::unknown, R"({"type":"","chatId":"c","messageId":7})"},
        {topic_type::message, R"({"type":"message","chatId":"c","messageId":7})"},
        {topic_type::task, R"({"type":"task","chatId":"c","messageId":7,"taskId":"t"})"},
        {topic_type::call, R"({"type":"call","chatId":"c","messageId":7,"conferenceId":"k"})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(to_json(thread_parent_topic(c.type, "c", 7, "t", "k")), c.json);
}

TEST(thread_parent_topic_test, json_reader_cases)
{
    const struct
    {
        const char* json;
        topic_type type;
        std::string chat;
        int64_t message_id;
        bool valid;
    } cases[] = {
        {R"({"type": "message", "chatId": "", "messageId": 5})", topic_type::message, "", 5, false},
        {R"({"type": "Message", "chatId": "c", "messageId": 5})", topic_type::unknown, "c", 5, false},
        {R"({"type": "message", "chatId": "c", "messageId": "5"})", topic_type::message, "c", 0, true},
        {R"({"type": "message", "chatId": "c", "messageId": 18446744073709551615})", topic_type::message, "c", 0, true},
        {R"({"type": 1, "chatId": 3})", topic_type::unknown, "", 0, false},
        {R"([1, 2])", topic_type::unknown, "", 0, false},
    };
    for (const auto& c : cases)
    {
        thread_parent_topic topic;
        EXPECT_EQ(topic.unserialize(parse_json(c.json)), c.valid) << c.json;
        EXPECT_EQ(topic.get_type(), c.type) << c.json;
        EXPECT_EQ(topic.get_chat_id(), c.chat) << c.json;
        EXPECT_EQ(topic.get_message_id(), c.message_id) << c.json;
    }
}

TEST(thread_parent_topic_test, gui_form_leaves_out_empty_ids)
{
    core::coll_helper coll(new core::collection(), true);
    thread_parent_topic(topic_type::call, "", 0).serialize(coll);
    const core::coll_helper topic(coll.get_value_as_collection("parentTopic"), false);
    EXPECT_EQ(keys_of(topic), (std::vector<std::string>{"msgId", "type"}));
    EXPECT_EQ(topic.get_value_as_int("type"), 3);

    core::coll_helper without(new core::collection(), true);
    thread_parent_topic read(topic_type::task, "x", 1, "t");
    EXPECT_FALSE(read.unserialize(without));
    EXPECT_EQ(read, thread_parent_topic()) << "no \"parentTopic\" reads as an empty record";
}

TEST(thread_parent_topic_test, tlv_reader_cases)
{
    using core::tools::tlv;
    const auto pack_of = [](std::vector<tlv> _records)
    {
        core::tools::tlvpack pack;
        for (auto& r : _records)
            pack.push_child(r);
        core::tools::binary_stream stream;
        pack.serialize(stream);
        return stream;
    };

    {
        auto stream = pack_of({tlv(5, int32_t(3))});
        thread_parent_topic topic;
        EXPECT_FALSE(topic.unserialize(stream));
        EXPECT_EQ(topic.get_type(), topic_type::call);
        EXPECT_TRUE(topic.get_conference_id().empty());
    }
    {
        // Short numbers read as 0; a missing record keeps the field.
        auto stream = pack_of({tlv(2, std::string("abc")), tlv(5, std::string("\x02")), tlv(3, std::string("t"))});
        thread_parent_topic topic(topic_type::message, "keep", 9);
        EXPECT_FALSE(topic.unserialize(stream));
        EXPECT_EQ(topic.get_message_id(), 0);
        EXPECT_EQ(topic.get_type(), topic_type::unknown);
        EXPECT_EQ(topic.get_chat_id(), "keep");
        EXPECT_EQ(topic.get_task_id(), "t");
    }
    {
        core::tools::binary_stream stream;
        // type 1, length 255, then only two bytes; "ab" apart, or \x00ab would be one escape
        stream.write(std::string_view("\x01\x00\x00\x00\xff\x00\x00\x00"
                                      "ab",
                                      10));
        thread_parent_topic topic;
        EXPECT_FALSE(topic.unserialize(stream)) << "a truncated record is not a pack";
    }
}

TEST(thread_update_test, json_reader_cases)
{
    const struct
    {
        const char* json;
        int32_t result;
        int32_t unread;
        bool subscriber;
        std::string thread_id;
    } cases[] = {
        {R"({"threadId": "t", "unreadCnt": 3})", 0, 3, false, "t"},
        {R"({"threadId": "t", "unreadCnt": 3, "unreadMessagesCount": 4})", 0, 4, false, "t"},
        {R"({"threadId": "t", "unreadCnt": 3, "unreadMessagesCount": "4"})", 0, 3, false, "t"},
        {R"({"threadId": "t", "parentTopic": {"type": "task", "taskId": ""}, "unreadCnt": 3})", 1, 0, false, ""},
        {R"({"threadId": "t", "you": {"subscriber": 1}})", 0, 0, true, "t"},
        {R"({"threadId": "t", "you": {"subscriber": true}})", 0, 0, true, "t"},
        {R"({"threadId": "t", "you": {"subscriber": 0}})", 0, 0, false, "t"},
        {R"({"threadId": "t", "you": {"subscriber": "yes"}})", 0, 0, false, "t"},
    };
    for (const auto& c : cases)
    {
        thread_update update;
        EXPECT_EQ(update.unserialize(parse_json(c.json)), c.result) << c.json;
        EXPECT_EQ(update.get_unread_messages(), c.unread) << c.json;
        EXPECT_EQ(update.is_subscriber(), c.subscriber) << c.json;
        EXPECT_EQ(update.get_thread_id(), c.thread_id) << c.json;
    }
}

TEST(thread_update_test, json_and_tlv_round_trip)
{
    thread_update original;
    ASSERT_EQ(original.unserialize(parse_json(R"({"threadId": "th", "repliesCount": 10, "unreadMessagesCount": 4,
        "unreadMentionMeCount": 2, "yours": {"lastRead": 77, "lastReadMention": 70}, "you": {"subscriber": true},
        "parentTopic": {"type": "message", "chatId": "c@chat", "messageId": 123}})")),
              0);
    EXPECT_EQ(original.get_unread_mentions_me(), 2);
    EXPECT_TRUE(original.is_valid());

    EXPECT_EQ(to_json(original), R"({"threadId":"th","repliesCount":10,"unreadMessagesCount":4,"unreadMentionsMeCount":2,)"
                                 R"("yours":{"lastRead":77,"lastReadMention":70},"you":{"subscriber":true},)"
                                 R"("parentTopic":{"type":"message","chatId":"c@chat","messageId":123}})");

    core::tools::binary_stream stream;
    original.serialize(stream);
    thread_update back;
    EXPECT_TRUE(back.unserialize(stream));
    EXPECT_EQ(to_json(back), to_json(original));

    // A record without a topic is accepted from JSON but does not read back as valid.
    thread_update no_topic;
    EXPECT_EQ(no_topic.unserialize(parse_json(R"({"threadId": "th"})")), 0);
    core::tools::binary_stream stream2;
    no_topic.serialize(stream2);
    EXPECT_FALSE(thread_update().unserialize(stream2));
}

TEST(thread_update_test, gui_form)
{
    thread_update update;
    ASSERT_EQ(update.unserialize(parse_json(R"({"threadId": "th", "repliesCount": 4, "unreadCnt": 2, "unreadMentionMeCount": 1,
        "yours": {"lastRead": 9}, "you": {"subscriber": true}, "parentTopic": {"type": "call", "conferenceId": "k"}})")),
              0);
    core::coll_helper coll(new core::collection(), true);
    update.serialize(coll);
    EXPECT_STREQ(coll.get_value_as_string("id"), "th");
    EXPECT_EQ(coll.get_value_as_int("repliesCount"), 4);
    EXPECT_EQ(coll.get_value_as_int("unreadMsg"), 2);
    EXPECT_EQ(coll.get_value_as_int("unreadMention"), 1);
    EXPECT_EQ(coll.get_value_as_int64("lastRead"), 9);
    EXPECT_EQ(coll.get_value_as_int64("lastReadMention"), -1) << "not in the answer: the default";
    EXPECT_TRUE(coll.get_value_as_bool("subscriber"));
    thread_parent_topic topic;
    EXPECT_TRUE(topic.unserialize(coll));
    EXPECT_EQ(topic.get_conference_id(), "k");

    core::coll_helper no_id(new core::collection(), true);
    thread_update().serialize(no_id);
    EXPECT_FALSE(no_id.is_value_exist("id"));
}
