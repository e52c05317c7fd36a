#include <gtest/gtest.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "common.shared/config/config.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/smartreply/suggest_storage.h"
#include "core/tools/record_helpers.h"
#include "libquorix/src/quorix.h"

using namespace core::smartreply;

namespace
{
    rapidjson::Document parse(const char* _json)
    {
        rapidjson::Document doc;
        doc.Parse(_json);
        EXPECT_FALSE(doc.HasParseError()) << _json;
        return doc;
    }

    std::string to_text(const rapidjson::Value& _value)
    {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        _value.Accept(writer);
        return buffer.GetString();
    }

    suggest_vec pack(type _type, int64_t _msg_id, std::vector<std::string> _data, const std::string& _contact = "c")
    {
        suggest_vec result;
        for (auto& d : _data)
            result.push_back({_contact, _type, _msg_id, std::move(d)});
        return result;
    }

    std::vector<std::string> data_of(const suggest_vec& _suggests)
    {
        std::vector<std::string> result;
        for (const auto& s : _suggests)
            result.push_back(s.data);
        return result;
    }

    std::string file_form(const suggest_storage& _storage)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        _storage.serialize(doc, doc.GetAllocator());
        return to_text(doc);
    }
} // namespace

TEST(smartreply_pack_test, service_packs_are_read_by_their_type)
{
    struct case_t
    {
        const char* name;
        const char* json;
        suggest_vec expected;
    } cases[] = {
        {"text", R"({"type": "text-smartreply", "sn": "c", "msgId": 10, "text": ["x", "y"]})", pack(type::text, 10, {"x", "y"})},
        {"stickers by text", R"({"type": "sticker-by-text", "sn": "c", "msgId": 3, "stickers": ["s"]})", pack(type::sticker_by_text, 3, {"s"})},
        {"msgId as text", R"({"type": "sticker-smartreply", "sn": "c", "msgId": "12", "stickers": ["s"]})", pack(type::sticker, 12, {"s"})},
        {"no msgId", R"({"type": "text-smartreply", "sn": "c", "text": ["x"]})", pack(type::text, -1, {"x"})},
        {"msgId not a number", R"({"type": "text-smartreply", "sn": "c", "msgId": "12a", "text": ["x"]})", pack(type::text, -1, {"x"})},
        {"non-text elements skipped", R"({"type": "text-smartreply", "sn": "c", "msgId": 1, "text": [1, "x", null]})",
         pack(type::text, 1, {"x"})},
        {"unknown type", R"({"type": "emoji", "sn": "c", "msgId": 1, "text": ["x"]})", {}},
        {"payload under the wrong key", R"({"type": "text-smartreply", "sn": "c", "msgId": 1, "stickers": ["x"]})", {}},
        {"empty sn", R"({"type": "text-smartreply", "sn": "", "msgId": 1, "text": ["x"]})", {}},
        {"not an object", R"([1])", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unserialize_suggests(parse(c.json)), c.expected);
    }

    // The request's answer names the array by the type's name.
    EXPECT_EQ(unserialize_suggests(parse(R"({"sn": "c", "msgId": 5, "text-smartreply": ["a"]})"), type::text), pack(type::text, 5, {"a"}));
}

TEST(suggest_storage_test, packs_merge_by_message_and_type)
{
    suggest_storage storage;
    storage.add_suggests(pack(type::text, 10, {"x", "y"}));
    storage.add_suggests(pack(type::sticker, 10, {"s"}));
    EXPECT_EQ(data_of(storage.get_suggests("c")), (std::vector<std::string>{"x", "y", "s"}));

    storage.add_suggests(pack(type::text, 10, {"z"}));
    EXPECT_EQ(data_of(storage.get_suggests("c")), (std::vector<std::string>{"s", "z"}));

    // the same pack again, and a pack for an older message, change nothing
    storage.set_changed(false);
    storage.add_suggests(pack(type::text, 10, {"z"}));
    storage.add_suggests(pack(type::text, 9, {"old"}));
    storage.add_suggests({});
    storage.add_suggests(pack(type::text, 11, {"w"}, ""));
    EXPECT_FALSE(storage.is_changed());
    EXPECT_EQ(data_of(storage.get_suggests("c")), (std::vector<std::string>{"s", "z"}));

    // a newer message replaces everything
    storage.add_suggests(pack(type::text, 11, {"new"}));
    EXPECT_TRUE(storage.is_changed());
    EXPECT_EQ(storage.get_suggests("c"), pack(type::text, 11, {"new"}));

    storage.set_changed(false);
    storage.remove_suggests("nobody");
    EXPECT_FALSE(storage.is_changed());
    storage.remove_suggests("c");
    EXPECT_TRUE(storage.is_changed());
    EXPECT_TRUE(storage.get_suggests("c").empty());
}

