#include "core/archive/scheduled_storage.h"
#include "core/auto_callback.h"
#include "core/connections/wim/events/fetch_event_scheduled_update.h"
#include "libquorix/src/quorix.h"
#include "send_fixture.h"

using core::coll_helper;
using namespace std::chrono_literals;

namespace
{
    class scheduled_messages_test : public send_testing::send_pending_test
    {
    protected:
        static QString history_path() { return path_of(core::urls::url_type::rapi, "message/scheduled/history/get"); }

        static testing_support::fake_response history(const QByteArray& _results, int _status = 20000)
        {
            return answer(R"({"status": {"code": )" + QByteArray::number(_status) + R"(}, "results": )" + _results + "}");
        }

        static core::archive::history_message_sptr scheduled(int64_t _id, const std::string& _text)
        {
            auto m = std::make_shared<core::archive::history_message>();
            m->set_text(_text);
            m->set_scheduled_time(2'000'000'000);
            m->set_scheduled_id(_id);
            return m;
        }

        void store(const std::shared_ptr<send_testing::open_chats_im>& _session, const std::string& _contact, const std::string& _version,
                   core::archive::history_block _messages)
        {
            auto done = std::make_shared<std::promise<void>>();
            auto f = done->get_future();
            on_core(
                [&]
                {
                    core::archive::scheduled_state state;
                    state.history_version = _version;
                    state.messages = std::move(_messages);
                    _session->get_archive_face()->set_scheduled_state(_contact, state)->on_result = [done]() { done->set_value(); };
                });
            ASSERT_EQ(f.wait_for(20s), std::future_status::ready);
        }

        core::archive::scheduled_state stored(const std::shared_ptr<send_testing::open_chats_im>& _session, const std::string& _contact)
        {
            auto answer = std::make_shared<std::promise<core::archive::scheduled_state>>();
            auto f = answer->get_future();
            on_core(
                [&]
                { _session->get_archive_face()->get_scheduled_state(_contact)->on_result = [answer](auto _s) { answer->set_value(_s); }; });
            EXPECT_EQ(f.wait_for(20s), std::future_status::ready);
            return f.get();
        }

        static std::vector<int64_t> scheduled_ids(const coll_helper& _data)
        {
            std::vector<int64_t> ids;
            for (const auto& m : core::tools::records::get_collection_array(_data, "messages"))
            {
                coll_helper meta(m.get_value_as_collection("scheduled_meta"), false);
                ids.push_back(meta.get_value_as_int64("id"));
            }
            return ids;
        }

        static std::vector<int64_t> ids_of(const core::archive::scheduled_state& _state)
        {
            std::vector<int64_t> ids;
            for (const auto& m : _state.messages)
                ids.push_back(m->get_scheduled_meta() ? m->get_scheduled_meta()->id : -1);
            return ids;
        }
    };
} // namespace

TEST_F(scheduled_messages_test, the_list_is_answered_from_the_archive_then_merged_with_a_newer_version_compared_as_a_number)
{
    auto session = make_session();
    store(session, "alice", "9", {scheduled(1, "one"), scheduled(2, "two"), scheduled(3, "three")});
    // "10" is newer than "9" though it sorts before it as text
    ASSERT_TRUE(service_->script_route("POST", history_path(), history(R"({"historyVersion": "10", "queuedMessagesCount": 3, "messages": {
            "deleted": [2, 99],
            "edited": [{"msgId": 0, "scheduledMsgId": 1, "scheduledTime": 2000000000, "text": "one, edited"}],
            "new": [{"msgId": 0, "scheduledMsgId": 4, "scheduledTime": 2000000100, "text": "four"},
                    {"msgId": 0, "scheduledMsgId": 3, "scheduledTime": 2000000100, "text": "three again"}],
            "failed": [{"msgId": 0, "scheduledMsgId": 5, "scheduledTime": 1, "text": "five"}]}})")));

    testing_support::log_capture log;
    on_core([&] { session->scheduled_messages_get(8, "alice", false); });
    ASSERT_TRUE(wait_for("scheduled_messages/data", 2));
    const auto answers = posted("scheduled_messages/data");
    ASSERT_EQ(answers.size(), 2u);
    for (const auto& a : answers)
        EXPECT_EQ(a.seq, 8);
    EXPECT_EQ(scheduled_ids(answers[0].params), (std::vector<int64_t>{1, 2, 3}));
    // deleted, then the edited one moved to the end, then only what is new
    EXPECT_EQ(scheduled_ids(answers[1].params), (std::vector<int64_t>{3, 1, 4}));
    EXPECT_EQ(answers[1].params.get_value_as_int("queued_messages_count"), 3);
    EXPECT_TRUE(answers[1].params.get_value_as_bool("got_failed_messages"));
    EXPECT_TRUE(log.contains("message with id=99 not found"));
    EXPECT_TRUE(log.contains("message with id=3 already exists"));

    const auto requests = service_->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].json.toObject().value("params").toObject().value("historyVersion").toString(), "9");
    const auto state = stored(session, "alice");
    EXPECT_EQ(state.history_version, "10");
    EXPECT_EQ(ids_of(state), (std::vector<int64_t>{3, 1, 4}));
    destroy_session(session);
}

