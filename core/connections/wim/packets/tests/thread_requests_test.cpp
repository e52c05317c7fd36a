#include <gtest/gtest.h>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/packets/thread_requests.h"
#include "core/connections/wim/packets/threads_feed.h"
#include "core/tools/record_helpers.h"
#include "request_family_fixture.h"

namespace
{
    using namespace core::wim;
    using topic = core::archive::thread_parent_topic;
    using wim_testing::session_params;

    class thread_requests_test : public family_testing::request_family_test
    {
    };

    core::coll_helper new_collection()
    {
        return core::coll_helper(new core::collection(), true);
    }
} // namespace

TEST_F(thread_requests_test, requests_send_their_params_in_order)
{
    struct case_t
    {
        const char* what;
        std::shared_ptr<wim_packet> packet;
        const char* params;
        int32_t priority;
    };
    const case_t cases[] = {
        {"task topic", std::make_shared<thread_add>(session_params(), topic(topic::type::task, "c", 5, "t1", "conf")),
         R"({"parentTopic":{"type":"task","chatId":"c","messageId":5,"taskId":"t1"}})", 45},
        {"call topic", std::make_shared<thread_add>(session_params(), topic(topic::type::call, "c", 5, "t1", "conf")),
         R"({"parentTopic":{"type":"call","chatId":"c","messageId":5,"conferenceId":"conf"}})", 45},
        {"no topic type", std::make_shared<thread_add>(session_params(), topic(topic::type::unknown, "c", 5, "t1", "conf")),
         R"({"parentTopic":{"type":"","chatId":"c","messageId":5}})", 45},
        {"subscribe, empty id", std::make_shared<thread_subscribe>(session_params(), ""), R"({"threadId":""})", 45},
        {"unsubscribe", std::make_shared<thread_unsubscribe>(session_params(), "th"), R"({"threadId":"th"})", 45},
        {"info", std::make_shared<get_thread_info>(session_params(), "th"), R"({"threadId":"th"})", 45},
        {"first page", std::make_shared<get_thread_subscribers>(session_params(), "th", "admin", 20, ""),
         R"({"threadId":"th","pageSize":20})", 3},
        {"next page", std::make_shared<get_thread_subscribers>(session_params(), "th", "", 20, "c1"), R"({"threadId":"th","cursor":"c1"})",
         3},
        {"first search page", std::make_shared<search_thread_subscribers>(session_params(), "th", "", "ann", 20, ""),
         R"({"threadId":"th","pageSize":20,"filter":{"keyword":"ann"}})", 45},
        {"empty keyword", std::make_shared<search_thread_subscribers>(session_params(), "th", "", "", 5, ""),
         R"({"threadId":"th","pageSize":5,"filter":{"keyword":""}})", 45},
        {"next search page", std::make_shared<search_thread_subscribers>(session_params(), "th", "", "ann", 20, "c2"),
         R"({"threadId":"th","cursor":"c2"})", 45},
        {"autosubscribe", std::make_shared<thread_autosubscribe>(session_params(), "c", true, false),
         R"({"chatId":"c","enable":true,"withExisting":false})", 3},
        {"feed", std::make_shared<get_threads_feed>(session_params(), ""), R"({"pageSize":10,"cursor":"","filter":{"type":"all"}})", 45},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto e = run(*c.packet, ok(R"({"threadId": "th"})"));
        EXPECT_EQ(e.result, 0);
        EXPECT_TRUE(e.received.path.endsWith(QString::fromUtf8("/rapi/") + QString::fromUtf8(c.packet->get_method().data())))
            << e.received.path.toStdString();
        EXPECT_EQ(e.params(), c.params);
        EXPECT_EQ(c.packet->get_priority(), c.priority);
        EXPECT_EQ(c.packet->get_min_api_version(), 71);
    }
}

TEST_F(thread_requests_test, a_new_thread_needs_its_id_in_the_answer)
{
    auto request = std::make_shared<thread_add>(session_params(), topic(topic::type::message, "c", 5));
    const auto held = request->get_persons();
    EXPECT_EQ(run(*request, ok(R"({"persons": [{"sn": "u", "friendly": "U"}]})")).result, 15);
    EXPECT_TRUE(request->get_thread_id().empty());
    EXPECT_TRUE(held->empty()) << "no names without a thread";

    auto good = std::make_shared<thread_add>(session_params(), topic(topic::type::message, "c", 5));
    const auto map = good->get_persons();
    EXPECT_EQ(run(*good, ok(R"({"threadId": "th1", "persons": [{"sn": "u", "friendly": "U"}]})")).result, 0);
    EXPECT_EQ(good->get_thread_id(), "th1");
    EXPECT_EQ(good->get_persons(), map) << "the map the session holds is filled in place";
    EXPECT_EQ(map->at("u").friendly, "U");
}

