#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <future>

#include "core/archive/not_sent_messages.h"
#include "core/connections/wim/auth_parameters.h"
#include "core/connections/wim/packets/send_message.h"
#include "libquorix/src/quorix.h"
#include "core/tools/record_helpers.h"
#include "im_fixture.h"

namespace
{
    using namespace im_testing;

    class im_requests_test : public im_session_test
    {
    protected:
        std::shared_ptr<core::wim::im> signed_in_im()
        {
            auto session = make_im();
            on_core([&] { session->get_auth_parameters()->aimsid = "001.1234567890.0987654321:55555"; });
            return session;
        }

        static QString rapi_path(const std::string& _method) { return path_of(core::urls::url_type::rapi, _method); }

        static testing_support::fake_response status(int _code, const QByteArray& _results = "{}")
        {
            return answer(R"({"status": {"code": )" + QByteArray::number(_code) + R"(}, "results": )" + _results + "}");
        }

        // The last message of that name, once it came.
        core_testing::test_gui_connector::message last(const std::string& _name, size_t _count = 1)
        {
            EXPECT_TRUE(wait_for(_name, _count)) << _name;
            const auto all = posted(_name);
            return all.empty() ? core_testing::test_gui_connector::message() : all.back();
        }
    };
} // namespace

TEST_F(im_requests_test, member_results_carry_the_failures_by_reason)
{
    auto session = signed_in_im();
    ASSERT_TRUE(service_->script_route(
        "POST", rapi_path("group/members/add"),
        status(20070, R"({"failures": [{"error": "user_not_found", "id": "a@x"}, {"error": "user_captcha", "id": "b@x"},
                                       {"error": "user_not_found", "id": "c@x"}]})")));
    on_core([&] { session->add_members("chat@x", {"a@x", "b@x", "c@x"}, false); });
    const auto result = last("add_members/result");
    ASSERT_TRUE(result.params.get());
    EXPECT_EQ(result.params.get_value_as_int("error"), 0);
    EXPECT_EQ(std::string(result.params.get_value_as_string("chat")), "chat@x");
    const auto failures = core::tools::records::get_collection_array(result.params, "failures");
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].get_value_as_int("type"), 5);
    EXPECT_EQ(failures[1].get_value_as_int("type"), 8);
    EXPECT_EQ(failures[1].get_value_as_array("contacts")->size(), 2);

    const auto requests = service_->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].json.toObject().value("params").toObject().contains("confirmUnblock"));

    ASSERT_TRUE(service_->script_route("POST", rapi_path("group/members/delete"), status(40002)));
    on_core([&] { session->remove_members("chat@x", {"a@x"}); });
    const auto removed = last("remove_members/result");
    EXPECT_EQ(removed.params.get_value_as_int("error"), 43);
    EXPECT_FALSE(removed.params.is_value_exist("failures"));
    destroy(session);
}

TEST_F(im_requests_test, chat_information_goes_to_the_gui_or_fails_with_its_code)
{
    auto session = signed_in_im();
    ASSERT_TRUE(service_->script_route(
        "POST", rapi_path("getChatInfo"),
        std::vector<testing_support::fake_response>{
            status(20000, R"({"sn": "chat@x", "name": "Team", "membersCount": 3, "members": [{"sn": "a@x"}]})"), status(40001)}));
    on_core([&] { session->get_chat_info(11, "chat@x", "", 0); });
    const auto info = last("chats/info/get/result");
    EXPECT_EQ(info.seq, 11);
    EXPECT_EQ(std::string(info.params.get_value_as_string("name")), "Team");
    EXPECT_EQ(info.params.get_value_as_int("members_count"), 3);
    EXPECT_EQ(core::tools::records::get_collection_array(info.params, "members").size(), 1u);

    on_core([&] { session->get_chat_info(12, "", "team-stamp", 20); });
    const auto failed = last("chats/info/get/failed");
    EXPECT_EQ(failed.seq, 12);
    EXPECT_EQ(failed.params.get_value_as_int("error"), 33);
    EXPECT_EQ(std::string(failed.params.get_value_as_string("stamp")), "team-stamp");

    const auto requests = service_->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].json.toObject().value("params").toObject(), (QJsonObject{{"stamp", "team-stamp"}, {"memberLimit", 20}}));
    destroy(session);
}

