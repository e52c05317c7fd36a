#include <gtest/gtest.h>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/packets/get_chat_contacts.h"
#include "core/connections/wim/packets/get_chat_member_info.h"
#include "core/connections/wim/packets/get_chat_members.h"
#include "core/connections/wim/packets/search_chat_members.h"
#include "request_family_fixture.h"

namespace
{
    using namespace core::wim;
    using wim_testing::session_params;

    class chat_member_requests_test : public family_testing::request_family_test
    {
    };

    constexpr const char* member_page_answer = R"({"sn": "chat@x", "cursor": "c2",
        "members": [{"sn": "u1", "role": "admin", "canRemoveTill": 1700000000, "userState": {"state": "absent"}},
                    {"role": "member"}, "not an object"],
        "persons": [{"sn": "u1@uin.vux", "friendly": "Una"}]})";
} // namespace

TEST_F(chat_member_requests_test, each_request_sends_its_page_and_filter)
{
    struct case_t
    {
        const char* what;
        std::shared_ptr<wim_packet> packet;
        const char* method;
        const char* params;
    };
    const case_t cases[] = {
        {"members, first page", std::make_shared<get_chat_members>(session_params(), "chat@x", "admins", 20, ""), "getChatMembers",
         R"({"id":"chat@x","pageSize":20,"filter":{"role":"admins"}})"},
        {"members, next page", std::make_shared<get_chat_members>(session_params(), "chat@x", "admins", 20, "c1"), "getChatMembers",
         R"({"id":"chat@x","pageSize":20,"cursor":"c1"})"},
        {"members, all roles", std::make_shared<get_chat_members>(session_params(), "chat@x", "", 4000000000u, ""), "getChatMembers",
         R"({"id":"chat@x","pageSize":4000000000,"filter":{"role":""}})"},
        {"search without role", std::make_shared<search_chat_members>(session_params(), "chat@x", "", "ann", 10, ""), "searchChatMembers",
         R"({"id":"chat@x","pageSize":10,"filter":{"keyword":"ann"}})"},
        {"search, empty keyword", std::make_shared<search_chat_members>(session_params(), "chat@x", "blocked", "", 10, ""),
         "searchChatMembers", R"({"id":"chat@x","pageSize":10,"filter":{"role":"blocked","keyword":""}})"},
        {"search, next page", std::make_shared<search_chat_members>(session_params(), "chat@x", "blocked", "ann", 10, "c9"),
         "searchChatMembers", R"({"id":"chat@x","pageSize":10,"cursor":"c9"})"},
        {"contacts, first page", std::make_shared<get_chat_contacts>(session_params(), "chat@x", "", 30), "getChatContacts",
         R"({"id":"chat@x","pageSize":30})"},
        {"contacts, next page", std::make_shared<get_chat_contacts>(session_params(), "chat@x", "c3", 30), "getChatContacts",
         R"({"id":"chat@x","pageSize":30,"cursor":"c3"})"},
        {"member info, nobody", std::make_shared<get_chat_member_info>(session_params(), "chat@x", std::vector<std::string>{}),
         "getChatMemberInfo", R"({"id":"chat@x","filter":{"members":[]}})"},
        {"member info", std::make_shared<get_chat_member_info>(session_params(), "chat@x", std::vector<std::string>{"b", "a"}),
         "getChatMemberInfo", R"({"id":"chat@x","filter":{"members":["b","a"]}})"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto e = run(*c.packet, ok("{}"));
        EXPECT_EQ(e.result, 0);
        EXPECT_EQ(c.packet->get_method(), c.method);
        EXPECT_TRUE(e.received.path.endsWith(QString("/rapi/") + c.method)) << e.received.path.toStdString();
        EXPECT_EQ(e.params(), c.params);
    }
    EXPECT_EQ(get_chat_members(session_params(), "c", "", 1, "").get_priority(), 3);
    EXPECT_EQ(search_chat_members(session_params(), "c", "", "", 1, "").get_priority(), 45);
}

TEST_F(chat_member_requests_test, status_codes_map_alike_and_only_the_paged_lists_accept_20002)
{
    using factory = std::function<std::shared_ptr<wim_packet>()>;
    const std::pair<const char*, factory> requests[] = {
        {"members", [] { return std::make_shared<get_chat_members>(session_params(), "chat@x", "members", 20, ""); }},
        {"search", [] { return std::make_shared<search_chat_members>(session_params(), "chat@x", "", "a", 20, ""); }},
        {"info", [] { return std::make_shared<get_chat_member_info>(session_params(), "chat@x", std::vector<std::string>{"u1"}); }},
        {"contacts", [] { return std::make_shared<get_chat_contacts>(session_params(), "chat@x", "", 20); }},
    };
    struct case_t
    {
        int code;
        int32_t paged;
        int32_t other;
    };
    const case_t cases[] = {{20002, 0, 20}, {40001, 33, 33}, {40002, 37, 37}, {40300, 45, 45}, {40000, 50, 50}, {40107, 1002, 1002}};
    for (const auto& [name, make] : requests)
    {
        const bool paged = std::string_view(name) == "members" || std::string_view(name) == "search";
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << name << " " << c.code);
            auto packet = make();
            const auto e = run(*packet, QByteArray(R"({"status": {"code": )") + QByteArray::number(c.code) + R"(}, "results": {}})");
            EXPECT_EQ(e.result, paged ? c.paged : c.other);
        }
    }
}

