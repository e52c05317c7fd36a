#include "core/archive/delete_message.h"
#include "core/archive/not_sent_messages.h"
#include "core/statistics.h"
#include "core/tests/core_dispatcher_test_access.h"
#include "session_marks_fixture.h"
#include "tests/support/log_capture.h"

using core::archive::delete_message;

namespace
{
    using namespace marks_testing;
    constexpr const char* deletion_chat = "100@chat.corp.org";

    class deletions_test : public session_marks_test
    {
    protected:
        void SetUp() override
        {
            session_marks_test::SetUp();
            statistics_ = std::make_shared<core::stats::statistics>("unused");
            on_core([&] { core::core_dispatcher_test_access::set_statistics(*core::g_core, statistics_); });
        }

        void TearDown() override
        {
            on_core([] { core::core_dispatcher_test_access::set_statistics(*core::g_core, nullptr); });
            session_marks_test::TearDown();
        }

        void queue(const std::string& _contact, int64_t _id, int32_t _operation, const std::string& _internal_id = {})
        {
            on_core([&] { face()->insert_pending_delete_message(_contact, delete_message(_contact, _id, _internal_id, _operation)); });
        }

        // What the archive still holds for the first chat with queued deletions.
        std::vector<delete_message> queued()
        {
            auto answer = std::make_shared<std::promise<std::vector<delete_message>>>();
            auto result = answer->get_future();
            on_core(
                [&]
                {
                    face()->get_pending_delete_message(
                        [answer](bool _nothing, const std::string&, const std::vector<delete_message>& _found)
                        { answer->set_value(_nothing ? std::vector<delete_message>{} : _found); });
                });
            EXPECT_EQ(result.wait_for(20s), std::future_status::ready);
            return result.get();
        }

        bool replay_running()
        {
            bool running = false;
            on_core([&] { running = session_->is_deletion_replay_running(); });
            return running;
        }

        // The replay has stopped and the archive has taken every removal.
        void wait_replay_done()
        {
            ASSERT_TRUE(eventually([&] { return !replay_running(); }));
            settle_archive();
        }

        std::vector<int32_t> recorded_event_ids()
        {
            on_core([] {});
            std::vector<int32_t> ids;
            for (const auto& event : statistics_->recorded_events())
                ids.push_back(event.id);
            return ids;
        }

        static std::vector<qint64> ids_of(const QJsonObject& _params)
        {
            std::vector<qint64> ids;
            for (const auto& id : _params.value("msgIds").toArray())
                ids.push_back(id.toVariant().toLongLong());
            return ids;
        }

        std::shared_ptr<core::stats::statistics> statistics_;
    };
} // namespace

TEST_F(deletions_test, messages_are_deleted_locally_at_once_and_sent_for_the_user_then_for_everybody)
{
    ASSERT_TRUE(service_->script_route("POST", rapi("delMsgBatch"), ok()));
    on_core([&] { session_->delete_archive_messages(7, deletion_chat, {{101, "a", false}, {102, "b", false}, {103, "c", true}}); });

    const auto requests = service_->wait_for_requests(2);
    ASSERT_EQ(requests.size(), 2u);
    wait_replay_done();

    const auto first = params_of(requests[0]);
    EXPECT_EQ(first.value("sn").toString(), deletion_chat);
    EXPECT_EQ(ids_of(first), (std::vector<qint64>{101, 102}));
    EXPECT_FALSE(first.value("shared").toBool());
    const auto second = params_of(requests[1]);
    EXPECT_EQ(ids_of(second), std::vector<qint64>{103});
    EXPECT_TRUE(second.value("shared").toBool());
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(service_->requests().size(), 2u);

    // the GUI saw each deletion as a patch before anything was sent; everybody's is a "deleted" stub
    const auto patches = posted("messages/received/server");
    ASSERT_EQ(patches.size(), 3u);
    const char* kinds[] = {"deleted", "deleted", "modified"};
    for (size_t i = 0; i < patches.size(); ++i)
    {
        SCOPED_TRACE(i);
        const auto& p = patches[i].params;
        EXPECT_EQ(patches[i].seq, 0);
        EXPECT_TRUE(p.get_value_as_bool("result"));
        EXPECT_EQ(std::string(p.get_value_as_string("contact")), deletion_chat);
        ASSERT_TRUE(p.is_value_exist("ids"));
        EXPECT_EQ(p.get_value_as_array("ids")->size(), 0);
        ASSERT_TRUE(p.is_value_exist(kinds[i]));
        EXPECT_EQ(p.get_value_as_array(kinds[i])->size(), 1);
    }

    // one statistics event per answered group, not per message
    EXPECT_EQ(recorded_event_ids(), (std::vector<int32_t>{18002, 18003}));
}

