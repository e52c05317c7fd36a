#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/archive/history_message.h"
#include "core/archive/reactions.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/tools/binary_stream.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"
#include "tests/support/json_text.h"

using core::archive::history_message;
using core::archive::reactions_data;

namespace
{
    std::vector<std::pair<std::string, int64_t>> items_of(const reactions_data& _data)
    {
        std::vector<std::pair<std::string, int64_t>> out;
        for (const auto& item : _data.reactions)
            out.emplace_back(item.reaction, item.count);
        return out;
    }

    // Every (type, length) of the stream's top-level records, in order.
    std::vector<std::pair<uint32_t, size_t>> reaction_records_of(core::tools::binary_stream _data)
    {
        core::tools::tlvpack pack;
        EXPECT_TRUE(pack.unserialize(_data));
        std::vector<std::pair<uint32_t, size_t>> out;
        for (auto r = pack.get_first(); r; r = pack.get_next())
            out.emplace_back(r->get_type(), r->get_value_string().size());
        return out;
    }
} // namespace

TEST(Reactions, ReadsTheServiceForm)
{
    struct
    {
        const char* json;
        bool ok;
        int64_t msg_id;
        const char* chat_id;
        const char* mine;
        std::vector<std::pair<std::string, int64_t>> items;
    } const cases[] = {
        {R"({"msgId":7,"chatId":"c@chat","myReaction":"+1","reactions":[{"reaction":"+1","counter":3},{"reaction":"ok","counter":1}]})",
         true, 7, "c@chat", "+1", {{"+1", 3}, {"ok", 1}}},
        // items without a text or an integer counter are skipped, the others kept
        {R"({"msgId":7,"chatId":"c","reactions":[{"reaction":"a"},{"reaction":"b","counter":"2"},{"counter":2},{"reaction":"c","counter":2}]})",
         true, 7, "c", "", {{"c", 2}}},
        // the rest is read even when an id is missing
        {R"({"chatId":"c","reactions":[{"reaction":"a","counter":1}]})", false, 0, "c", "", {{"a", 1}}},
        {R"({"msgId":"7","chatId":"c"})", false, 0, "c", "", {}},
        {R"({"msgId":7,"chatId":5,"myReaction":1,"reactions":{}})", false, 7, "", "", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        reactions_data data;
        EXPECT_EQ(data.unserialize(testing_support::parse_json(c.json)), c.ok);
        EXPECT_EQ(data.msg_id, c.msg_id);
        EXPECT_EQ(data.chat_id, c.chat_id);
        EXPECT_EQ(data.my_reaction, c.mine);
        EXPECT_EQ(items_of(data), c.items);
    }
}

TEST(Reactions, ArchiveFormRoundTripsWithoutTheChat)
{
    reactions_data data;
    data.msg_id = 6'000'000'000;
    data.chat_id = "c@chat";
    data.my_reaction = "+1";
    data.reactions = {{"+1", 3}, {"ok", 0}};
    core::tools::binary_stream stream;
    data.serialize(stream);
    EXPECT_EQ(reaction_records_of(stream), (std::vector<std::pair<uint32_t, size_t>>{{1, 8}, {2, 2}, {3, 26}, {3, 26}}));

    reactions_data back;
    ASSERT_TRUE(back.unserialize(stream));
    EXPECT_EQ(back.msg_id, data.msg_id);
    EXPECT_EQ(back.my_reaction, "+1");
    EXPECT_EQ(items_of(back), items_of(data));
    EXPECT_TRUE(back.chat_id.empty());

    // an empty own reaction is not written and reads back empty
    data.my_reaction.clear();
    data.reactions.clear();
    core::tools::binary_stream bare;
    data.serialize(bare);
    EXPECT_EQ(reaction_records_of(bare), (std::vector<std::pair<uint32_t, size_t>>{{1, 8}}));
    reactions_data bare_back;
    ASSERT_TRUE(bare_back.unserialize(bare));
    EXPECT_TRUE(bare_back.my_reaction.empty());
}

TEST(Reactions, DamagedArchiveRecords)
{
    using core::tools::tlv;
    const auto item = [](const char* _text, bool _with_count)
    {
        core::tools::tlvpack nested;
        if (_text)
            nested.push_child(tlv(4, std::string(_text)));
        if (_with_count)
            nested.push_child(tlv(5, int64_t(9)));
        return tlv(3, nested);
    };

    {
        SCOPED_TRACE("items without a text are dropped, a missing count is 0, padding and unknown tags ignored");
        core::tools::tlvpack pack;
        pack.push_child(tlv(1, int64_t(5)));
        pack.push_child(item(nullptr, true));
        pack.push_child(item("a", false));
        pack.push_child(tlv(77, int32_t(1)));
        core::tools::binary_stream stream;
        pack.serialize(stream);
        stream.write(std::string(16, '\0'));
        reactions_data data;
        ASSERT_TRUE(data.unserialize(stream));
        EXPECT_EQ(items_of(data), (std::vector<std::pair<std::string, int64_t>>{{"a", 0}}));
    }
    {
        SCOPED_TRACE("no message id: invalid even with items");
        core::tools::tlvpack pack;
        pack.push_child(item("a", true));
        core::tools::binary_stream stream;
        pack.serialize(stream);
        EXPECT_FALSE(reactions_data().unserialize(stream));
    }
    {
        SCOPED_TRACE("a short message id reads as 0");
        core::tools::tlvpack pack;
        pack.push_child(tlv(1, int32_t(5)));
        core::tools::binary_stream stream;
        pack.serialize(stream);
        EXPECT_FALSE(reactions_data().unserialize(stream));
    }
    {
        SCOPED_TRACE("no pack at all");
        core::tools::binary_stream empty;
        EXPECT_FALSE(reactions_data().unserialize(empty));
        core::tools::binary_stream cut;
        cut.write(std::string("\x01\x00\x00\x00\x08\x00\x00\x00\x05", 9));
        EXPECT_FALSE(reactions_data().unserialize(cut));
    }
}

TEST(Reactions, GuiForm)
{
    reactions_data data;
    data.msg_id = 7;
    data.chat_id = "c@chat";
    data.reactions = {{"+1", 3}, {"", 1}};
    core::coll_helper coll(new core::collection(), true);
    data.serialize(coll.get());
    EXPECT_EQ(coll.get_value_as_int64("msg_id"), 7);
    EXPECT_FALSE(coll.is_value_exist("my_reaction"));
    EXPECT_FALSE(coll.is_value_exist("chat_id"));
    auto* items = coll.get_value_as_array("reactions");
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2);
    core::coll_helper first(items->get_at(0)->get_as_collection(), false);
    EXPECT_EQ(std::string(first.get_value_as_string("reaction")), "+1");
    EXPECT_EQ(first.get_value_as_int64("count"), 3);
    core::coll_helper second(items->get_at(1)->get_as_collection(), false);
    EXPECT_FALSE(second.is_value_exist("reaction"));

    reactions_data none;
    none.msg_id = 1;
    none.my_reaction = "ok";
    core::coll_helper bare(new core::collection(), true);
    none.serialize(bare.get());
    ASSERT_TRUE(bare.get_value_as_array("reactions"));
    EXPECT_EQ(bare.get_value_as_array("reactions")->size(), 0);
    EXPECT_EQ(std::string(bare.get_value_as_string("my_reaction")), "ok");
}