TEST_F(chat_member_requests_test, pages_are_read_with_members_persons_and_the_reset_flag)
{
    auto first = std::make_shared<get_chat_members>(session_params(), "chat@x", "members", 20, "");
    auto e = run(*first, QByteArray(R"({"status": {"code": 20002}, "results": )") + member_page_answer + "}");
    ASSERT_EQ(e.result, 0);
    EXPECT_TRUE(first->get_reset_pages());
    const auto& page = first->get_result();
    EXPECT_EQ(page.get_aimid(), "chat@x");
    EXPECT_EQ(page.get_cursor(), "c2");
    ASSERT_EQ(page.get_members().size(), 3u) << "no element is skipped";
    EXPECT_EQ(page.get_members()[0].aimid, "u1");
    EXPECT_EQ(page.get_members()[0].can_remove_till, 1700000000);
    EXPECT_EQ(page.get_members()[0].lastseen_.get_state(), lastseen::state::absent);
    EXPECT_EQ(page.get_members()[1].aimid, "");
    EXPECT_EQ(page.get_members()[1].role, "member");
    ASSERT_EQ(first->get_persons()->count("u1"), 1u);
    EXPECT_EQ(first->get_persons()->at("u1").friendly, "Una");

    core::coll_helper coll(new core::collection(), true);
    page.serialize(coll);
    EXPECT_EQ(coll.get_value_as_string("cursor"), std::string("c2"));
    EXPECT_EQ(coll.get_value_as_array("members")->size(), 3);

    auto plain = std::make_shared<search_chat_members>(session_params(), "chat@x", "", "u", 20, "");
    ASSERT_EQ(run(*plain, ok(member_page_answer)).result, 0);
    EXPECT_FALSE(plain->get_reset_pages());

    auto without_results = std::make_shared<get_chat_members>(session_params(), "chat@x", "members", 20, "");
    ASSERT_EQ(run(*without_results, status(20002)).result, 0);
    EXPECT_FALSE(without_results->get_reset_pages()) << "set only while reading results";
    EXPECT_TRUE(without_results->get_result().get_members().empty());

    auto contacts = std::make_shared<get_chat_contacts>(session_params(), "chat@x", "", 20);
    ASSERT_EQ(run(*contacts, ok(member_page_answer)).result, 0);
    EXPECT_EQ(contacts->get_result().get_members(), std::vector<std::string>{"u1"}) << "elements without \"sn\" are skipped";
    EXPECT_EQ(contacts->get_result().get_cursor(), "c2");
    EXPECT_EQ(contacts->get_persons()->size(), 1u);
}