TEST_F(deletions_test, the_queue_sends_the_history_deletion_first_with_its_furthest_id)
{
    ASSERT_TRUE(service_->script_route("POST", rapi("delHistory"), ok()));
    ASSERT_TRUE(service_->script_route("POST", rapi("delMsgBatch"), ok()));
    queue(deletion_chat, 50, delete_message::operation_from);
    queue(deletion_chat, 5, delete_message::operation_for_all, "x");
    queue(deletion_chat, 80, delete_message::operation_from);
    queue(deletion_chat, 6, delete_message::operation_for_me, "y");

    // a second trigger while a group is in flight does nothing
    on_core(
        [&]
        {
            session_->send_pending_delete_messages(false);
            session_->send_pending_delete_messages(false);
        });
    const auto requests = service_->wait_for_requests(3);
    ASSERT_EQ(requests.size(), 3u);
    wait_replay_done();

    EXPECT_EQ(requests[0].path, rapi("delHistory"));
    EXPECT_EQ(params_of(requests[0]).value("uptoMsgId").toVariant().toLongLong(), 80);
    EXPECT_EQ(requests[1].path, rapi("delMsgBatch"));
    EXPECT_EQ(ids_of(params_of(requests[1])), std::vector<qint64>{6});
    EXPECT_FALSE(params_of(requests[1]).value("shared").toBool());
    EXPECT_EQ(ids_of(params_of(requests[2])), std::vector<qint64>{5});
    EXPECT_TRUE(params_of(requests[2]).value("shared").toBool());
    EXPECT_TRUE(queued().empty()) << "both history deletions leave the queue";
    EXPECT_EQ(service_->requests().size(), 3u);
}

TEST_F(deletions_test, a_server_failure_keeps_the_group_and_a_refusal_drops_it_with_a_log_line)
{
    ASSERT_TRUE(service_->script_route("POST", rapi("delMsgBatch"), answer("{}", 503)));
    queue(deletion_chat, 6, delete_message::operation_for_me, "y");
    on_core([&] { session_->send_pending_delete_messages(false); });
    ASSERT_EQ(service_->wait_for_requests(1).size(), 1u);
    wait_replay_done();
    ASSERT_EQ(queued().size(), 1u) << "kept for the next trigger";
    EXPECT_TRUE(recorded_event_ids().empty());

    testing_support::log_capture logs;
    ASSERT_TRUE(service_->script_route("POST", rapi("delMsgBatch"), answer(R"({"status": {"code": 40000}})")));
    on_core([&] { session_->send_pending_delete_messages(false); });
    ASSERT_EQ(service_->wait_for_requests(2).size(), 2u);
    wait_replay_done();
    EXPECT_TRUE(queued().empty());
    EXPECT_TRUE(logs.contains("pending deletion dropped after error")) << logs.lines().join("\n").toStdString();
    EXPECT_TRUE(recorded_event_ids().empty());
}

TEST_F(deletions_test, a_record_of_unknown_kind_is_logged_and_removed_and_the_next_chat_still_goes)
{
    ASSERT_TRUE(service_->script_route("POST", rapi("delMsgBatch"), ok()));
    testing_support::log_capture logs;
    queue(deletion_chat, 9, 7);
    queue("bob@corp.org", 12, delete_message::operation_for_me, "z");
    on_core([&] { session_->send_pending_delete_messages(false); });

    const auto requests = service_->wait_for_requests(1);
    ASSERT_EQ(requests.size(), 1u);
    wait_replay_done();
    EXPECT_EQ(params_of(requests[0]).value("sn").toString(), "bob@corp.org");
    EXPECT_TRUE(queued().empty());
    EXPECT_TRUE(logs.contains("pending deletion of unknown kind 7 dropped")) << logs.lines().join("\n").toStdString();
}

TEST_F(deletions_test, deleting_a_file_still_uploading_aborts_the_upload_instead)
{
    const auto uploading = std::make_shared<core::archive::not_sent_message>(deletion_chat, "up-1", "/tmp/palvex-upload.bin");
    ASSERT_TRUE(uploading->is_file_sharing());
    on_core([&] { face()->insert_not_sent_message(deletion_chat, uploading); });
    settle_archive(1);

    on_core([&] { session_->delete_archive_messages(3, deletion_chat, {{-1, "up-1", false}}); });
    ASSERT_TRUE(wait_for("files_sharing/upload/aborted"));
    settle_archive();

    const auto aborted = posted("files_sharing/upload/aborted");
    ASSERT_EQ(aborted.size(), 1u);
    EXPECT_EQ(aborted[0].seq, 0);
    EXPECT_EQ(std::string(aborted[0].params.get_value_as_string("contact")), deletion_chat);
    EXPECT_EQ(std::string(aborted[0].params.get_value_as_string("id")), "up-1");
    EXPECT_TRUE(posted("messages/received/server").empty()) << "no patch for an aborted upload";
    EXPECT_TRUE(queued().empty());
    EXPECT_FALSE(replay_running());
    EXPECT_TRUE(service_->requests().empty());
}

TEST_F(deletions_test, deleting_the_history_from_a_message_queues_it_and_tells_the_gui)
{
    ASSERT_TRUE(service_->script_route("POST", rapi("delHistory"), ok()));
    on_core([&] { session_->delete_archive_messages_from(4, deletion_chat, 77); });

    ASSERT_TRUE(wait_for("messages/del_up_to"));
    const auto del_up_to = posted("messages/del_up_to");
    EXPECT_EQ(std::string(del_up_to[0].params.get_value_as_string("contact")), deletion_chat);
    EXPECT_EQ(del_up_to[0].params.get_value_as_int64("id"), 77);

    const auto requests = service_->wait_for_requests(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(params_of(requests[0]).value("uptoMsgId").toVariant().toLongLong(), 77);
    wait_replay_done();
    EXPECT_TRUE(queued().empty());
}
