#include <gtest/gtest.h>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/packets/search_chat_threads.h"
#include "core/connections/wim/packets/search_dialogs.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"
#include "request_family_fixture.h"

namespace
{
    using namespace core::wim;
    using wim_testing::session_params;

    class message_search_requests_test : public family_testing::request_family_test
    {
    protected:
        static core::coll_helper serialized(const message_search_packet& _packet)
        {
            core::coll_helper coll(new core::collection(), true);
            _packet.get_results().serialize(coll, 0);
            return coll;
        }
    };

    // One hit of the service: the message and the words to mark.
    std::string hit(int64_t _id, const char* _highlight = R"(["lunch"])")
    {
        return std::string(R"({"highlight": )") + _highlight + R"(, "message": {"msgId": )" + std::to_string(_id) +
               R"(, "time": 1700000000, "wid": "w)" + std::to_string(_id) + R"(", "text": "lunch"}})";
    }
} // namespace

TEST_F(message_search_requests_test, each_search_sends_the_keyword_or_the_cursor_to_its_method)
{
    struct case_t
    {
        const char* what;
        std::shared_ptr<message_search_packet> packet;
        const char* method;
        const char* params;
        int32_t min_version;
    };
    const case_t cases[] = {
        {"all dialogs", std::make_shared<search_dialogs>(session_params(), "hi", "", ""), "searchAllDialogs",
         R"({"filter":{"keyword":"hi"},"pagesize":100})", 71},
        {"all dialogs, next page", std::make_shared<search_dialogs>(session_params(), "", "", "c1"), "searchAllDialogs",
         R"({"cursorAll":"c1","pagesize":100})", 71},
        {"one dialog", std::make_shared<search_dialogs>(session_params(), "hi", "chat@x", ""), "searchOneDialog",
         R"({"sn":"chat@x","filter":{"keyword":"hi"},"pagesize":100})", 71},
        {"one dialog, next page: the cursor alone", std::make_shared<search_dialogs>(session_params(), "", "chat@x", "c2"),
         "searchOneDialog", R"({"cursorOne":"c2","pagesize":100})", 71},
        {"threads feed", std::make_shared<search_dialogs>(session_params(), "hi", "~threads~", ""), "searchThreadsFeed",
         R"({"filter":{"keyword":"hi"},"pagesize":100})", 77},
        {"threads feed, next page", std::make_shared<search_dialogs>(session_params(), "", "~threads~", "c3"), "searchThreadsFeed",
         R"({"cursorAll":"c3","pagesize":100})", 77},
        {"threads of a chat", std::make_shared<search_chat_threads>(session_params(), "hi", "chat@x", ""), "searchChatThreads",
         R"({"sn":"chat@x","filter":{"keyword":"hi"},"pagesize":50})", 77},
        {"threads without a chat still name one", std::make_shared<search_chat_threads>(session_params(), "hi", "", ""),
         "searchChatThreads", R"({"sn":"","filter":{"keyword":"hi"},"pagesize":50})", 77},
        {"threads, next page", std::make_shared<search_chat_threads>(session_params(), "", "chat@x", "c4"), "searchChatThreads",
         R"({"cursorAll":"c4","pagesize":50})", 77},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto e = run(*c.packet, ok(R"({"dialogs": [], "entries": []})"));
        EXPECT_EQ(e.result, 0);
        EXPECT_EQ(c.packet->get_method(), c.method);
        EXPECT_TRUE(e.received.path.endsWith(QString::fromUtf8("/rapi/") + QString::fromUtf8(c.method))) << e.received.path.toStdString();
        EXPECT_EQ(e.params(), c.params);
        EXPECT_EQ(c.packet->get_min_api_version(), c.min_version);
        ASSERT_TRUE(e.body.IsObject());
        EXPECT_TRUE(e.body.HasMember("aimsid"));
        EXPECT_TRUE(e.body.HasMember("reqId"));
    }
}

TEST_F(message_search_requests_test, nothing_to_search_for_sends_nothing)
{
    auto probe = std::make_shared<core::http_request_simple>("test", 45);
    EXPECT_EQ(search_dialogs(session_params(), "", "chat@x", "").init_request(probe), -1);
    EXPECT_EQ(search_chat_threads(session_params(), "", "chat@x", "").init_request(probe), -1);
    EXPECT_EQ(search_dialogs(session_params(), "", "", "").execute(), -1);
    EXPECT_TRUE(service_->requests().empty());
}

