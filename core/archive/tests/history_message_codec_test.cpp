#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/archive/format_codec.h"
#include "core/archive/history_message.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/tools/binary_stream.h"
#include "core/tools/record_helpers.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"
#include "tests/support/json_text.h"

using core::archive::history_message;
using core::data::format;
using core::data::format_type;
using core::data::range_format;
using core::tools::binary_stream;
using core::tools::tlv;
using core::tools::tlvpack;

namespace
{
    binary_stream encode(const history_message& _msg, std::string_view _companion = {})
    {
        binary_stream out;
        _msg.serialize(out, _companion);
        return out;
    }

    binary_stream encode(const tlvpack& _pack)
    {
        binary_stream out;
        _pack.serialize(out);
        return out;
    }

    history_message decode(binary_stream _data, std::string* _companion = nullptr)
    {
        history_message msg;
        std::string companion;
        EXPECT_EQ(msg.unserialize(_data, companion), 0);
        if (_companion)
            *_companion = companion;
        return msg;
    }

    tlvpack records_of(binary_stream _data)
    {
        tlvpack pack;
        EXPECT_TRUE(pack.unserialize(_data));
        return pack;
    }

    std::vector<uint32_t> codec_tags_of(const tlvpack& _pack)
    {
        std::vector<uint32_t> tags;
        for (auto r = _pack.get_first(); r; r = _pack.get_next())
            tags.push_back(r->get_type());
        return tags;
    }

    // The nested records of every top-level record of that tag, in order.
    std::vector<tlvpack> nested(const binary_stream& _data, uint32_t _tag)
    {
        std::vector<tlvpack> result;
        const auto pack = records_of(_data);
        for (auto r = pack.get_first(); r; r = pack.get_next())
        {
            if (r->get_type() == _tag)
                result.push_back(r->get_value_pack());
        }
        return result;
    }

    history_message from_json(const std::string& _json)
    {
        history_message msg;
        msg.unserialize(testing_support::parse_json(_json), "chat@example.org");
        return msg;
    }

    std::string bytes(const binary_stream& _data)
    {
        return std::string(_data.read_available());
    }

    tlvpack pack_of(std::initializer_list<tlv> _records)
    {
        tlvpack pack;
        for (const auto& r : _records)
            pack.push_child(r);
        return pack;
    }

    // The records every message writes, with a default message's values.
    tlvpack fixed_records()
    {
        return pack_of({tlv(1, int64_t(-1)), tlv(13, int64_t(-1)), tlv(2, uint32_t(0)), tlv(3, int64_t(0)), tlv(135, false),
                        tlv(68, int32_t(0)), tlv(89, false)});
    }

    core::coll_helper codec_child(const core::coll_helper& _coll, std::string_view _name)
    {
        return core::coll_helper(_coll.get_value_as_collection(_name), false);
    }

    uint32_t type_of(const core::coll_helper& _item)
    {
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(_item.get_value_as_pointer("type")));
    }
} // namespace

TEST(HistoryMessageCodec, DefaultMessageWritesOnlyTheFixedRecords)
{
    const auto data = encode(history_message());
    EXPECT_EQ(bytes(data), bytes(encode(fixed_records())));

    const auto back = decode(data);
    EXPECT_EQ(back.get_msgid(), -1);
    EXPECT_EQ(back.get_prev_msgid(), -1);
    EXPECT_FALSE(back.get_format() || back.get_poll() || back.get_task() || back.is_scheduled());
    EXPECT_TRUE(back.get_quotes().empty() && back.get_snippets().empty() && back.get_buttons().empty());
    EXPECT_EQ(bytes(encode(back)), bytes(data));
}

