#include <gtest/gtest.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/conference_params.h"

namespace
{
    using core::wim::conference_params;

    std::string to_json(const conference_params& _params)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        _params.serialize(doc, doc.GetAllocator());
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
        return buffer.GetString();
    }

    conference_params from_json(const char* _json, bool* _valid = nullptr)
    {
        rapidjson::Document doc;
        doc.Parse(_json);
        EXPECT_FALSE(doc.HasParseError()) << _json;
        conference_params params;
        const bool valid = params.unserialize(doc);
        if (_valid)
            *_valid = valid;
        return params;
    }

    conference_params sample()
    {
        conference_params p;
        p.name = "Weekly";
        p.type = 1;
        p.members = {{"zed", 3}, {"amy", 1}, {"bob", 0}};
        p.roles = {{2, 0xFFFFFFFFu}, {0, 5}};
        return p;
    }
} // namespace

TEST(conference_params_test, json_writer)
{
    EXPECT_EQ(to_json(sample()), R"({"name":"Weekly","type":"webinar",)"
                                 R"("members":{"zed":{"role":"creator"},"amy":{"role":"speaker"},"bob":{"role":"default"}},)"
                                 R"("roles":{"moderator":{"permissions":4294967295},"default":{"permissions":5}}})");

    conference_params odd;
    odd.type = 2;
    odd.members = {{"x", 9}};
    EXPECT_EQ(to_json(odd), R"({"name":"","type":"unknown","members":{"x":{"role":"default"}},"roles":{}})");
}

TEST(conference_params_test, json_reader_cases)
{
    bool valid = false;
    const auto p = from_json(R"({"conferenceName": "Room", "type": "webinar",
        "members": {"b": {"role": "moderator"}, "a": {}, "c": 5, "d": {"role": 2}},
        "roles": {"creator": {"permissions": 7}, "speaker": {"permissions": "7"}, "boss": {"permissions": 4294967296}}})",
                             &valid);
    EXPECT_TRUE(valid);
    EXPECT_EQ(p.name, "Room");
    EXPECT_EQ(p.type, 1);
    ASSERT_EQ(p.members.size(), 3u) << "a member that is not an object is skipped";
    EXPECT_EQ(p.members[0].id, "b");
    EXPECT_EQ(p.members[0].role, 2);
    EXPECT_EQ(p.members[1].id, "a");
    EXPECT_EQ(p.members[1].role, 0);
    EXPECT_EQ(p.members[2].role, 0);
    ASSERT_EQ(p.roles.size(), 3u);
    EXPECT_EQ(p.roles[0].role, 3);
    EXPECT_EQ(p.roles[0].permissions, 7u);
    EXPECT_EQ(p.roles[1].permissions, 0u) << "permissions as a string";
    EXPECT_EQ(p.roles[2].role, 0);
    EXPECT_EQ(p.roles[2].permissions, 0u) << "too wide for 32 bits";

    const struct
    {
        const char* json;
        bool valid;
        int32_t type;
    } cases[] = {
        {R"({"type": "unknown", "members": {}, "roles": {"default": {"permissions": 1}}})", false, 0},
        {R"({"type": "equitable", "members": {"a": {}}, "roles": {}})", false, 0},
        {R"({"type": 1, "members": {"a": {}}, "roles": {"x": {}}})", true, 0},
        {R"({"members": [{"a": {}}], "roles": {"x": {}}})", false, 0},
    };
    for (const auto& c : cases)
    {
        const auto params = from_json(c.json, &valid);
        EXPECT_EQ(valid, c.valid) << c.json;
        EXPECT_EQ(params.type, c.type) << c.json;
    }
}

TEST(conference_params_test, gui_form_round_trip_keeps_order_and_bits)
{
    const auto original = sample();
    core::coll_helper coll(new core::collection(), true);
    original.serialize(coll);
    EXPECT_TRUE(coll.get_value_as_bool("is_webinar"));
    EXPECT_FALSE(coll.is_value_exist("type"));
    const auto roles = coll.get_value_as_array("roles");
    ASSERT_NE(roles, nullptr);
    const core::coll_helper first_role(roles->get_at(0)->get_as_collection(), false);
    EXPECT_EQ(first_role.get()->get_value("permissions")->get_as_pointer(), reinterpret_cast<void*>(uintptr_t(0xFFFFFFFFu)));

    conference_params back;
    EXPECT_TRUE(back.unserialize(coll));
    EXPECT_EQ(to_json(back), to_json(original));

    conference_params cleared = sample();
    core::coll_helper empty(new core::collection(), true);
    EXPECT_FALSE(cleared.unserialize(empty));
    EXPECT_TRUE(cleared.members.empty());
    EXPECT_TRUE(cleared.roles.empty());
    EXPECT_EQ(cleared.type, 0);
    EXPECT_TRUE(cleared.name.empty());

    conference_params unnamed;
    unnamed.members = {{"", 1}};
    core::coll_helper no_name(new core::collection(), true);
    unnamed.serialize(no_name);
    EXPECT_FALSE(no_name.is_value_exist("name"));
    EXPECT_FALSE(core::coll_helper(no_name.get_value_as_array("members")->get_at(0)->get_as_collection(), false).is_value_exist("member"));
}