TEST_F(message_search_requests_test, the_log_hides_the_session_always_and_the_keyword_when_asked)
{
    const std::string logged = R"({"params":{"filter":{"keyword":"secret plans"}},"aimsid":"001.1234567890.0987654321:55555",)"
                               R"("results":{"entries":[{"highlight":["secret"]}]}})";
    struct case_t
    {
        bool hide;
        bool full_log;
        bool keyword_shown;
        bool highlight_shown;
    };
    for (const auto& c : {case_t{false, false, true, false}, case_t{true, false, false, false}, case_t{true, true, true, true}})
    {
        SCOPED_TRACE(testing::Message() << "hide " << c.hide << " full log " << c.full_log);
        auto params = session_params();
        params.full_log = c.full_log;
        auto packet = std::make_shared<search_dialogs>(params, "secret plans", "", "");
        packet->set_hide_keyword(c.hide);
        const auto e = run(*packet, ok(R"({"dialogs": []})"));
        const auto masked = e.masked(logged);
        EXPECT_EQ(masked.find("0987654321"), std::string::npos) << masked;
        EXPECT_EQ(masked.find("secret plans") != std::string::npos, c.keyword_shown) << masked;
        EXPECT_EQ(masked.find(R"(["secret"])") != std::string::npos, c.highlight_shown) << masked;
    }
}