TEST(HistoryMessageCodec, EveryPartSurvivesARoundTripInWrittenOrder)
{
    auto msg = from_json(R"({"msgId":10,"text":"hello","reqId":"r1","thread":{"threadId":"t"},"deeplink":"dl",
        "inlineKeyboardMarkup":[[{"text":"Yes","callbackData":"y"},{"text":"Site","url":"https://example.org"}],[{"text":"No","style":"attention"}]],
        "parts":[{"mediaType":"text","text":"hello","captionedContent":{"url":"https://example.org/f","caption":"cap"}},
                 {"mediaType":"quote","text":"q","sn":"bob","msgId":3,"time":9,"format":{"italic":[{"offset":0,"length":1}]}},
                 {"mediaType":"forward","text":"f","sn":"eve","stickerId":"ext:12:sticker:345"}]})");
    msg.set_prev_msgid(9);
    msg.set_scheduled_time(500);
    msg.set_format({range_format(format_type::bold, {0, 5, 1}), range_format(format_type::link, {1, 2, 1}, "https://example.org")});
    msg.set_description_format({range_format(format_type::ordered_list, {0, 3, 4})});
    msg.set_mentions({{"a", "Ann"}, {"b", "Bob"}});
    msg.set_snippets({{"https://example.org/s", "text/html", "https://example.org/p.png", 640, 0, "Title", "Snip"}});
    msg.set_shared_contact({"Ann", "+100", "a"});
    msg.set_geo({"Here", 1.5, -2.25});
    core::archive::poll_data poll;
    poll.id = "p1";
    poll.type = "anonymous";
    poll.answers = {{0, "one", ""}, {0, "two", ""}};
    msg.set_poll(poll);
    core::tasks::task task;
    task.data.title = "Do it";
    task.data.assignee = "bob";
    task.set_end_time(1700000000);
    msg.set_task(task);
    msg.set_reactions({true, std::nullopt});

    std::string companion;
    const auto data = encode(msg, "peer");
    EXPECT_EQ(codec_tags_of(records_of(data)), (std::vector<uint32_t>{130, 5,   1,  13, 2,  3,  135, 14, 68, 64, 65,  88, 89, 121,
                                                                      129, 100, 39, 39, 48, 48, 53,  70, 76, 81, 116, 94, 92, 115}));
    // the task's end time is kept in whole seconds
    EXPECT_EQ(nested(data, 116).at(0).get_item(120)->get_value<int64_t>(0), 1700000000);

    const auto back = decode(data, &companion);
    EXPECT_EQ(companion, "peer");
    EXPECT_EQ(bytes(encode(back, "peer")), bytes(data));

    EXPECT_EQ(back.get_text(), "hello");
    EXPECT_EQ(back.get_format(), msg.get_format());
    EXPECT_EQ(back.get_description_format().value()[0].range.start_index, 4);
    ASSERT_EQ(back.get_quotes().size(), 2u);
    EXPECT_EQ(back.get_quotes()[0].format, msg.get_quotes()[0].format);
    EXPECT_EQ(back.get_quotes()[0].msg_id, 3);
    EXPECT_TRUE(back.get_quotes()[1].is_forward);
    EXPECT_EQ(back.get_quotes()[1].get_sticker(), "ext:12:sticker:345");
    EXPECT_EQ(back.get_snippets().at(0).preview_width, 640);
    EXPECT_EQ(back.get_snippets().at(0).description, "Snip");
    EXPECT_EQ(back.get_poll()->answers.size(), 2u);
    EXPECT_EQ(back.get_poll()->type, "anonymous");
    EXPECT_EQ(back.get_task()->data.assignee, "bob");
    EXPECT_EQ(back.get_task()->get_end_time(), 1700000000);
    ASSERT_EQ(back.get_buttons().size(), 2u);
    EXPECT_EQ(back.get_buttons()[0][1].url, "https://example.org");
    EXPECT_EQ(back.get_buttons()[1][0].style, "attention");
    EXPECT_EQ(back.get_buttons_json(), msg.get_buttons_json());
    EXPECT_DOUBLE_EQ(back.get_geo()->long_, -2.25);
}