TEST_F(scheduled_messages_test, a_version_that_is_not_newer_and_a_count_only_request_change_nothing)
{
    auto session = make_session();
    store(session, "alice", "12", {scheduled(1, "one")});
    ASSERT_TRUE(service_->script_route("POST", history_path(),
                                       history(R"({"historyVersion": "11", "queuedMessagesCount": 0, "deletedAll": true})")));

    on_core([&] { session->scheduled_messages_get(3, "alice", true); });
    ASSERT_TRUE(wait_for("scheduled_messages/data"));
    const auto count = posted("scheduled_messages/data").front();
    EXPECT_TRUE(count.params.get_value_as_bool("only_count"));
    EXPECT_EQ(count.params.get_value_as_int("queued_messages_count"), 1);
    EXPECT_FALSE(count.params.is_value_exist("messages"));

    on_core([&] { session->scheduled_messages_get(4, "alice", false); });
    ASSERT_TRUE(wait_for("scheduled_messages/data", 3));
    EXPECT_EQ(service_->requests().size(), 1u) << "a count only asks nothing of the service";
    EXPECT_EQ(scheduled_ids(posted("scheduled_messages/data").back().params), (std::vector<int64_t>{1}));
    EXPECT_EQ(stored(session, "alice").history_version, "12");
    destroy_session(session);
}

TEST_F(scheduled_messages_test, a_wrong_local_version_resets_the_list_and_reloads_it_once)
{
    auto session = make_session();
    store(session, "alice", "7", {scheduled(1, "one")});
    ASSERT_TRUE(service_->script_route("POST", history_path(), history("{}", 40001)));

    testing_support::log_capture log;
    on_core([&] { session->scheduled_messages_get(2, "alice", false); });
    ASSERT_EQ(service_->wait_for_requests(2).size(), 2u);
    // the second answer is still on its way back when the service has seen the request
    ASSERT_TRUE(im_testing::eventually([&] { return log.count("error: wrong local version") >= 2; }));
    settle(session);
    settle(session);
    const auto requests = service_->requests();
    ASSERT_EQ(requests.size(), 2u) << "no loop of resets";
    EXPECT_EQ(requests[1].json.toObject().value("params").toObject().value("historyVersion").toString(), "0");
    EXPECT_EQ(log.count("error: wrong local version"), 2);
    const auto state = stored(session, "alice");
    EXPECT_EQ(state.history_version, "0");
    EXPECT_TRUE(state.messages.empty());
    destroy_session(session);
}

TEST_F(scheduled_messages_test, a_queued_message_joins_the_list_when_the_version_is_the_next_one)
{
    struct row
    {
        const char* version;
        std::vector<int64_t> expected_ids;
        const char* expected_version;
    };
    const std::vector<row> table = {{"10", {1, 55}, "10"}, {"11", {1}, "9"}};
    for (const auto& r : table)
    {
        SCOPED_TRACE(r.version);
        auto session = make_session();
        const auto contact = std::string("chat-") + r.version;
        store(session, contact, "9", {scheduled(1, "one")});
        ASSERT_TRUE(service_->script_route(
            "POST", send_path(),
            answer(QByteArray(R"({"response": {"statusCode": 220, "data": {"scheduled": {"scheduledMsgId": 55, "historyVersion": ")") +
                   r.version + R"(", "queuedMessagesCount": 2}}}})")));
        const auto before = posted("scheduled_messages/data").size();
        send(session, 0, contact, "later",
             [](coll_helper& c)
             {
                 c.set_value_as_bool("is_scheduled", true);
                 c.set_value_as_int64("msg_time", 2'000'000'500);
             });
        ASSERT_TRUE(wait_until_idle(session, contact));
        settle(session);
        const auto state = stored(session, contact);
        EXPECT_EQ(ids_of(state), r.expected_ids);
        EXPECT_EQ(state.history_version, r.expected_version);
        EXPECT_TRUE(pending_of(session, contact, true).empty());
        // the new message is listed as pending first; an accepted one lists again
        ASSERT_TRUE(wait_for("scheduled_messages/data", before + 1));
        destroy_session(session);
        ASSERT_TRUE(service_->clear());
    }
}

