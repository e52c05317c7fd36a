#include <rapidjson/document.h>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/packets/get_mentions_suggests.h"
#include "core/tools/record_helpers.h"
#include "service_request_fixture.h"

using core::wim::get_mentions_suggests;
using core::wim::mention_suggest;
using wim_testing::session_params;

namespace
{
    class get_mentions_suggests_test : public wim_testing::service_request_test
    {
    protected:
        QString method_path() const { return path_of(core::urls::url_type::rapi, "getRecentWriters"); }

        rapidjson::Document sent_params(size_t _index = 0)
        {
            const auto received = service_->requests();
            EXPECT_GT(received.size(), _index);
            rapidjson::Document body;
            if (received.size() > _index)
                body.Parse(received[_index].body.constData(), size_t(received[_index].body.size()));
            return body;
        }
    };
} // namespace

TEST_F(get_mentions_suggests_test, the_keyword_is_sent_only_when_typed)
{
    ASSERT_TRUE(service_->script_route("POST", method_path(), answer(R"({"status": {"code": 20000}, "results": {"writers": []}})")));
    auto without = std::make_shared<get_mentions_suggests>(session_params(), "chat@chat.hollis", "");
    EXPECT_EQ(without->execute(), 0);
    EXPECT_TRUE(without->get_suggests().empty());
    auto with = std::make_shared<get_mentions_suggests>(session_params(), "chat@chat.hollis", "an");
    EXPECT_EQ(with->execute(), 0);

    const auto first = sent_params(0);
    ASSERT_TRUE(first.IsObject());
    EXPECT_STREQ(first["params"]["sn"].GetString(), "chat@chat.hollis");
    EXPECT_FALSE(first["params"].HasMember("keyword"));
    EXPECT_TRUE(first.HasMember("aimsid"));
    const auto second = sent_params(1);
    ASSERT_TRUE(second.IsObject());
    EXPECT_STREQ(second["params"]["keyword"].GetString(), "an");
}

TEST_F(get_mentions_suggests_test, writers_become_suggestions_in_answer_order)
{
    ASSERT_TRUE(service_->script_route("POST", method_path(), answer(R"({"status": {"code": 20000}, "results": {
        "writers": ["b", "a", 7, "b"],
        "persons": [{"sn": "a", "friendly": "Ann", "nick": "ann"}]}})")));
    auto packet = std::make_shared<get_mentions_suggests>(session_params(), "chat", "");
    ASSERT_EQ(packet->execute(), 0);
    EXPECT_EQ(packet->get_suggests(), (core::wim::mention_suggest_vec{{"b", "b", ""}, {"a", "Ann", "ann"}, {"b", "b", ""}}));
    EXPECT_EQ(packet->get_persons()->size(), 1u);

    core::coll_helper coll(new core::collection(), true);
    core::wim::serialize_mention_suggests(coll, packet->get_suggests());
    const auto items = core::tools::records::get_collection_array(coll, "suggests");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_STREQ(items[1].get_value_as_string("aimid"), "a");
    EXPECT_STREQ(items[1].get_value_as_string("friendly"), "Ann");
    EXPECT_STREQ(items[1].get_value_as_string("nick"), "ann");
}

TEST_F(get_mentions_suggests_test, an_answer_without_writers_fails_but_keeps_its_persons)
{
    ASSERT_TRUE(service_->script_route(
        "POST", method_path(), answer(R"({"status": {"code": 20000}, "results": {"persons": [{"sn": "a", "friendly": "Ann"}]}})")));
    auto packet = std::make_shared<get_mentions_suggests>(session_params(), "chat", "");
    EXPECT_EQ(packet->execute(), 15);
    EXPECT_TRUE(packet->get_suggests().empty());
    EXPECT_EQ(packet->get_persons()->size(), 1u);
}