// A quote pack holding every field, in the order the writer uses, reads back and writes the same bytes.
TEST(HistoryMessageCodec, FullQuotePackIsReadAndWrittenInOrder)
{
    const auto format_pack = pack_of({tlv(106, pack_of({tlv(101, int32_t(0)), tlv(102, int32_t(1)), tlv(124, int32_t(1))}))});
    const auto quote = pack_of({tlv(34, "text"), tlv(35, "bob"), tlv(38, "chat"), tlv(37, int32_t(9)), tlv(36, int64_t(77)), tlv(40, "Bob"),
                                tlv(44, int32_t(1)), tlv(45, int32_t(2)), tlv(41, true), tlv(46, "stamp"), tlv(47, "Chat"), tlv(66, "url"),
                                tlv(67, "desc"), tlv(70, pack_of({tlv(71, "Ann"), tlv(72, "+1"), tlv(73, "a")})),
                                tlv(76, pack_of({tlv(77, "Here"), tlv(78, 1.0), tlv(79, 2.0)})),
                                tlv(81, pack_of({tlv(82, "p"), tlv(83, "one"), tlv(84, "t")})), tlv(116, pack_of({tlv(117, "task-1")})),
                                tlv(100, format_pack), tlv(115, format_pack)});
    auto full = fixed_records();
    full.push_child(tlv(39, quote));
    const auto data = encode(full);

    const auto back = decode(data);
    ASSERT_EQ(back.get_quotes().size(), 1u);
    const auto& q = back.get_quotes()[0];
    EXPECT_EQ(q.sender_friendly, "Bob");
    EXPECT_EQ(q.get_sticker(), "ext:1:sticker:2");
    EXPECT_EQ(q.shared_contact->phone, "+1");
    EXPECT_EQ(q.poll->answers.at(0).text, "one");
    EXPECT_EQ(q.task->id, "task-1");
    EXPECT_EQ((*q.description_format)[0].type, format_type::underline);
    EXPECT_EQ(bytes(encode(back)), bytes(data));
}

TEST(HistoryMessageCodec, QuoteWithoutNumbersWritesOnlyItsTextsAndForwardFlag)
{
    const auto msg = from_json(R"({"parts":[{"mediaType":"quote","text":"q","sn":"bob"}]})");
    const auto quotes = nested(encode(msg), 39);
    ASSERT_EQ(quotes.size(), 1u);
    EXPECT_EQ(codec_tags_of(quotes[0]), (std::vector<uint32_t>{34, 35, 41}));

    const auto back = decode(encode(msg));
    EXPECT_EQ(back.get_quotes().at(0).time, -1);
    EXPECT_EQ(back.get_quotes().at(0).msg_id, -1);
    EXPECT_EQ(back.get_quotes().at(0).get_sticker(), "");
}

TEST(HistoryMessageCodec, MentionWithoutNameReadsBack)
{
    history_message msg;
    msg.set_mentions({{"a", "Ann"}, {"b", ""}});
    const auto data = encode(msg);
    const auto mentions = nested(data, 48);
    ASSERT_EQ(mentions.size(), 2u);
    EXPECT_EQ(codec_tags_of(mentions[1]), (std::vector<uint32_t>{49}));
    EXPECT_EQ(decode(data).get_mentions(), (std::map<std::string, std::string>{{"a", "Ann"}, {"b", ""}}));

    // a mention without its contact id is no mention; the first entry of an id wins
    const auto back = decode(encode(pack_of({tlv(48, pack_of({tlv(50, "Nobody")})), tlv(48, pack_of({tlv(49, "c"), tlv(50, "Cid")})),
                                             tlv(48, pack_of({tlv(49, "c"), tlv(50, "Other")}))})));
    EXPECT_EQ(back.get_mentions(), (std::map<std::string, std::string>{{"c", "Cid"}}));
}