TEST_F(scheduled_messages_test, a_scheduled_message_sent_as_a_regular_one_is_stored_at_its_scheduled_time)
{
    auto session = make_session();
    ASSERT_TRUE(service_->script_route("POST", send_path(),
                                       answer(R"({"response": {"statusCode": 221, "data": {"histMsgId": 300, "beforeHistMsgId": 299}}})")));
    send(session, 0, "alice", "now after all",
         [](coll_helper& c)
         {
             c.set_value_as_bool("is_scheduled", true);
             c.set_value_as_int64("msg_time", 1'700'000'000);
         });
    ASSERT_TRUE(wait_for("messages/received/message_status"));
    const auto status = posted("messages/received/message_status").front();
    const auto messages = core::tools::records::get_collection_array(status.params, "messages");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].get_value_as_int64("id"), 300);
    // the GUI sees service times plus the offset of 3 seconds
    EXPECT_EQ(messages[0].get_value_as_int("time"), 1'700'000'003);
    EXPECT_FALSE(messages[0].is_value_exist("scheduled_meta"));

    // listed once when it was stored, and again after the confirmation, without the message
    ASSERT_TRUE(wait_for("scheduled_messages/data", 2));
    settle(session);
    const auto lists = posted("scheduled_messages/data");
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].params.get_value_as_int("queued_messages_count"), 1);
    EXPECT_EQ(lists[1].params.get_value_as_int("queued_messages_count"), 0);
    EXPECT_TRUE(pending_of(session, "alice", true).empty());
    destroy_session(session);
}

TEST_F(scheduled_messages_test, an_update_event_reloads_only_for_a_newer_version)
{
    auto session = make_session();
    store(session, "alice", "9", {});
    ASSERT_TRUE(service_->script_route("POST", history_path(), history(R"({"historyVersion": "10", "queuedMessagesCount": 0})")));

    const auto deliver = [&](const char* _version)
    {
        rapidjson::Document doc;
        doc.Parse((std::string(R"({"sn": "alice", "historyVersion": ")") + _version + R"(", "queuedMessagesCount": 0})").c_str());
        auto event = std::make_shared<core::wim::fetch_event_scheduled_update>();
        event->parse(doc);
        auto done = std::make_shared<std::promise<void>>();
        auto f = done->get_future();
        on_core(
            [&] {
                session->on_event_scheduled_update(event.get(),
                                                   std::make_shared<core::auto_callback>([done](int32_t) { done->set_value(); }));
            });
        ASSERT_EQ(f.wait_for(20s), std::future_status::ready);
    };

    testing_support::log_capture log;
    deliver("10");
    EXPECT_TRUE(log.contains("feature is disabled"));

    ASSERT_TRUE(quorixlib::testing::set_values(R"({"scheduled-messages": {"enabled": true, "config": {"options": ["send_later"]}}})"));
    for (const auto* version : {"8", "9", "10"})
        deliver(version);
    quorixlib::testing::clear_values();
    ASSERT_EQ(service_->wait_for_requests(1).size(), 1u);
    ASSERT_TRUE(wait_for("scheduled_messages/data"));
    EXPECT_EQ(posted("scheduled_messages/data").front().seq, 0);
    settle(session);
    EXPECT_EQ(service_->requests().size(), 1u);
    destroy_session(session);
}

TEST_F(scheduled_messages_test, a_message_sent_from_the_queue_is_announced_unless_it_is_stored)
{
    auto session = make_session();
    auto stored_message = std::make_shared<core::archive::history_message>();
    stored_message->set_msgid(500);
    stored_message->set_text("already here");
    auto done = std::make_shared<std::promise<void>>();
    auto f = done->get_future();
    on_core(
        [&]
        {
            auto block = std::make_shared<core::archive::history_block>(core::archive::history_block{stored_message});
            session->get_archive_face()
                ->update_history("alice", block, -1, core::archive::local_history::has_older_message_id::no)
                ->on_result = [done](auto, const auto&, const auto&, auto) { done->set_value(); };
        });
    ASSERT_EQ(f.wait_for(20s), std::future_status::ready);

    const auto from_queue = [](int64_t _id)
    {
        rapidjson::Document doc;
        doc.Parse(
            (R"({"msgId": )" + std::to_string(_id) + R"(, "time": 1700000000, "text": "from the queue", "fromScheduled": true})").c_str());
        auto m = std::make_shared<core::archive::history_message>();
        m->unserialize(doc, "alice");
        return m;
    };
    auto messages = std::make_shared<core::archive::history_block>(core::archive::history_block{from_queue(500), from_queue(501)});
    ASSERT_TRUE(messages->at(1)->is_sent_from_scheduled()) << "the fixture's message must carry the mark";
    on_core([&] { session->on_event_dlg_state_scheduled_notifications("alice", messages); });
    ASSERT_TRUE(wait_for("scheduled_messages/sent_successfully"));
    settle(session);
    const auto sent = posted("scheduled_messages/sent_successfully");
    ASSERT_EQ(sent.size(), 1u);
    coll_helper message(sent[0].params.get_value_as_collection("message"), false);
    EXPECT_EQ(message.get_value_as_int64("id"), 501);
    destroy_session(session);
}
