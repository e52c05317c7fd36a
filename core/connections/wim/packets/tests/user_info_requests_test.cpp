#include <gtest/gtest.h>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/packets/get_id_info.h"
#include "core/connections/wim/packets/get_user_info.h"
#include "core/connections/wim/packets/get_user_pbx_info.h"
#include "request_family_fixture.h"

namespace
{
    using namespace core::wim;
    using wim_testing::session_params;

    class user_info_requests_test : public family_testing::request_family_test
    {
    };

    core::coll_helper user_info_collection()
    {
        return core::coll_helper(new core::collection(), true);
    }
} // namespace

TEST_F(user_info_requests_test, the_three_lookups_send_their_id_and_only_pbx_raises_its_version)
{
    set_versions(100, 100);
    struct case_t
    {
        std::shared_ptr<wim_packet> packet;
        const char* path;
        const char* params;
        int32_t priority;
    };
    const case_t cases[] = {
        {std::make_shared<get_user_info>(session_params(), "u@x"), "/api/v100/rapi/getUserInfo", R"({"sn":"u@x"})", 3},
        {std::make_shared<get_user_pbx_info>(session_params(), "u@x"), "/api/v108/rapi/getUserPbxInfo", R"({"sn":"u@x"})", 3},
        {std::make_shared<get_id_info>(session_params(), "nick"), "/api/v100/rapi/getIdInfo", R"({"id":"nick"})", 45},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        const auto e = run(*c.packet, ok("{}"));
        EXPECT_EQ(e.result, 0);
        EXPECT_TRUE(e.received.path.endsWith(c.path)) << e.received.path.toStdString();
        EXPECT_EQ(e.params(), c.params);
        EXPECT_EQ(c.packet->get_priority(), c.priority);
    }

    set_versions(110, 120);
    auto later = std::make_shared<get_user_pbx_info>(session_params(), "u@x");
    EXPECT_TRUE(run(*later, ok()).received.path.endsWith("/api/v110/rapi/getUserPbxInfo"));
}

TEST_F(user_info_requests_test, a_profile_is_read_strictly_and_written_for_the_gui)
{
    auto request = std::make_shared<get_user_info>(session_params(), "u@x");
    const auto e = run(*request, ok(R"({"firstName": "Ann", "friendly": "Ann B", "nick": "annb", "about": "", "avatarId": "av",
        "commonChats": 2.5, "mute": 1, "official": true, "bot": "yes", "lastseen": 1600000000})"));
    ASSERT_EQ(e.result, 0);
    const auto info = request->get_info();
    EXPECT_EQ(info.common_chats, 0) << "a floating-point count is not taken";
    EXPECT_TRUE(info.mute);
    EXPECT_TRUE(info.counter_enabled) << "absent: stays on";
    EXPECT_FALSE(info.bot);
    ASSERT_EQ(request->get_persons()->count("u@x"), 1u);
    EXPECT_EQ(request->get_persons()->at("u@x").friendly, "Ann B");
    EXPECT_EQ(request->get_persons()->at("u@x").nick, "annb");
    EXPECT_EQ(request->get_persons()->at("u@x").official, true);

    auto coll = user_info_collection();
    info.serialize(coll);
    EXPECT_EQ(coll.get_value_as_string("firstName"), std::string("Ann"));
    EXPECT_FALSE(coll.is_value_exist("phone"));
    EXPECT_FALSE(coll.is_value_exist("about"));
    EXPECT_FALSE(coll.is_value_exist("avatarId"));
    EXPECT_EQ(coll.get_value_as_int("commonChats"), 0);
    EXPECT_TRUE(coll.get_value_as_bool("counterEnabled"));
    EXPECT_TRUE(coll.get_value_as_bool("mute"));
    ASSERT_TRUE(coll.is_value_exist("lastseen"));
    EXPECT_EQ(core::coll_helper(coll.get_value_as_collection("lastseen"), false).get_value_as_int64("time"), 1600000000);
}

TEST_F(user_info_requests_test, telephone_numbers_skip_entries_without_a_number)
{
    auto request = std::make_shared<get_user_pbx_info>(session_params(), "u@x");
    ASSERT_EQ(run(*request, ok(R"({"endpoints": [{"type": "work"}, {"number": "100"}, "200", {"number": 300}]})")).result, 0);
    EXPECT_EQ(request->get_numbers(), std::vector<std::string>{"100"});
}

TEST_F(user_info_requests_test, an_id_resolves_to_a_user_first_then_a_chat)
{
    struct case_t
    {
        const char* what;
        const char* results;
        id_info::kind kind;
        const char* sn;
        const char* gui_key;
    };
    const case_t cases[] = {
        {"both", R"({"user": {"sn": "u1", "friendly": "Una", "nick": "una", "bot": 1}, "chat": {"sn": "c1", "name": "Chat"}})",
         id_info::kind::user, "u1", "user"},
        {"chat", R"({"chat": {"sn": "c1", "name": "Chat", "memberCount": 5000000000, "stamp": "st"}})", id_info::kind::chat, "c1", "chat"},
        {"user without id", R"({"user": {"sn": "", "friendly": "x"}, "chat": {"sn": "c1"}})", id_info::kind::none, "", nullptr},
        {"nothing", "{}", id_info::kind::none, "", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto request = std::make_shared<get_id_info>(session_params(), "x");
        ASSERT_EQ(run(*request, ok(c.results)).result, 0);
        const auto& info = request->get_info();
        EXPECT_EQ(info.type, c.kind);
        EXPECT_EQ(info.sn, c.sn);
        EXPECT_EQ(request->get_persons()->size(), c.kind == id_info::kind::none ? 0u : 1u);

        auto coll = user_info_collection();
        info.serialize(coll);
        EXPECT_EQ(coll.is_value_exist("user"), c.gui_key && std::string_view(c.gui_key) == "user");
        EXPECT_EQ(coll.is_value_exist("chat"), c.gui_key && std::string_view(c.gui_key) == "chat");
    }

    auto chat = std::make_shared<get_id_info>(session_params(), "x");
    ASSERT_EQ(run(*chat, ok(cases[1].results)).result, 0);
    auto coll = user_info_collection();
    chat->get_info().serialize(coll);
    core::coll_helper written(coll.get_value_as_collection("chat"), false);
    EXPECT_EQ(written.get_value_as_int64("member_count"), 5000000000);
    EXPECT_EQ(written.get_value_as_string("stamp"), std::string("st"));
    EXPECT_EQ(written.get_value_as_string("name"), std::string("Chat"));
    EXPECT_FALSE(written.is_value_exist("description"));
}

TEST_F(user_info_requests_test, a_resolved_user_names_its_person_in_full)
{
    auto request = std::make_shared<get_id_info>(session_params(), "x");
    ASSERT_EQ(run(*request, ok(R"({"user": {"sn": "u1", "friendly": "Una Bee", "nick": "una", "firstName": "Una",)"
                               R"( "middleName": "M", "lastName": "Bee"}})"))
                  .result,
              0);
    const auto& person = request->get_persons()->at("u1");
    EXPECT_EQ(person.friendly, "Una Bee");
    EXPECT_EQ(person.nick, "una");
    EXPECT_EQ(person.first_name, "Una");
    EXPECT_EQ(person.middle_name, "M");
    EXPECT_EQ(person.last_name, "Bee");
    EXPECT_FALSE(person.official.has_value());
}