TEST(HistoryMessageCodec, CallWithoutDisplayNameShowsItsChat)
{
    const auto call = [](std::initializer_list<tlv> _records) {
        return decode(encode(pack_of({tlv(1, int64_t(3)), tlv(9, pack_of(_records))})));
    };

    auto back = call({tlv(27, int32_t(3)), tlv(29, "chat@example.org"), tlv(30, int32_t(75))});
    ASSERT_TRUE(back.get_voip());
    EXPECT_EQ(back.get_voip()->sender_friendly, "chat@example.org");
    EXPECT_EQ(back.get_voip()->duration_sec, 75);
    core::coll_helper coll(new core::collection(), true);
    back.serialize(coll.get(), 0);
    EXPECT_STREQ(core::coll_helper(coll.get_value_as_collection("voip"), false).get_value_as_string("sender_friendly"), "chat@example.org");

    back = call({tlv(27, int32_t(3)), tlv(29, "chat@example.org"), tlv(28, "Team")});
    EXPECT_EQ(back.get_voip()->sender_friendly, "Team");

    // without the type or the chat the call is still dropped
    EXPECT_FALSE(call({tlv(29, "chat@example.org"), tlv(28, "Team")}).get_voip());
    EXPECT_FALSE(call({tlv(27, int32_t(3)), tlv(28, "Team")}).get_voip());
}

TEST(HistoryMessageCodec, UnsupportedMessageIsRebuiltFromItsJson)
{
    const core::archive::message_feature_sets features{{"story"}, {}};
    const std::string json = R"({"msgId":7,"time":1000,"story":{"id":1},"parts":[{"mediaType":"text","text":"caption"}]})";
    history_message msg;
    msg.unserialize(testing_support::parse_json(json), "owner@example.org", features);
    ASSERT_TRUE(msg.is_unsupported());
    msg.set_prev_msgid(6);
    msg.set_text("changed after reading");

    const auto data = encode(msg);
    const auto pack = records_of(data);
    EXPECT_EQ(pack.get_item(86)->get_value_string(), json);
    EXPECT_EQ(pack.get_item(87)->get_value_string(), "owner@example.org");

    const auto back = decode(data);
    EXPECT_EQ(back.get_raw_json(), json);
    EXPECT_EQ(back.get_raw_json_sender(), "owner@example.org");
    // the stored JSON decides: the text comes from it again
    EXPECT_EQ(back.get_text(), "caption");
    EXPECT_EQ(back.get_msgid(), 7);
    EXPECT_EQ(back.get_prev_msgid(), 6);
}

TEST(HistoryMessageCodec, GuiTimeCarriesTheOffset)
{
    struct case_t
    {
        int64_t time;
        int64_t offset;
        int32_t shown;
    };
    const case_t cases[] = {{1000, -5, 995}, {1000, 0, 1000}, {0, -5, 0}, {0, 7, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.time);
        const auto msg = from_json("{\"time\":" + std::to_string(c.time) + "}");
        core::coll_helper coll(new core::collection(), true);
        msg.serialize(coll.get(), c.offset);
        EXPECT_EQ(coll.get_value_as_int("time"), c.shown);
        EXPECT_EQ(coll.get_value_as_int("server_time"), c.time);
    }
}