TEST_F(message_search_requests_test, hits_of_all_dialogs_keep_their_dialog_and_its_cursor)
{
    auto packet = std::make_shared<search_dialogs>(session_params(), "lunch", "", "");
    const auto answer = R"({"cursorAll": "next", "totalEntryCount": 9,
        "monthlyHistogram": [{"month": "2024-05", "entryCount": 4}, {"month": 5}, "junk"],
        "dialogs": [
            {"sn": "a@x", "cursorOne": "ca", "peerEntryCount": 2, "entries": [)" +
                        hit(3) + ", " + hit(2, "[]") + R"(, {"message": {"msgId": 1}}]},
            {"sn": "b@x", "entries": [)" +
                        hit(7) + R"(]}],
        "persons": [{"sn": "a@x", "friendly": "Ann"}]})";
    ASSERT_EQ(run(*packet, ok(answer.c_str())).result, 0);

    const auto& results = packet->get_results();
    EXPECT_EQ(results.keyword, "lunch");
    EXPECT_EQ(results.cursor_next, "next");
    EXPECT_EQ(results.total_count, 9);
    ASSERT_EQ(results.histogram.size(), 1u);
    EXPECT_EQ(results.histogram[0].count, 4);
    // the hit without "highlight" is not kept; the one with an empty list is
    ASSERT_EQ(results.messages.size(), 3u);
    EXPECT_EQ(results.messages[0].contact, "a@x");
    EXPECT_EQ(results.messages[0].cursor, "ca");
    EXPECT_EQ(results.messages[0].contact_entry_count, 2);
    EXPECT_EQ(results.messages[2].contact_entry_count, 0) << "a dialog without a count has none";
    EXPECT_EQ(packet->get_persons()->at("a@x").friendly, "Ann");

    const auto coll = serialized(*packet);
    const auto hits = core::tools::records::get_collection_array(coll, "messages");
    ASSERT_EQ(hits.size(), 2u) << "a hit with nothing to mark is not shown";
    EXPECT_EQ(std::string(hits[0].get_value_as_string("cursor")), "ca");
    EXPECT_EQ(hits[0].get_value_as_int("contact_entry_count"), 2);
    EXPECT_EQ(core::coll_helper(hits[1].get_value_as_collection("message"), false).get_value_as_int64("id"), 7);
    EXPECT_EQ(std::string(coll.get_value_as_string("cursor_next")), "next");
}

TEST_F(message_search_requests_test, one_dialog_reads_its_own_keys_and_a_last_page_has_no_cursor)
{
    auto packet = std::make_shared<search_dialogs>(session_params(), "lunch", "chat@x", "");
    const auto answer = R"({"exhausted": true, "cursorOne": "ignored", "cursorAll": "ignored", "entryCount": 1,
                           "totalEntryCount": 50, "entries": [)" +
                        hit(4) + "]}";
    ASSERT_EQ(run(*packet, ok(answer.c_str())).result, 0);
    const auto& results = packet->get_results();
    EXPECT_TRUE(results.cursor_next.empty());
    EXPECT_EQ(results.total_count, 1);
    ASSERT_EQ(results.messages.size(), 1u);
    EXPECT_EQ(results.messages[0].contact, "chat@x");

    const auto coll = serialized(*packet);
    EXPECT_FALSE(coll.is_value_exist("cursor_next"));
    const auto hits = core::tools::records::get_collection_array(coll, "messages");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FALSE(hits[0].is_value_exist("contact_entry_count"));
    EXPECT_FALSE(hits[0].is_value_exist("cursor"));
    EXPECT_EQ(std::string(hits[0].get_value_as_string("contact")), "chat@x");
}

TEST_F(message_search_requests_test, thread_hits_carry_their_parent_when_it_names_one)
{
    auto packet = std::make_shared<search_chat_threads>(session_params(), "lunch", "chat@x", "");
    const auto answer = R"({"cursorAll": "n2", "cursorOne": "ignored", "totalEntryCount": 2, "dialogs": [
        {"sn": "t1", "parentId": {"type": "message", "chatId": "chat@x", "messageId": 12}, "entries": [)" +
                        hit(5) + R"(]},
        {"sn": "t2", "parentId": {"type": "message"}, "entries": [)" +
                        hit(6) + "]}]}";
    ASSERT_EQ(run(*packet, ok(answer.c_str())).result, 0);
    const auto& results = packet->get_results();
    EXPECT_EQ(results.cursor_next, "n2");
    ASSERT_EQ(results.messages.size(), 2u);
    EXPECT_EQ(results.messages[0].contact, "t1");
    ASSERT_TRUE(results.messages[0].parent_topic);
    EXPECT_EQ(results.messages[0].parent_topic->get_chat_id(), "chat@x");
    EXPECT_FALSE(results.messages[1].parent_topic) << "a parent without its chat is no parent";

    const auto coll = serialized(*packet);
    const auto hits = core::tools::records::get_collection_array(coll, "messages");
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_TRUE(hits[0].is_value_exist("parentTopic"));
    EXPECT_FALSE(hits[1].is_value_exist("parentTopic"));
}

TEST_F(message_search_requests_test, answers_without_the_arrays_they_need_fail)
{
    struct case_t
    {
        const char* what;
        bool one_dialog;
        bool threads;
        std::string answer;
        int32_t result;
    };
    const case_t cases[] = {
        {"no dialogs", false, false, ok(R"({"entries": []})").toStdString(), 5},
        {"dialogs not an array", false, false, ok(R"({"dialogs": {}})").toStdString(), 5},
        {"a dialog without entries", false, false, ok(R"({"dialogs": [{"sn": "a"}]})").toStdString(), 5},
        {"a marked hit without its message", false, false,
         ok(R"({"dialogs": [{"sn": "a", "entries": [{"highlight": []}]}]})").toStdString(), 5},
        {"one dialog without entries", true, false, ok(R"({"dialogs": []})").toStdString(), 5},
        {"threads without dialogs", false, true, ok(R"({"entries": []})").toStdString(), 5},
        {"threads with none found", false, true, ok(R"({"dialogs": []})").toStdString(), 0},
        {"success without results", false, false, ok().toStdString(), 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::shared_ptr<message_search_packet> packet;
        if (c.threads)
            packet = std::make_shared<search_chat_threads>(session_params(), "x", "chat@x", "");
        else
            packet = std::make_shared<search_dialogs>(session_params(), "x", c.one_dialog ? "chat@x" : "", "");
        EXPECT_EQ(run(*packet, QByteArray::fromStdString(c.answer)).result, c.result);
        if (c.result == 0)
        {
            const auto coll = serialized(*packet);
            EXPECT_EQ(coll.get_value_as_int("total_count"), -1);
            EXPECT_FALSE(coll.is_value_exist("messages"));
        }
    }
}
