#include <gtest/gtest.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/packets/chat_contacts.h"
#include "core/connections/wim/packets/chat_members.h"
#include "core/connections/wim/packets/common_chat.h"
#include "core/connections/wim/packets/lastseen.h"
#include "core/tools/record_helpers.h"

using namespace core::wim;
using core::tools::records::get_collection_array;

namespace
{
    rapidjson::Document parse_member_json(const char* _json)
    {
        rapidjson::Document doc;
        doc.Parse(_json);
        EXPECT_FALSE(doc.HasParseError()) << _json;
        return doc;
    }

    core::coll_helper new_coll()
    {
        return core::coll_helper(new core::collection(), true);
    }

    // The GUI form of a last-seen record as text: "state:<word>", "time:<n>" or "empty".
    std::string gui_form(const lastseen& _l)
    {
        auto coll = new_coll();
        _l.serialize(coll);
        const core::coll_helper child(coll.get_value_as_collection("lastseen"), false);
        if (child.is_value_exist("state"))
            return std::string("state:") + child.get_value_as_string("state");
        if (child.is_value_exist("time"))
            return "time:" + std::to_string(child.get_value_as_int64("time"));
        return child.get() ? "empty" : "missing";
    }

    std::string json_form(const lastseen& _l)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        _l.to_json(doc, doc.GetAllocator());
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
        return buffer.GetString();
    }
} // namespace

TEST(lastseen_test, read_and_written_in_each_form)
{
    struct case_t
    {
        const char* json;
        lastseen::state state;
        std::optional<int64_t> time;
        const char* gui;
        const char* json_out;
    } cases[] = {
        {R"({"userState": "bot"})", lastseen::state::bot, {}, "state:bot", R"({"userState":{"state":"bot"}})"},
        {R"({"lastseen": 1600000000})", lastseen::state::none, 1600000000, "time:1600000000", R"({"userState":{"lastseen":1600000000}})"},
        {R"({"userState": {"state": "absent", "lastseen": 7}, "lastseen": 9})", lastseen::state::absent, 7, "state:absent",
         R"({"userState":{"state":"absent"}})"},
        {R"({"userState": {"lastseen": 7}, "lastseen": 9})", lastseen::state::none, 7, "time:7", R"({"userState":{"lastseen":7}})"},
        {R"({"userState": {"state": "online"}})", lastseen::state::none, {}, "empty", "{}"},
        {R"({"userState": 5, "lastseen": 9})", lastseen::state::none, {}, "empty", "{}"},
        {R"({"lastseen": -3})", lastseen::state::none, -3, "time:-3", "{}"},
        {R"({"userState": "blocked"})", lastseen::state::blocked, {}, "state:blocked", R"({"userState":{"state":"blocked"}})"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        lastseen l(lastseen::state::bot, 1);
        l.unserialize(parse_member_json(c.json));
        EXPECT_EQ(l.get_state(), c.state);
        EXPECT_EQ(l.get_time(), c.time);
        EXPECT_EQ(gui_form(l), c.gui);
        EXPECT_EQ(json_form(l), c.json_out);
    }
}

TEST(chat_members_test, members_keep_order_and_persons_come_from_the_answer)
{
    chat_members members;
    ASSERT_EQ(members.unserialize(parse_member_json(R"({"sn": "chat@chat.hollis", "cursor": "next", "members": [
        {"sn": "a", "role": "admin", "canRemoveTill": 99, "userState": "bot"},
        {"role": "member", "lastseen": 5},
        {"sn": "c", "canRemoveTill": "99"}],
        "persons": [{"sn": "a", "friendly": "Ann"}]})")),
              0);
    ASSERT_EQ(members.get_members().size(), 3u);
    EXPECT_EQ(members.get_persons()->size(), 1u);

    auto coll = new_coll();
    members.serialize(coll);
    EXPECT_STREQ(coll.get_value_as_string("aimid"), "chat@chat.hollis");
    EXPECT_STREQ(coll.get_value_as_string("cursor"), "next");
    const auto items = get_collection_array(coll, "members");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_STREQ(items[0].get_value_as_string("aimid"), "a");
    EXPECT_STREQ(items[0].get_value_as_string("role"), "admin");
    EXPECT_EQ(items[0].get_value_as_int64("canRemoveTill"), 99);
    EXPECT_TRUE(items[0].is_value_exist("lastseen"));
    EXPECT_FALSE(items[1].is_value_exist("aimid")) << "a member without an id is kept and written without one";
    EXPECT_STREQ(items[1].get_value_as_string("role"), "member");
    EXPECT_FALSE(items[2].is_value_exist("canRemoveTill"));
    EXPECT_FALSE(items[2].is_value_exist("role"));

    // A later answer without persons leaves an empty map.
    members.unserialize(parse_member_json(R"({"members": []})"));
    EXPECT_TRUE(members.get_persons()->empty());

    chat_members empty;
    empty.unserialize(parse_member_json(R"({"members": []})"));
    auto empty_coll = new_coll();
    empty.serialize(empty_coll);
    EXPECT_FALSE(empty_coll.is_value_exist("aimid"));
    ASSERT_TRUE(empty_coll.is_value_exist("members"));
    EXPECT_TRUE(get_collection_array(empty_coll, "members").empty());
}

TEST(chat_contacts_test, members_without_an_id_are_skipped)
{
    chat_contacts contacts;
    ASSERT_EQ(contacts.unserialize(parse_member_json(R"({"cursor": "c1", "members": [{"sn": "a"}, {"role": "x"}, {"sn": 5}, {"sn": "b"}],
        "persons": [{"sn": "a", "friendly": "Ann"}]})")),
              0);
    EXPECT_EQ(contacts.get_members(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(contacts.get_persons()->size(), 1u);

    auto coll = new_coll();
    contacts.serialize(coll);
    EXPECT_STREQ(coll.get_value_as_string("cursor"), "c1");
    const auto items = get_collection_array(coll, "members");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_STREQ(items[1].get_value_as_string("aimid"), "b");
}

TEST(common_chat_test, the_count_is_taken_only_as_a_32_bit_integer)
{
    struct case_t
    {
        const char* json;
        int32_t count;
    } cases[] = {
        {R"({"sn": "c@chat", "name": "Team", "membersCount": 12})", 12},
        {R"({"sn": "c@chat", "name": "Team", "membersCount": 2.5})", 0},
        {R"({"sn": "c@chat", "name": "Team", "membersCount": 5000000000})", 0},
        {R"({"sn": "c@chat", "name": "Team", "membersCount": "3"})", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        common_chat chat;
        EXPECT_EQ(chat.unserialize(parse_member_json(c.json)), 0);
        auto coll = new_coll();
        chat.serialize(coll);
        EXPECT_STREQ(coll.get_value_as_string("aimid"), "c@chat");
        EXPECT_STREQ(coll.get_value_as_string("friendly"), "Team");
        ASSERT_TRUE(coll.is_value_exist("membersCount"));
        EXPECT_EQ(coll.get_value_as_int("membersCount"), c.count);
    }
    auto coll = new_coll();
    common_chat().serialize(coll);
    EXPECT_FALSE(coll.is_value_exist("aimid"));
    EXPECT_FALSE(coll.is_value_exist("friendly"));
}