TEST_F(thread_requests_test, thread_info_is_read_strictly_and_written_with_sn)
{
    struct case_t
    {
        const char* you;
        bool subscriber;
    };
    for (const auto& c : {case_t{R"({"subscriber": 1})", true}, case_t{R"({"subscriber": 0})", false},
                          case_t{R"({"subscriber": "yes"})", false}, case_t{R"({"subscriber": true})", true}})
    {
        SCOPED_TRACE(c.you);
        auto request = std::make_shared<get_thread_info>(session_params(), "th");
        const auto answer = std::string(R"({"threadId": "th", "subscribersCount": 3.0, "you": )") + c.you +
                            R"(, "topSubscribers": [{"sn": "a", "lastseen": 100}, {"userState": "bot"}]})";
        ASSERT_EQ(run(*request, ok(answer.c_str())).result, 0);
        EXPECT_EQ(request->get_result().you_subscriber, c.subscriber);
    }

    auto request = std::make_shared<get_thread_info>(session_params(), "th");
    ASSERT_EQ(
        run(*request, ok(R"({"subscribersCount": 3.0, "topSubscribers": [{"sn": "a", "lastseen": 100}, {"userState": "bot"}]})")).result,
        0);
    const auto& info = request->get_result();
    EXPECT_EQ(info.subscribers_count, 0) << "a floating-point count is not taken";
    ASSERT_EQ(info.top_subscribers.size(), 2u) << "an entry without sn still counts";

    auto coll = new_collection();
    info.serialize(coll);
    EXPECT_FALSE(coll.is_value_exist("thread_id"));
    EXPECT_EQ(coll.get_value_as_int("subscribers_count"), 0);
    EXPECT_FALSE(coll.get_value_as_bool("you_subscriber"));
    const auto top = core::tools::records::get_collection_array(coll, "top_subscribers");
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].get_value_as_string("sn"), std::string("a"));
    EXPECT_FALSE(top[1].is_value_exist("sn"));
    EXPECT_TRUE(top[1].is_value_exist("lastseen"));
}

TEST_F(thread_requests_test, subscriber_pages_name_thread_and_members_as_aimid)
{
    auto request = std::make_shared<get_thread_subscribers>(session_params(), "th", "", 20, "");
    ASSERT_EQ(run(*request, R"({"status": {"code": 20002}, "results": {"cursor": "next", "subscribers": [{"sn": "a"}, {}],)"
                            R"( "persons": [{"sn": "a", "friendly": "Ann"}]}})")
                  .result,
              0);
    EXPECT_TRUE(request->get_reset_pages());
    const auto& page = request->get_result();
    EXPECT_EQ(page.thread_id, "th");
    EXPECT_EQ(page.cursor, "next");
    EXPECT_EQ(request->get_persons()->at("a").friendly, "Ann");

    auto coll = new_collection();
    page.serialize(coll);
    EXPECT_EQ(coll.get_value_as_string("aimid"), std::string("th"));
    const auto members = core::tools::records::get_collection_array(coll, "subscribers");
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].get_value_as_string("aimid"), std::string("a"));
    EXPECT_FALSE(members[0].is_value_exist("sn"));

    auto search = std::make_shared<search_thread_subscribers>(session_params(), "th", "", "a", 20, "");
    ASSERT_EQ(run(*search, ok(R"({"subscribers": [{"sn": "a"}]})")).result, 0);
    EXPECT_FALSE(search->get_reset_pages());
    EXPECT_TRUE(search->get_result().thread_id.empty()) << "a search page names no thread";

    auto without_results = std::make_shared<get_thread_subscribers>(session_params(), "th", "", 20, "");
    ASSERT_EQ(run(*without_results, status(20002)).result, 0);
    EXPECT_FALSE(without_results->get_reset_pages());
}

TEST_F(thread_requests_test, a_feed_page_takes_the_last_pinned_message_as_parent_and_follows_every_thread)
{
    auto request = std::make_shared<get_threads_feed>(session_params(), "c0");
    ASSERT_EQ(run(*request, R"({"status": {"code": 20002}, "results": {"cursor": "c1", "threads": [)"
                            R"({"threadId": "th1", "repliesCount": 4, "unreadCnt": 1.5, "you": {"subscriber": false},)"
                            R"( "parentTopic": {"type": "message", "chatId": "c", "messageId": 7},)"
                            R"( "pinned": [{"msgId": 7, "time": 10, "text": "first root"}, {"msgId": 8, "time": 11, "text": "last root"}],)"
                            R"( "messages": [{"msgId": 20, "time": 30, "text": "reply"}]}, "junk"]}})")
                  .result,
              0);
    EXPECT_TRUE(request->get_reset_page());
    EXPECT_EQ(request->get_cursor(), "c1");
    const auto& threads = request->get_threads();
    ASSERT_EQ(threads.size(), 2u) << "every element gives an item";
    EXPECT_EQ(threads[0].thread_id, "th1");
    EXPECT_EQ(threads[0].replies_count, 4);
    EXPECT_EQ(threads[0].unread_count, 0);
    EXPECT_EQ(threads[0].parent_message.get_msgid(), 8);
    EXPECT_EQ(threads[0].parent_message.get_thread_id(), "th1");
    ASSERT_EQ(threads[0].messages.size(), 1u);
    EXPECT_EQ(threads[1].parent_topic.get_message_id(), -1);

    const auto& updates = request->get_thread_updates();
    ASSERT_EQ(updates.size(), 2u);
    for (const auto& update : updates)
        EXPECT_TRUE(update.is_subscriber());
    EXPECT_EQ(updates[0].get_replies_count(), 4);

    auto coll = new_collection();
    threads[0].serialize(coll, 0);
    EXPECT_TRUE(coll.is_value_exist("parentTopic"));
    EXPECT_TRUE(coll.is_value_exist("parent_message"));
    EXPECT_EQ(coll.get_value_as_string("thread_id"), std::string("th1"));
    EXPECT_EQ(core::tools::records::get_collection_array(coll, "messages").size(), 1u);

    auto last = std::make_shared<get_threads_feed>(session_params(), "c1");
    ASSERT_EQ(run(*last, ok("{}")).result, 0);
    EXPECT_TRUE(last->get_cursor().empty()) << "no cursor: the last page";
}
