#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

#include "core/configuration/api_version.h"
#include "core/connections/wim/auth_parameters.h"
#include "core/connections/wim/kestrum_packet.h"
#include "core/tools/record_helpers.h"
#include "im_fixture.h"

namespace
{
    using namespace im_testing;
    using gui_message = core_testing::test_gui_connector::message;

    // The session's server searches against the fake service's message search: two chats and a
    // thread, every text of them mentioning lunch but one.
    class message_search_test : public im_session_test
    {
    protected:
        void SetUp() override
        {
            im_session_test::SetUp();
            client_version_ = core::get_api_version_info().client_version();
            server_version_ = core::get_api_version_info().server_version();
            const auto prefix = path_of(core::urls::url_type::rapi, "x").chopped(1);
            const auto search = service_->call(QJsonObject{
                {"cmd", "message_search"},
                {"prefix", prefix},
                {"page", 2},
                {"chats", QJsonDocument::fromJson(R"({
                    "a@x": [{"msgId": 2, "text": "lunch at 1"}, {"msgId": 3, "text": "LUNCH now", "outgoing": true}],
                    "b@x": [{"msgId": 1, "text": "Lunch?"}, {"msgId": 4, "text": "no"}]})")
                              .object()},
                {"threads", QJsonDocument::fromJson(R"({"a@x": {"t-1": [{"msgId": 9, "text": "lunch thread"}]}})").object()},
                {"persons", QJsonDocument::fromJson(R"([{"sn": "a@x", "friendly": "Ann"}])").array()},
            });
            ASSERT_TRUE(search.value("ok").toBool()) << QJsonDocument(search).toJson().toStdString();
            session_ = make_im();
            on_core([&] { session_->get_auth_parameters()->aimsid = "001.1234567890.0987654321:55555"; });
        }

        void TearDown() override
        {
            destroy(session_);
            core::wim::reset_request_state_for_tests(client_version_, server_version_);
            im_session_test::TearDown();
        }

        // The _count-th result of that name, once it came.
        gui_message result(const std::string& _name, size_t _count)
        {
            EXPECT_TRUE(wait_for(_name, _count)) << _name;
            const auto all = posted(_name);
            return all.size() < _count ? gui_message() : all[_count - 1];
        }

        // (contact, message id) of each hit.
        static std::vector<std::pair<std::string, int64_t>> hits(const gui_message& _result)
        {
            std::vector<std::pair<std::string, int64_t>> out;
            for (const auto& hit : core::tools::records::get_collection_array(_result.params, "messages"))
            {
                const core::coll_helper message(hit.get_value_as_collection("message"), false);
                out.emplace_back(hit.is_value_exist("contact") ? hit.get_value_as_string("contact") : "", message.get_value_as_int64("id"));
            }
            return out;
        }

        std::vector<QJsonObject> sent_params(const QString& _method)
        {
            std::vector<QJsonObject> out;
            for (const auto& request : service_->requests())
            {
                if (request.path.endsWith("/" + _method))
                    out.push_back(request.json.toObject().value("params").toObject());
            }
            return out;
        }

        std::shared_ptr<core::wim::im> session_;
        int32_t client_version_ = 0;
        int32_t server_version_ = 0;
    };
} // namespace

TEST_F(message_search_test, all_dialogs_page_by_cursor_under_the_gui_sequence_numbers)
{
    on_core([&] { session_->search_dialogs_server(42, "lunch"); });
    const auto first = result("dialogs/search/server/result", 1);
    ASSERT_TRUE(first.params.get());
    EXPECT_EQ(first.seq, 42);
    EXPECT_FALSE(first.params.is_value_exist("error"));
    EXPECT_EQ(hits(first), (std::vector<std::pair<std::string, int64_t>>{{"a@x", 3}, {"a@x", 2}}));
    EXPECT_EQ(first.params.get_value_as_int("total_count"), 3);
    ASSERT_TRUE(first.params.is_value_exist("cursor_next"));
    const auto hit = core::tools::records::get_collection_array(first.params, "messages").front();
    EXPECT_EQ(hit.get_value_as_int("contact_entry_count"), 2);
    const auto* highlights = hit.get_value_as_array("highlights");
    ASSERT_TRUE(highlights && highlights->size() == 1);
    EXPECT_STREQ(highlights->get_at(0)->get_as_string(), "lunch");

    // the names of the answer reach the GUI before its hits
    const auto names = posted_names();
    const auto friendly = std::find(names.begin(), names.end(), "friendly/update");
    ASSERT_NE(friendly, names.end());
    EXPECT_LT(friendly - names.begin(), std::find(names.begin(), names.end(), "dialogs/search/server/result") - names.begin());

    const std::string cursor = first.params.get_value_as_string("cursor_next");
    on_core([&] { session_->search_dialogs_server_next_page(43, cursor, ""); });
    const auto second = result("dialogs/search/server/result", 2);
    EXPECT_EQ(second.seq, 43);
    EXPECT_EQ(hits(second), (std::vector<std::pair<std::string, int64_t>>{{"b@x", 1}}));
    EXPECT_FALSE(second.params.is_value_exist("cursor_next")) << "the last page";

    // a hit's own cursor opens the rest of its dialog
    const std::string dialog_cursor = hit.get_value_as_string("cursor");
    on_core([&] { session_->search_dialogs_server_next_page(44, dialog_cursor, "a@x"); });
    const auto dialog = result("dialogs/search/server/result", 3);
    EXPECT_EQ(dialog.seq, 44);
    EXPECT_EQ(hits(dialog), (std::vector<std::pair<std::string, int64_t>>{{"a@x", 3}, {"a@x", 2}}));
    EXPECT_EQ(sent_params("searchOneDialog").front().keys(), (QStringList{"cursorOne", "pagesize"}));

    const auto sent = sent_params("searchAllDialogs");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].value("filter").toObject().value("keyword").toString(), "lunch");
    EXPECT_EQ(sent[1].keys(), (QStringList{"cursorAll", "pagesize"}));
}