TEST(HistoryMessageReactions, ServiceMarker)
{
    struct
    {
        const char* json;
        bool set;
        bool exist;
        bool has_data;
        int64_t data_msg_id;
    } const cases[] = {
        {R"({"msgId":9,"reactions":{"exist":true,"data":{"msgId":1,"chatId":"c","reactions":[{"reaction":"a","counter":1}]}}})", true, true, true, 9},
        // the record carries the id read so far, so a later "msgId" does not reach it
        {R"({"reactions":{"exist":1,"data":{"msgId":1,"chatId":"c"}},"msgId":9})", true, true, true, -1},
        {R"({"msgId":9,"reactions":{"exist":0}})", true, false, false, 0},
        {R"({"msgId":9,"reactions":{"exist":"yes","data":[]}})", true, false, false, 0},
        {R"({"msgId":9,"reactions":true})", false, false, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        history_message m;
        m.unserialize(testing_support::parse_json(c.json), "c");
        ASSERT_EQ(m.get_reactions().has_value(), c.set);
        if (!c.set)
            continue;
        EXPECT_EQ(m.has_reactions(), c.exist);
        ASSERT_EQ(m.get_reactions()->data.has_value(), c.has_data);
        if (c.has_data)
        {
            EXPECT_EQ(m.get_reactions()->data->msg_id, c.data_msg_id);
        }
    }
}

TEST(HistoryMessageReactions, ArchiveAndGuiKeepOnlyTheMark)
{
    history_message m;
    m.unserialize(testing_support::parse_json(
                      R"({"msgId":9,"reactions":{"exist":true,"data":{"msgId":9,"chatId":"c","reactions":[{"reaction":"a","counter":1}]}}})"),
                  "c");
    core::tools::binary_stream stream;
    m.serialize(stream);
    history_message back;
    ASSERT_EQ(back.unserialize(stream), 0);
    ASSERT_TRUE(back.get_reactions());
    EXPECT_TRUE(back.has_reactions());
    EXPECT_FALSE(back.get_reactions()->data);

    core::coll_helper coll(new core::collection(), true);
    m.serialize(coll.get(), 0);
    ASSERT_TRUE(coll.is_value_exist("reactions"));
    core::coll_helper marker(coll.get_value_as_collection("reactions"), false);
    EXPECT_TRUE(marker.get_value_as_bool("exist"));

    // a message without the marker writes none
    history_message plain;
    core::tools::binary_stream plain_stream;
    plain.serialize(plain_stream);
    history_message plain_back;
    ASSERT_EQ(plain_back.unserialize(plain_stream), 0);
    EXPECT_FALSE(plain_back.get_reactions());
}
