#include <gtest/gtest.h>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/packets/reaction_requests.h"
#include "core/tools/record_helpers.h"
#include "request_family_fixture.h"

namespace
{
    using namespace core::wim;
    using wim_testing::session_params;

    class reaction_requests_test : public family_testing::request_family_test
    {
    };
} // namespace

TEST_F(reaction_requests_test, each_request_sends_its_params_in_order)
{
    set_versions(100, 100);
    struct case_t
    {
        const char* what;
        std::shared_ptr<wim_packet> packet;
        const char* params;
    };
    const case_t cases[] = {
        {"get", std::make_shared<get_reaction>(session_params(), "c@chat", std::vector<int64_t>{7, 5}),
         R"({"chatId":"c@chat","msgIds":[7,5]})"},
        {"add", std::make_shared<add_reaction>(session_params(), 9, "c@chat", "+1", std::vector<std::string>{"+1", "heart"}),
         R"({"msgId":9,"chatId":"c@chat","reaction":"+1","reactions":["+1","heart"]})"},
        {"remove", std::make_shared<remove_reaction>(session_params(), 9, "c@chat"), R"({"msgId":9,"chatId":"c@chat"})"},
        {"list, no cursors", std::make_shared<list_reaction>(session_params(), 9, "c@chat", "", "", "", 20),
         R"({"msgId":9,"chatId":"c@chat","reaction":"","limit":20})"},
        {"list, both cursors", std::make_shared<list_reaction>(session_params(), 9, "c@chat", "heart", "n1", "o1", 5),
         R"({"msgId":9,"chatId":"c@chat","reaction":"heart","newerThan":"n1","olderThan":"o1","limit":5})"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto e = run(*c.packet, ok("{}"));
        EXPECT_TRUE(e.received.path.endsWith(QString::fromUtf8("/rapi/") + QString::fromUtf8(c.packet->get_method().data())))
            << e.received.path.toStdString();
        EXPECT_EQ(e.params(), c.params);
        EXPECT_EQ(c.packet->get_min_api_version(), 71);
    }
}

TEST_F(reaction_requests_test, summaries_are_read_only_when_they_name_message_and_chat)
{
    auto without = std::make_shared<get_reaction>(session_params(), "c", std::vector<int64_t>{1});
    EXPECT_EQ(without->get_result(), nullptr);
    EXPECT_EQ(run(*without, ok(R"({"other": []})")).result, -1);
    ASSERT_NE(without->get_result(), nullptr) << "an empty list, not null";
    EXPECT_TRUE(without->get_result()->empty());

    auto request = std::make_shared<get_reaction>(session_params(), "c", std::vector<int64_t>{1, 2, 3});
    ASSERT_EQ(run(*request,
                  ok(R"({"reactions": [{"msgId": 1, "chatId": "c", "myReaction": "+1", "reactions": [{"reaction": "+1", "counter": 2}]},)"
                     R"( {"msgId": 2}, {"msgId": "3", "chatId": "c"}, {"msgId": 4, "chatId": "c"}]})"))
                  .result,
              0);
    const auto result = request->get_result();
    ASSERT_EQ(result->size(), 2u);
    EXPECT_EQ((*result)[0].msg_id, 1);
    EXPECT_EQ((*result)[0].my_reaction, "+1");
    EXPECT_EQ((*result)[1].msg_id, 4);

    auto add = std::make_shared<add_reaction>(session_params(), 1, "c", "+1", std::vector<std::string>{});
    EXPECT_EQ(run(*add, ok(R"({"msgId": 1, "chatId": "c", "myReaction": "+1"})")).result, 0);
    EXPECT_EQ(add->get_result().my_reaction, "+1");
    EXPECT_FALSE(add->status_is_40300());
    auto incomplete = std::make_shared<add_reaction>(session_params(), 1, "c", "+1", std::vector<std::string>{});
    EXPECT_EQ(run(*incomplete, ok(R"({"myReaction": "+1"})")).result, -1);

    auto refused = std::make_shared<add_reaction>(session_params(), 1, "c", "+1", std::vector<std::string>{});
    EXPECT_NE(run(*refused, status(40300)).result, 0);
    EXPECT_TRUE(refused->status_is_40300());
}

TEST_F(reaction_requests_test, a_list_page_keeps_every_entry_and_writes_itself_for_the_gui)
{
    auto request = std::make_shared<list_reaction>(session_params(), 9, "c", "", "", "", 20);
    ASSERT_EQ(
        run(*request, ok(R"({"exhausted": 1, "newest": "n", "oldest": 5, "reactions": [{"user": "u1", "reaction": "+1", "time": 100},)"
                         R"( {"user": 7, "time": 1.5}, "junk"], "persons": [{"sn": "u1", "friendly": "Una"}]})"))
            .result,
        0);
    const auto& page = request->get_result();
    EXPECT_TRUE(page.exhausted);
    EXPECT_EQ(page.newest, "n");
    EXPECT_EQ(page.oldest, "") << "a number is not a cursor";
    ASSERT_EQ(page.reactions.size(), 3u) << "no element is skipped";
    EXPECT_EQ(page.reactions[1].user, "");
    EXPECT_EQ(page.reactions[1].time, 0);
    ASSERT_NE(page.persons, nullptr);
    EXPECT_EQ(page.persons->at("u1").friendly, "Una");

    core::coll_helper coll(new core::collection(), true);
    page.serialize(coll);
    EXPECT_TRUE(coll.get_value_as_bool("exhausted"));
    EXPECT_FALSE(coll.is_value_exist("oldest"));
    const auto items = core::tools::records::get_collection_array(coll, "reactions");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].get_value_as_string("user"), std::string("u1"));
    EXPECT_EQ(items[0].get_value_as_int64("time"), 100);
    EXPECT_FALSE(items[2].is_value_exist("user"));
    EXPECT_EQ(items[2].get_value_as_int64("time"), 0);

    reactions_list empty;
    core::coll_helper none(new core::collection(), true);
    empty.serialize(none);
    EXPECT_TRUE(none.is_value_exist("reactions")) << "an empty page still has its list";
}