TEST_F(message_search_test, one_dialog_and_the_threads_of_a_chat)
{
    on_core([&] { session_->search_in_dialog_server(7, "lunch", "b@x"); });
    const auto one = result("dialogs/search/server/result", 1);
    EXPECT_EQ(one.seq, 7);
    EXPECT_EQ(hits(one), (std::vector<std::pair<std::string, int64_t>>{{"b@x", 1}}));
    EXPECT_FALSE(core::tools::records::get_collection_array(one.params, "messages").front().is_value_exist("contact_entry_count"));

    on_core([&] { session_->search_threads_server(8, "lunch", "a@x"); });
    const auto threads = result("threads/search/server/result", 1);
    EXPECT_EQ(threads.seq, 8);
    EXPECT_EQ(hits(threads), (std::vector<std::pair<std::string, int64_t>>{{"t-1", 9}}));
    EXPECT_TRUE(core::tools::records::get_collection_array(threads.params, "messages").front().is_value_exist("parentTopic"));

    on_core([&] { session_->search_dialogs_server(9, "lunch"); });
    on_core([&] { session_->search_in_dialog_server(10, "lunch", "~threads~"); });
    const auto feed = result("dialogs/search/server/result", 3);
    EXPECT_EQ(feed.seq, 10);
    EXPECT_EQ(hits(feed), (std::vector<std::pair<std::string, int64_t>>{{"t-1", 9}}));
    EXPECT_EQ(sent_params("searchThreadsFeed").size(), 1u);
}

TEST_F(message_search_test, without_keyword_or_cursor_nothing_is_asked_or_answered)
{
    on_core(
        [&]
        {
            session_->search_dialogs_server(1, "");
            session_->search_in_dialog_server(2, "", "a@x");
            session_->search_threads_server(3, "", "a@x");
        });
    // a later search's answer shows the empty ones were dropped, not delayed
    on_core([&] { session_->search_threads_server_next_page(4, "", "a@x"); });
    on_core([&] { session_->search_dialogs_server(5, "now"); });
    const auto answer = result("dialogs/search/server/result", 1);
    EXPECT_EQ(answer.seq, 5);
    EXPECT_EQ(hits(answer), (std::vector<std::pair<std::string, int64_t>>{{"a@x", 3}}));
    EXPECT_EQ(service_->requests().size(), 1u);
    EXPECT_TRUE(posted("threads/search/server/result").empty());
}

TEST_F(message_search_test, failures_post_only_the_error_and_an_old_api_says_so_for_dialogs)
{
    // an API version below what the thread searches need: the send thread refuses them
    core::wim::reset_request_state_for_tests(76, 76);
    on_core([&] { session_->search_in_dialog_server(11, "lunch", "~threads~"); });
    const auto dialogs = result("dialogs/search/server/result", 1);
    EXPECT_EQ(dialogs.seq, 11);
    EXPECT_EQ(dialogs.params.get_value_as_int("error"), 51);
    EXPECT_TRUE(dialogs.params.get_value_as_bool("api_version_error"));
    EXPECT_FALSE(dialogs.params.is_value_exist("total_count"));

    on_core([&] { session_->search_threads_server(12, "lunch", "a@x"); });
    const auto threads = result("threads/search/server/result", 1);
    EXPECT_EQ(threads.params.get_value_as_int("error"), 51);
    EXPECT_FALSE(threads.params.is_value_exist("api_version_error"));

    ASSERT_TRUE(service_->script_route("POST", path_of(core::urls::url_type::rapi, "searchOneDialog"), answer(R"({"status": {"code": 20000},
        "results": {"entries": [{"highlight": ["x"]}]}})")));
    on_core([&] { session_->search_in_dialog_server(13, "lunch", "b@x"); });
    const auto broken = result("dialogs/search/server/result", 2);
    EXPECT_EQ(broken.params.get_value_as_int("error"), 5);
    EXPECT_FALSE(broken.params.is_value_exist("api_version_error"));
    EXPECT_FALSE(broken.params.is_value_exist("messages"));
}