TEST_F(im_requests_test, administration_results_name_their_request)
{
    auto session = signed_in_im();
    ASSERT_TRUE(service_->script_route("POST", rapi_path("blockChatMembers"), status(40003)));
    ASSERT_TRUE(service_->script_route("POST", rapi_path("createChat"), status(20000, R"({"sn": "new@chat"})")));
    ASSERT_TRUE(service_->script_route("POST", rapi_path("modChat"), status(20000)));
    ASSERT_TRUE(service_->script_route("POST", rapi_path("joinChat"), status(40002)));

    on_core(
        [&]
        {
            session->block_chat_member(21, "chat@x", "a@x", true, false);
            session->create_chat(22, "local-7", "Team", {"a@x"}, core::wim::chat_params());
            session->mod_chat_rules(23, "chat@x", "be kind");
            session->join_live_chat(24, "stamp");
        });
    EXPECT_EQ(last("chats/block/result").params.get_value_as_int("error"), 49);
    const auto created = last("chats/create/result");
    EXPECT_EQ(created.seq, 22);
    EXPECT_EQ(std::string(created.params.get_value_as_string("aimid")), "new@chat");
    EXPECT_EQ(std::string(created.params.get_value_as_string("id")), "local-7");
    EXPECT_EQ(last("chats/mod/params/result").params.get_value_as_int("error"), 0);
    EXPECT_EQ(last("livechat/join/result").params.get_value_as_int("error"), 43);

    bool rules_sent = false;
    for (const auto& r : service_->requests())
    {
        if (r.path == rapi_path("modChat"))
        {
            rules_sent = true;
            EXPECT_EQ(r.json.toObject().value("params").toObject(), (QJsonObject{{"sn", "chat@x"}, {"rules", "be kind"}}));
        }
        if (r.path == rapi_path("createChat"))
        {
            EXPECT_EQ(r.json.toObject().value("params").toObject().value("name").toString(), "Team");
        }
    }
    EXPECT_TRUE(rules_sent);
    destroy(session);
}

TEST_F(im_requests_test, a_pending_message_is_sent_with_its_content_and_the_ids_come_back)
{
    auto session = signed_in_im();
    ASSERT_TRUE(service_->script_route("POST", path_of(core::urls::url_type::wim, "im/sendIM"),
                                       answer(R"({"response": {"statusCode": 221, "data": {"histMsgId": 900, "beforeHistMsgId": 899}}})")));
    auto pending = std::make_shared<core::archive::not_sent_message>("bob@x", "internal-1");
    pending->get_message()->set_text("hello there");
    pending->get_message()->set_mentions({{"amy@x", "Amy"}});

    auto done = std::make_shared<std::promise<int32_t>>();
    on_core([&] { session->send_pending_message_async(0, pending)->on_result = [done](int32_t _result) { done->set_value(_result); }; });
    auto result = done->get_future();
    ASSERT_EQ(result.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(result.get(), 0);
    // the id of the answer is the stored message's
    const auto status = last("messages/received/message_status");
    const auto messages = core::tools::records::get_collection_array(status.params, "messages");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].get_value_as_int64("id"), 900);

    const auto requests = service_->requests();
    ASSERT_EQ(requests.size(), 1u);
    std::map<QString, QString> fields(requests[0].form.begin(), requests[0].form.end());
    EXPECT_EQ(fields["message"], "hello there");
    EXPECT_EQ(fields["mentions"], "amy@x");
    EXPECT_EQ(fields["r"], "internal-1");
    EXPECT_EQ(fields["t"], "bob@x");
    destroy(session);
}

TEST_F(im_requests_test, deletions_go_in_one_request_per_audience)
{
    auto session = signed_in_im();
    ASSERT_TRUE(quorixlib::testing::set_values(R"({"silent_message_delete": true})"));
    ASSERT_TRUE(service_->script_route("POST", rapi_path("delMsgBatch"), status(20000)));
    ASSERT_TRUE(service_->script_route("POST", rapi_path("delHistory"), status(20000)));
    on_core(
        [&]
        {
            session->delete_messages_on_server("chat@x", {{5, "a", true}, {3, "b", false}, {4, "c", true}});
            session->delete_history_on_server("chat@x", 77);
        });
    const auto requests = service_->wait_for_requests(3);
    quorixlib::testing::clear_values();
    ASSERT_EQ(requests.size(), 3u);
    std::vector<QJsonObject> batches;
    for (const auto& r : requests)
    {
        const auto params = r.json.toObject().value("params").toObject();
        if (r.path == rapi_path("delHistory"))
            EXPECT_EQ(params, (QJsonObject{{"sn", "chat@x"}, {"uptoMsgId", 77}}));
        else
            batches.push_back(params);
    }
    ASSERT_EQ(batches.size(), 2u);
    std::sort(batches.begin(), batches.end(),
              [](const QJsonObject& _a, const QJsonObject& _b) { return !_a.value("shared").toBool() && _b.value("shared").toBool(); });
    EXPECT_EQ(batches[0], (QJsonObject{{"sn", "chat@x"}, {"msgIds", QJsonArray{3}}, {"shared", false}}));
    EXPECT_EQ(batches[1], (QJsonObject{{"sn", "chat@x"}, {"msgIds", QJsonArray{5, 4}}, {"shared", true}, {"silent", true}}));
    destroy(session);
}