TEST(HistoryMessageCodec, StoredRawJsonRebuildsTheMessage)
{
    const std::string json = R"({"msgId":7,"text":"from json","inlineKeyboardMarkup":[[{"text":"B"}]]})";
    struct case_t
    {
        const char* name;
        std::string raw_json;
        std::string sender;
        int64_t msgid;
        const char* text;
    };
    const case_t cases[] = {
        {"both set: the JSON decides and nothing after it is read", json, "chat@example.org", 7, "from json"},
        {"no sender: the pack is read on", json, "", 5, "after"},
        // a damaged text must not cost the parts stored after it
        {"not JSON: the pack is read on", "{not json", "chat@example.org", 5, "after"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto pack = pack_of({tlv(1, int64_t(5)), tlv(13, int64_t(4)), tlv(2, uint32_t(0x20)), tlv(86, c.raw_json), tlv(87, c.sender),
                                   tlv(5, "after"), tlv(65, "https://example.org")});
        const auto back = decode(encode(pack));
        EXPECT_EQ(back.get_msgid(), c.msgid);
        EXPECT_EQ(back.get_text(), c.text);
        EXPECT_EQ(back.get_prev_msgid(), 4);
        EXPECT_TRUE(back.is_deleted());
        EXPECT_EQ(back.get_raw_json(), c.raw_json);
        EXPECT_EQ(back.get_url().empty(), c.msgid == 7);
        EXPECT_EQ(back.get_buttons().size(), c.msgid == 7 ? 1u : 0u);
    }
}

TEST(HistoryMessageCodec, OddPacks)
{
    // an unknown tag is skipped; a short number gives 0; a later record overrides an earlier one
    auto back = decode(encode(pack_of({tlv(200, "future"), tlv(1, int32_t(5)), tlv(13, int64_t(1)), tlv(13, int64_t(2)), tlv(5, "t")})));
    EXPECT_EQ(back.get_msgid(), 0);
    EXPECT_EQ(back.get_prev_msgid(), 2);
    EXPECT_EQ(back.get_text(), "t");

    // keyboard text that is not JSON keeps the text and shows no buttons
    back = decode(encode(pack_of({tlv(88, "[[{"), tlv(5, "t")})));
    EXPECT_EQ(back.get_buttons_json(), "[[{");
    EXPECT_TRUE(back.get_buttons().empty());

    // a task with an id keeps only the id; a short end time gives 0
    history_message msg;
    core::tasks::task task;
    task.id = "t1";
    task.data.title = "kept elsewhere";
    msg.set_task(task);
    EXPECT_EQ(codec_tags_of(nested(encode(msg), 116).at(0)), (std::vector<uint32_t>{117}));
    back = decode(encode(pack_of({tlv(116, pack_of({tlv(118, "x"), tlv(120, int32_t(5))}))})));
    EXPECT_EQ(back.get_task()->data.title, "x");
    EXPECT_EQ(back.get_task()->get_end_time(), 0);

    // a record running past the end fails and leaves the message as it was
    binary_stream broken = encode(pack_of({tlv(5, "text")}));
    broken.write(std::string_view("\x01\x00\x00\x00\xff\x00\x00\x00", 8));
    history_message target;
    target.set_text("before");
    EXPECT_EQ(target.unserialize(broken), -1);
    EXPECT_EQ(target.get_text(), "before");
}

TEST(FormatCodec, ArchiveRecords)
{
    struct case_t
    {
        uint32_t type;
        std::optional<std::string> data;
        uint32_t tag;
        uint32_t read_type;
        std::vector<uint32_t> fields;
    };
    const case_t cases[] = {
        {1, std::nullopt, 104, 1, {101, 102, 124}},
        {2, "", 105, 2, {101, 102, 124}},
        {32, "https://example.org", 109, 32, {101, 102, 124, 103}},
        {1024, std::nullopt, 114, 1024, {101, 102, 124}},
        {2048, std::nullopt, 104, 1, {101, 102, 124}},
        {0, std::nullopt, 104, 1, {101, 102, 124}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        const format original{range_format(static_cast<format_type>(c.type), {3, 4, 2}, c.data)};
        tlvpack pack;
        core::archive::format_codec::serialize(original, pack);
        const auto data = encode(pack);
        const auto written = records_of(data);
        ASSERT_EQ(codec_tags_of(written), (std::vector<uint32_t>{c.tag}));
        EXPECT_EQ(codec_tags_of(written.get_first()->get_value_pack()), c.fields);

        format back{range_format(format_type::pre, {})};
        core::archive::format_codec::unserialize(back, records_of(data));
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(static_cast<uint32_t>(back[0].type), c.read_type);
        EXPECT_EQ(back[0].range, (core::data::range{3, 4, 2}));
        EXPECT_EQ(back[0].data, c.data && !c.data->empty() ? c.data : std::optional<std::string>());
    }

    // an item without a start index starts at 1
    format back;
    core::archive::format_codec::unserialize(back, pack_of({tlv(107, pack_of({tlv(101, int32_t(1)), tlv(102, int32_t(2))}))}));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].type, format_type::strikethrough);
    EXPECT_EQ(back[0].range.start_index, 1);
}