TEST(suggest_storage_test, the_file_form_groups_runs_of_one_kind_and_reads_back)
{
    suggest_storage storage;
    storage.add_suggests(pack(type::text, 10, {"x", "y"}, "b"));
    storage.add_suggests(pack(type::sticker, 10, {"s"}, "b"));
    storage.add_suggests(pack(type::text, -1, {"t"}, "a"));
    const auto text = file_form(storage);
    EXPECT_EQ(text, R"({"instant_suggests":[{"type":"text-smartreply","sn":"a","text":["t"]},)"
                    R"({"type":"text-smartreply","sn":"b","msgId":10,"text":["x","y"]},)"
                    R"({"type":"sticker-smartreply","sn":"b","msgId":10,"stickers":["s"]}]})");

    suggest_storage loaded;
    EXPECT_EQ(loaded.unserialize(parse(text.c_str())), 0);
    EXPECT_TRUE(loaded.is_changed());
    EXPECT_EQ(file_form(loaded), text);
    EXPECT_EQ(loaded.get_suggests("a"), pack(type::text, -1, {"t"}, "a"));
}

TEST(suggest_storage_test, reading_a_file_keeps_only_the_newest_message_of_a_contact)
{
    suggest_storage storage;
    EXPECT_EQ(storage.unserialize(parse(R"({"instant_suggests": [
        {"type": "text-smartreply", "sn": "c", "msgId": 10, "text": ["x"]},
        {"type": "text-smartreply", "sn": "c", "msgId": 9, "text": ["old"]},
        7,
        {"type": "sticker-smartreply", "sn": "c", "msgId": 12, "stickers": ["s"]}]})")),
              0);
    EXPECT_EQ(storage.get_suggests("c"), pack(type::sticker, 12, {"s"}));

    for (const char* bad : {R"({})", R"({"instant_suggests": {}})", R"([])"})
    {
        SCOPED_TRACE(bad);
        suggest_storage empty;
        EXPECT_EQ(empty.unserialize(parse(bad)), -1);
        EXPECT_FALSE(empty.is_changed());
    }
}

TEST(suggest_storage_test, the_gui_form_of_suggestions)
{
    core::coll_helper coll(new core::collection(), true);
    serialize_suggests({{"c", type::text, 10, "x"}, {"", type::sticker, -1, ""}}, coll);
    const auto items = core::tools::records::get_collection_array(coll, "suggests");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_STREQ(items[0].get_value_as_string("contact"), "c");
    EXPECT_EQ(items[0].get_value_as_int64("msgId"), 10);
    EXPECT_EQ(items[0].get_value_as_int("type"), 3);
    EXPECT_STREQ(items[0].get_value_as_string("data"), "x");
    EXPECT_FALSE(items[1].is_value_exist("contact"));
    EXPECT_FALSE(items[1].is_value_exist("data"));
    EXPECT_EQ(items[1].get_value_as_int64("msgId"), -1);
}

TEST(smartreply_marker_test, a_marker_needs_both_type_and_message)
{
    core::coll_helper half(new core::collection(), true);
    half.set_value_as_int("type", 3);
    marker m;
    EXPECT_FALSE(m.unserialize(half));
    EXPECT_EQ(m.msg_id, -1);
    EXPECT_EQ(m.type_, 0);

    core::coll_helper full(new core::collection(), true);
    full.set_value_as_int("type", 1);
    full.set_value_as_string("msgId", "5");
    EXPECT_TRUE(m.unserialize(full));
    EXPECT_EQ(m.type_, 1);
    EXPECT_EQ(m.msg_id, 0) << "a msgId that is not a 64-bit number reads 0";
}

TEST(smartreply_types_test, supported_types_follow_the_features)
{
    struct case_t
    {
        const char* remote;
        std::vector<int32_t> expected;
    } cases[] = {
        {R"({"smartreply_suggests_text": true, "smartreply_suggests_stickers": false})", {3}},
        {R"({"smartreply_suggests_text": true, "smartreply_suggests_stickers": true})", {3, 1}},
        {R"({"smartreply_suggests_text": false, "smartreply_suggests_stickers": true})", {1}},
    };
    const auto& product = config::get();
    const bool product_on =
        product.is_on(config::features::smartreplies) && product.is_on(config::features::smartreply_suggests_feature_enabled);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.remote);
        ASSERT_TRUE(quorixlib::testing::set_values(c.remote));
        EXPECT_EQ(get_supported_suggest_types(), product_on ? c.expected : std::vector<int32_t>{});
    }
    quorixlib::testing::clear_values();
}
