#include <gtest/gtest.h>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/packets/get_common_chats.h"
#include "core/connections/wim/packets/get_user_last_seen.h"
#include "request_family_fixture.h"

namespace
{
    using namespace core::wim;
    using wim_testing::session_params;

    class last_seen_requests_test : public family_testing::request_family_test
    {
    };
} // namespace

TEST_F(last_seen_requests_test, presences_are_read_by_user_first_entry_winning)
{
    auto request = std::make_shared<get_user_last_seen>(session_params(), std::vector<std::string>{"u2", "u1"});
    const auto e = run(*request, ok(R"({"entries": [
        {"sn": "u1", "userState": {"state": "absent", "lastseen": 900}},
        {"sn": "u1", "lastseen": 5},
        {"sn": "u2", "userState": {"lastseen": 900}},
        {"sn": "u3", "bot": true},
        {"sn": "u4", "lastseen": 1.5},
        "u5", {"sn": 6}]})"));
    ASSERT_EQ(e.result, 0);
    EXPECT_TRUE(e.received.path.endsWith("/rapi/getUserLastseen"));
    EXPECT_EQ(e.params(), R"({"ids":["u2","u1"]})");

    const auto& result = request->get_result();
    std::vector<std::string> ids;
    for (const auto& [id, presence] : result)
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::string>{"u1", "u2", "u3", "u4"}));
    EXPECT_EQ(result.at("u1").get_state(), lastseen::state::absent) << "the first entry of an id stays";
    EXPECT_EQ(result.at("u2"), lastseen(lastseen::state::none, 900));
    EXPECT_EQ(result.at("u4"), lastseen(lastseen::state::none, std::nullopt)) << "a floating-point time is not taken";

    auto nobody = std::make_shared<get_user_last_seen>(session_params(), std::vector<std::string>{});
    ASSERT_EQ(run(*nobody, ok(R"({"entries": {}})")).result, 0);
    EXPECT_TRUE(nobody->get_result().empty());
}

TEST_F(last_seen_requests_test, common_chats_keep_every_element)
{
    auto request = std::make_shared<get_common_chats>(session_params(), "u1");
    const auto e = run(*request, ok(R"({"chats": [{"sn": "c1", "name": "Team", "membersCount": 12}, {"name": "no id"}, 7]})"));
    ASSERT_EQ(e.result, 0);
    EXPECT_EQ(e.params(), R"({"sn":"u1"})");
    const auto& chats = request->get_result();
    ASSERT_EQ(chats.size(), 3u);
    EXPECT_EQ(chats[0].get_aimid(), "c1");
    EXPECT_EQ(chats[0].get_friendly(), "Team");
    EXPECT_EQ(chats[0].get_members_count(), 12);
    EXPECT_EQ(chats[1].get_members_count(), 0);

    core::coll_helper coll(new core::collection(), true);
    chats[1].serialize(coll);
    EXPECT_FALSE(coll.is_value_exist("aimid"));
    EXPECT_EQ(coll.get_value_as_int("membersCount"), 0);

    auto refused = std::make_shared<get_common_chats>(session_params(), "u1");
    EXPECT_EQ(run(*refused, status(40401)).result, 41);
    EXPECT_TRUE(refused->get_result().empty());
}