TEST(FormatCodec, CollectionRoundTrip)
{
    const format original{range_format(format_type::link, {1, 2, 1}, "https://example.org"),
                          range_format(format_type::mention, {0, 1, 1}, ""), range_format(format_type::ordered_list, {0, 9, 3})};
    core::coll_helper coll(new core::collection(), true);
    core::archive::format_codec::serialize(original, coll, "format");

    const auto items = core::tools::records::get_collection_array(coll, "format");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(type_of(items[0]), 32u);
    EXPECT_STREQ(items[0].get_value_as_string("data"), "https://example.org");
    EXPECT_FALSE(items[1].is_value_exist("data"));
    EXPECT_EQ(items[2].get_value_as_int("start_index"), 3);

    format back{range_format(format_type::bold, {})};
    core::archive::format_codec::unserialize(back, coll, "description_format");
    EXPECT_EQ(back.size(), 1u) << "an absent name leaves the list alone";
    core::archive::format_codec::unserialize(back, coll, "format");
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0], original[0]);
    EXPECT_FALSE(back[1].data);
    EXPECT_EQ(back[2].range.start_index, 3);
}

TEST(HistoryMessageCodec, GuiCollectionOfParts)
{
    auto msg = from_json(R"({"msgId":1,"inlineKeyboardMarkup":[[{"text":"Yes"},{"text":"Go","url":"https://example.org"}]],
        "parts":[{"mediaType":"quote","text":"q","sn":"bob","msgId":3,"stickerId":"ext:1:sticker:2",
                  "captionedContent":{"caption":"c","format":{"bold":[{"offset":0,"length":1}]}}}]})");
    msg.set_format({});
    msg.set_description_format({});
    msg.set_snippets({{"https://example.org", "", "", 0, 0, "T", ""}});
    core::archive::poll_data poll;
    poll.id = "p1";
    msg.set_poll(poll);
    msg.set_task_id("t1");

    core::coll_helper coll(new core::collection(), true);
    msg.serialize(coll.get(), 0);

    EXPECT_FALSE(coll.get_value_as_bool("unsupported"));
    EXPECT_TRUE(coll.is_value_exist("unsupported"));
    // an empty text format still goes as an empty array; an empty caption format does not go at all
    ASSERT_TRUE(coll.is_value_exist("format"));
    EXPECT_EQ(coll.get_value_as_array("format")->size(), 0);
    EXPECT_FALSE(coll.is_value_exist("description_format"));

    const auto quotes = core::tools::records::get_collection_array(coll, "quotes");
    ASSERT_EQ(quotes.size(), 1u);
    const auto& q = quotes[0];
    EXPECT_STREQ(q.get_value_as_string("text"), "q");
    EXPECT_STREQ(q.get_value_as_string("sender"), "bob");
    EXPECT_EQ(q.get_value_as_int64("msg"), 3);
    EXPECT_EQ(q.get_value_as_int("time"), -1);
    EXPECT_FALSE(q.get_value_as_bool("forward"));
    EXPECT_EQ(q.get_value_as_int("setId"), 1);
    EXPECT_EQ(q.get_value_as_int("stickerId"), 2);
    EXPECT_FALSE(q.is_value_exist("format"));
    const auto caption_format = core::tools::records::get_collection_array(q, "description_format");
    ASSERT_EQ(caption_format.size(), 1u);
    EXPECT_EQ(type_of(caption_format[0]), 1u);

    const auto snippets = core::tools::records::get_collection_array(coll, "snippets");
    ASSERT_EQ(snippets.size(), 1u);
    EXPECT_STREQ(snippets[0].get_value_as_string("title"), "T");
    EXPECT_TRUE(snippets[0].is_value_exist("preview_width"));
    EXPECT_FALSE(snippets[0].is_value_exist("content_type"));

    EXPECT_STREQ(codec_child(coll, "poll").get_value_as_string("id"), "p1");
    EXPECT_STREQ(codec_child(coll, "task").get_value_as_string("id"), "t1");

    const auto rows = coll.get_value_as_array("buttons");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1);
    const auto row = rows->get_at(0)->get_as_array();
    ASSERT_EQ(row->size(), 2);
    const core::coll_helper only_text(row->get_at(0)->get_as_collection(), false);
    EXPECT_EQ(only_text.count(), 1);
    const core::coll_helper link(row->get_at(1)->get_as_collection(), false);
    EXPECT_STREQ(link.get_value_as_string("url"), "https://example.org");
}
