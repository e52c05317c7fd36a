#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/archive/message_parts.h"

using core::archive::quote;

namespace
{
    std::string to_text(const rapidjson::Value& _value)
    {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        _value.Accept(writer);
        return buffer.GetString();
    }

    core::data::format bold_first_two()
    {
        rapidjson::Document doc;
        doc.Parse(R"({"bold":[{"offset":0,"length":2}]})");
        return core::data::format(doc);
    }

    std::string bold_first_two_json()
    {
        rapidjson::Document doc;
        return to_text(bold_first_two().to_json(doc.GetAllocator()));
    }

    quote base_quote()
    {
        quote q;
        q.text = "hello";
        q.sender = "ann@corp.org";
        q.msg_id = 6900000000000000001;
        q.time = 1700000000;
        return q;
    }
} // namespace

TEST(message_parts_test, each_quote_becomes_one_part_by_the_first_content_it_holds)
{
    struct case_t
    {
        const char* name;
        quote q;
        std::string expected;
    };
    std::vector<case_t> cases;
    const std::string tail = R"("sn":"ann@corp.org","msgId":6900000000000000001,"time":1700000000)";

    {
        auto q = base_quote();
        q.is_forward = true;
        cases.push_back({"plain forward", q, R"({"mediaType":"forward","text":"hello",)" + tail + "}"});
    }
    {
        auto q = base_quote();
        q.description = "a page";
        q.url = "https://example.org/p";
        q.shared_contact = core::archive::shared_contact{"Bob", "+100", "bob"};
        cases.push_back(
            {"description wins over a contact", q,
             R"({"mediaType":"quote","text":"","captionedContent":{"caption":"a page","url":"https://example.org/p"},)" + tail + "}"});
    }
    {
        auto q = base_quote();
        q.description = "a page";
        q.description_format = bold_first_two();
        cases.push_back({"description with format and empty url", q,
                         R"({"mediaType":"quote","text":"","captionedContent":{"caption":"a page","format":)" + bold_first_two_json() +
                             R"(,"url":""},)" + tail + "}"});
    }
    {
        auto q = base_quote();
        q.shared_contact = core::archive::shared_contact{"Bob", "+100", ""};
        q.format = core::data::format();
        cases.push_back({"contact without sn, empty format left out", q,
                         R"({"mediaType":"quote","text":"","contact":{"name":"Bob","phone":"+100"},)" + tail + "}"});
    }
    {
        auto q = base_quote();
        q.geo = core::archive::geo{"Office", 1.5, -2.25};
        q.poll = core::archive::poll_data{};
        q.poll->id = "p1";
        cases.push_back({"location wins over a poll", q,
                         R"({"mediaType":"quote","text":"hello","geo":{"name":"Office","lat":1.5,"long":-2.25},)" + tail + "}"});
    }
    {
        auto q = base_quote();
        q.poll = core::archive::poll_data{};
        q.poll->id = "p1";
        q.format = bold_first_two();
        q.task = core::tasks::task{};
        q.task->id = "t1";
        cases.push_back(
            {"poll wins over a task", q,
             R"({"mediaType":"quote","text":"hello","format":)" + bold_first_two_json() + R"(,"poll":{"id":"p1"},)" + tail + "}"});
    }
    {
        auto q = base_quote();
        q.task = core::tasks::task{};
        q.task->id = "t1";
        q.set_id = 3;
        q.sticker_id = 4;
        cases.push_back({"task wins over a sticker", q, R"({"mediaType":"quote","text":"hello","task":{"taskId":"t1"},)" + tail + "}"});
    }
    {
        auto q = base_quote();
        q.set_id = 5;
        cases.push_back({"sticker with one id unset", q, R"({"mediaType":"quote","stickerId":"ext:5:sticker:-1",)" + tail + "}"});
    }
    {
        auto q = base_quote();
        q.chat_id = "team@chat.hollis";
        q.chat_stamp = "team";
        cases.push_back(
            {"group chat", q, R"({"mediaType":"quote","text":"hello",)" + tail + R"(,"chat":{"sn":"team@chat.hollis","stamp":"team"}})"});
    }
    {
        auto q = base_quote();
        q.chat_id = "bob@corp.org";
        q.chat_stamp = "bob";
        cases.push_back({"one-to-one chat has no chat member", q, R"({"mediaType":"quote","text":"hello",)" + tail + "}"});
    }
    {
        auto q = base_quote();
        q.chat_id = "team@chat.hollis";
        cases.push_back(
            {"group chat without stamp", q, R"({"mediaType":"quote","text":"hello",)" + tail + R"(,"chat":{"sn":"team@chat.hollis"}})"});
    }

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        rapidjson::Document doc;
        rapidjson::Value parts(rapidjson::kArrayType);
        core::archive::serialize_message_parts({c.q}, parts, doc.GetAllocator());
        ASSERT_EQ(parts.Size(), 1u);
        EXPECT_EQ(to_text(parts[0]), c.expected);
    }
}

TEST(message_parts_test, parts_are_appended_in_quote_order_after_what_the_array_holds)
{
    rapidjson::Document doc;
    rapidjson::Value parts(rapidjson::kArrayType);
    parts.PushBack(rapidjson::Value(1), doc.GetAllocator());

    core::archive::serialize_message_parts({}, parts, doc.GetAllocator());
    EXPECT_EQ(parts.Size(), 1u);

    auto first = base_quote();
    first.text = "one";
    auto second = base_quote();
    second.text = "two";
    core::archive::serialize_message_parts({first, second}, parts, doc.GetAllocator());
    ASSERT_EQ(parts.Size(), 3u);
    EXPECT_STREQ(parts[1]["text"].GetString(), "one");
    EXPECT_STREQ(parts[2]["text"].GetString(), "two");
}
