#include <gtest/gtest.h>

#include "common.shared/antivirus_check.h"
#include "common.shared/cloud_file_status.h"
#include "common.shared/json_helper.h"
#include "tests/support/json_text.h"

using testing_support::json_text;
using testing_support::parse_json;

TEST(JsonMembers, AddedStringsReadBackAfterTheSourceIsGone)
{
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& a = doc.GetAllocator();
    {
        std::string text(100, 'q');
        common::json::add_string_member(doc, "text", std::move(text), a);
        std::string with_nul("a\0b", 3);
        common::json::add_string_member(common::json::add_string_member(doc, "nul", with_nul, a), "empty", std::string(), a);
        common::json::add_string_member(doc, "text", "second", a);
    }
    EXPECT_EQ(doc.MemberCount(), 4u);
    EXPECT_EQ(common::json::get_string_view_value(doc, "text"), std::string(100, 'q')) << "the first of two members counts";
    EXPECT_EQ(common::json::get_string_view_value(doc, "nul"), std::string_view("a\0b", 3));
    const auto empty = common::json::get_string_view_value(doc, "empty");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
    EXPECT_EQ(json_text(doc), R"({"text":")" + std::string(100, 'q') + R"(","nul":"a\u0000b","empty":"","text":"second"})");
}

TEST(JsonMembers, StringViewIsEmptyForOtherShapes)
{
    const auto doc = parse_json(R"({"number": 5, "object": {}, "null": null, "array": ["x"]})");
    EXPECT_FALSE(common::json::get_string_view_value(doc, "number"));
    EXPECT_FALSE(common::json::get_string_view_value(doc, "object"));
    EXPECT_FALSE(common::json::get_string_view_value(doc, "null"));
    EXPECT_FALSE(common::json::get_string_view_value(doc, "missing"));
    EXPECT_FALSE(common::json::get_string_view_value(doc["array"], "x"));
    EXPECT_FALSE(common::json::get_string_view_value(rapidjson::Value("text"), "text"));
}

TEST(JsonMembers, SortMembersOrdersNamesAndNestedObjects)
{
    auto doc = parse_json(R"({"b": 1, "a": {"d": 1, "c": 2}, "ab": [{"z": 1, "y": 2}, [{"k": 1, "j": 2}]], "\u00e9": 0, "B": 0, "": 0})");
    common::json::sort_members(doc);
    EXPECT_EQ(json_text(doc),
              "{\"\":0,\"B\":0,\"a\":{\"c\":2,\"d\":1},\"ab\":[{\"y\":2,\"z\":1},[{\"k\":1,\"j\":2}]],\"b\":1,\"\xc3\xa9\":0}");

    auto empty = parse_json("{}");
    common::json::sort_members(empty);
    EXPECT_EQ(json_text(empty), "{}");
    auto array = parse_json(R"([{"b": 1, "a": 2}])");
    common::json::sort_members(array);
    EXPECT_EQ(json_text(array), R"([{"b":1,"a":2}])") << "only objects are sorted";
}

TEST(JsonMembers, SortMembersKeepsEveryMember)
{
    std::string json = "{";
    for (int i = 99; i >= 0; --i)
        json += "\"k" + std::to_string((i * 37) % 100) + "\":" + std::to_string((i * 37) % 100) + (i ? "," : "}");
    auto doc = parse_json(json.c_str());
    common::json::sort_members(doc);
    ASSERT_EQ(doc.MemberCount(), 100u);
    std::string previous;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it)
    {
        const std::string name = it->name.GetString();
        EXPECT_LT(previous, name);
        EXPECT_EQ("k" + std::to_string(it->value.GetInt()), name);
        previous = name;
    }
}

TEST(FileStates, AntivirusCheckReadsOnlyTextMembers)
{
    using core::antivirus::check;
    check c;
    c.mode = check::mode::sync;
    c.result = check::result::safe;
    c.unserialize(parse_json(R"({"check_result": 5})"));
    EXPECT_EQ(c.mode, check::mode::sync);
    EXPECT_EQ(c.result, check::result::safe);

    c.unserialize(parse_json(R"({"check_mode": "SYNC", "check_result": "uncheckable"})"));
    EXPECT_EQ(c.mode, check::mode::async);
    EXPECT_EQ(c.result, check::result::unchecked);

    c.unserialize(parse_json(R"({"check_mode": "sync", "check_result": "unsafe"})"));
    EXPECT_EQ(c.mode, check::mode::sync);
    EXPECT_EQ(c.result, check::result::unsafe);
}

TEST(FileStates, AntivirusCheckWritesWireNames)
{
    using core::antivirus::check;
    rapidjson::Document doc(rapidjson::kObjectType);
    check c;
    c.mode = static_cast<enum check::mode>(7);
    c.result = static_cast<enum check::result>(9);
    c.serialize(doc, doc.GetAllocator());
    EXPECT_EQ(json_text(doc), R"({"check_mode":"async","check_result":"unchecked"})");

    for (const auto r : {check::result::unchecked, check::result::safe, check::result::unsafe, check::result::unknown})
        EXPECT_EQ(core::antivirus::result_from_string(core::antivirus::result_to_string(r)), r);
    EXPECT_EQ(core::antivirus::result_from_string("Safe"), check::result::unchecked);
    EXPECT_EQ(core::antivirus::mode_to_string(check::mode::sync), "sync");
}

TEST(FileStates, CloudFileStatusNames)
{
    using core::cloud_file_status;
    for (const auto s : {cloud_file_status::not_saved, cloud_file_status::upload_in_progress, cloud_file_status::saved})
        EXPECT_EQ(core::cloud_file_status_from_string(core::cloud_file_status_to_string(s)), s);
    EXPECT_EQ(core::cloud_file_status_from_string("SAVED"), cloud_file_status::not_saved);
    EXPECT_EQ(core::cloud_file_status_from_string(""), cloud_file_status::not_saved);
    EXPECT_EQ(core::cloud_file_status_to_string(static_cast<cloud_file_status>(3)), "not_saved");
}
