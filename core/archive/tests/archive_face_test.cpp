#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/archive/contact_archive.h"
#include "core/archive/local_history.h"
#include "core/archive/history_file_reader.h"
#include "core/async_task.h"
#include "core/tests/core_thread_fixture.h"
#include "core/tools/binary_stream.h"
#include "storage_test_support.h"

namespace
{
    namespace fs = std::filesystem;
    using namespace std::chrono_literals;
    using core::archive::delete_message;
    using core::archive::face;
    using core::archive::history_message;
    using core::archive::local_history;
    using core::archive::not_sent_message;
    namespace statistics = core::archive::message_statistics;

    using event_list = std::vector<std::pair<int32_t, std::string>>;

    std::shared_ptr<not_sent_message> tracked_message(const std::string& _contact, const std::string& _iid)
    {
        auto m = std::make_shared<not_sent_message>(std::nullopt, _contact, "hi", core::data::format(), 2, 1000, _iid);
        m->set_track_stat_time(true);
        return m;
    }

    core::archive::history_block confirmed_block(const std::string& _iid, int64_t _id)
    {
        auto m = history_message::make_updated(_id, _iid);
        m->set_updated(false);
        return {m};
    }

    // Collects the statistics events instead of the core.
    class statistics_capture
    {
    public:
        statistics_capture()
        {
            statistics::set_sink_for_testing(
                [this](int32_t _event, std::vector<std::pair<std::string, std::string>> _props)
                {
                    std::lock_guard lock(mutex_);
                    ASSERT_EQ(_props.size(), 1u);
                    EXPECT_EQ(_props[0].first, "time");
                    events_.emplace_back(_event, _props[0].second);
                });
        }
        ~statistics_capture() { statistics::set_sink_for_testing({}); }

        event_list take()
        {
            std::lock_guard lock(mutex_);
            return std::exchange(events_, {});
        }

    private:
        std::mutex mutex_;
        event_list events_;
    };

    class archive_face_test : public core_testing::core_thread_test
    {
    protected:
        fs::path root() const { return fs::path(dir_.path().toStdString()) / "archive"; }

        testing_support::temp_data_dir dir_;
    };
} // namespace

TEST(message_statistics_test, the_time_is_rounded_up_to_fifty_and_capped_at_a_second)
{
    const std::vector<std::pair<int64_t, std::string>> cases{{0, "0"},      {1, "50"},      {50, "50"},     {51, "100"},
                                                             {999, "1000"}, {1000, "1000"}, {1001, "1000+"}};
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(statistics::time_value(ms), text) << ms;

    statistics_capture capture;
    statistics::send(statistics::created_to_sent_event, -1);
    EXPECT_TRUE(capture.take().empty());
}

TEST(message_statistics_test, confirmations_send_the_created_to_sent_and_delivered_statistics)
{
    testing_support::temp_data_dir dir;
    local_history history(fs::path(dir.path().toStdString()));
    statistics_capture capture;

    core::archive::dlg_state state;
    state.set_theirs_last_delivered(100);
    core::archive::dlg_state stored;
    core::archive::dlg_state_changes changes;
    history.set_dlg_state("bob@x", state, std::chrono::steady_clock::now(), stored, changes);
    history.set_dlg_state("g@chat.hollis", state, std::chrono::steady_clock::now(), stored, changes);

    struct row
    {
        const char* contact;
        int64_t id;
        bool track;
        event_list events;
        size_t waiting;
    };
    const std::vector<row> rows{
        {"bob@x", 90, true, {{40000, "100"}, {40001, "100"}}, 0}, // already delivered
        {"bob@x", 120, true, {{40000, "100"}}, 1},                // waits for its delivery
        {"g@chat.hollis", 130, true, {{40000, "100"}}, 1},        // a group chat only gets the first
        {"amy@x", 140, true, {{40000, "100"}}, 1},                // no state: nothing to compare with
        {"bob@x", 150, false, {}, 1},                             // not tracked
    };
    int n = 0;
    for (const auto& r : rows)
    {
        SCOPED_TRACE(std::string(r.contact) + " " + std::to_string(r.id));
        const auto iid = "m" + std::to_string(++n);
        auto m = tracked_message(r.contact, iid);
        m->set_track_stat_time(r.track);
        ASSERT_TRUE(history.insert_not_sent_message(r.contact, m));
        history.remove_messages_from_not_sent(r.contact, false, confirmed_block(iid, r.id), m->get_create_time() + 51ms);
        EXPECT_EQ(capture.take(), r.events);
        EXPECT_EQ(history.get_delivery_wait_list().size(), r.waiting);
    }

    // a message-state confirmation of a message already waiting adds no second record
    auto again = tracked_message("bob@x", "again");
    history.insert_not_sent_message("bob@x", again);
    EXPECT_TRUE(history.update_pending_messages_by_imstate("again", 120, again->get_create_time() + 1001ms));
    EXPECT_EQ(capture.take(), (event_list{{40000, "1000+"}}));
    EXPECT_EQ(history.get_delivery_wait_list().size(), 1u);

    // dropping the chat stops waiting for its deliveries
    history.drop_history("bob@x");
    EXPECT_TRUE(history.get_delivery_wait_list().empty());
}

TEST_F(archive_face_test, free_dialog_drops_only_the_history_of_a_data_file_over_the_limit)
{
    constexpr uintmax_t limit = 10'485'760;
    struct row
    {
        uintmax_t size;
        int32_t result;
        uintmax_t size_after;
    };
    for (const auto& r : {row{limit, 0, limit}, row{limit + 1, 1, 0}})
    {
        SCOPED_TRACE(r.size);
        const std::string contact = "bob" + std::to_string(r.size) + "@x";
        const auto data = core::archive::contact_archive::chat_folder(root(), contact) / core::archive::contact_archive::get_db_filename();
        fs::create_directories(data.parent_path());
        storage_testing::write_file(data, "");
        fs::resize_file(data, r.size);

        std::shared_ptr<face> archive;
        std::promise<int32_t> freed;
        std::promise<bool> pending;
        on_core_thread(
            [&]
            {
                archive = std::make_shared<face>(root());
                archive->insert_not_sent_message(contact, tracked_message(contact, "kept"));
                archive->free_dialog(contact)->on_result = [&freed](int32_t _r) { freed.set_value(_r); };
                archive->has_not_sent_messages(contact, false)->on_result = [&pending](bool _has) { pending.set_value(_has); };
            });
        auto result = freed.get_future();
        auto has = pending.get_future();
        ASSERT_EQ(has.wait_for(core_testing::patience), std::future_status::ready);
        EXPECT_EQ(result.get(), r.result);
        EXPECT_TRUE(has.get()) << "pending messages are never freed with the history";
        EXPECT_EQ(fs::file_size(data), r.size_after);
        on_core_thread([&] { archive.reset(); });
    }
}

TEST_F(archive_face_test, completions_come_in_posting_order_and_survive_the_facade_unless_guarded)
{
    std::vector<std::string> order;
    std::promise<void> synced;
    std::shared_ptr<face> keep;
    on_core_thread(
        [&]
        {
            auto archive = std::make_shared<face>(root());
            archive->get_memory_usage()->on_result = [&order](int64_t _index, int64_t _gallery)
            { order.push_back("memory " + std::to_string(_index) + " " + std::to_string(_gallery)); };
            archive->insert_not_sent_message("bob@x", tracked_message("bob@x", "r1"))->on_result = [&order](int32_t _r)
            { order.push_back("insert " + std::to_string(_r)); };
            archive->get_pending_contacts()->on_result = [&order](const std::vector<std::string>& _c)
            { order.push_back("contacts " + std::to_string(_c.size())); };
            archive->sync_with_history()->on_result = [&order, &synced](int32_t)
            {
                order.push_back("sync");
                synced.set_value();
            };
            keep = archive;
        });
    // read on the calling thread; a chat never stored has none
    EXPECT_EQ(keep->get_last_message_id("nobody@x"), -1);
    ASSERT_EQ(synced.get_future().wait_for(core_testing::patience), std::future_status::ready);
    EXPECT_EQ(order, (std::vector<std::string>{"memory 0 0", "insert 0", "contacts 1", "sync"}));
    on_core_thread([&] { keep.reset(); });

    // destroyed with work queued: every task runs; only the guarded completions are skipped
    order.clear();
    on_core_thread(
        [&]
        {
            auto archive = std::make_shared<face>(root());
            archive->drop_history("amy@x")->on_result = [&order](int32_t) { order.push_back("drop"); };
            archive->get_messages("amy@x", -1, 10, 0)->on_result = [&order](auto, auto, auto) { order.push_back("window"); };
            archive->update_message_data("amy@x", history_message())->on_result = [&order](int32_t) { order.push_back("update"); };
            auto data = std::make_shared<core::tools::binary_stream>();
            data->resize(uint64_t(core::archive::history_block_max_size));
            archive
                ->get_history_block(std::make_shared<core::archive::history_file_chats>(),
                                    std::make_shared<core::archive::history_file_chats>(), data, {})
                ->on_result = [&order](auto, auto, auto) { order.push_back("raw"); };
            archive->get_dlg_state("amy@x")->on_result = [&order](const core::archive::dlg_state&) { order.push_back("state"); };
            archive->insert_not_sent_message("amy@x", tracked_message("amy@x", "r2"))->on_result = [&order](int32_t)
            { order.push_back("insert"); };
            archive->get_not_sent_message_by_iid("r2")->on_result = [&order](core::archive::not_sent_message_sptr _m)
            { order.push_back(_m ? "found" : "missing"); };
            archive->sync_with_history()->on_result = [&order](int32_t) { order.push_back("sync"); };
        });
    flush_core_thread();
    EXPECT_EQ(order, (std::vector<std::string>{"state", "insert", "found", "sync"}));
}

TEST_F(archive_face_test, pending_work_survives_a_restart_and_is_handed_out_as_copies)
{
    auto original = tracked_message("bob@x", "r1");
    on_core_thread(
        [&]
        {
            auto archive = std::make_shared<face>(root());
            archive->insert_not_sent_message("bob@x", original);
            archive->insert_pending_delete_message("bob@x", delete_message(12, "i12", true))->on_result =
                [](int64_t _id, std::string_view _iid)
            {
                EXPECT_EQ(_id, 12);
                EXPECT_EQ(_iid, "i12");
            };
            archive->add_pending_draft_contact("amy@x", 5);
        });

    std::shared_ptr<face> archive;
    std::promise<core::archive::not_sent_message_sptr> next;
    std::promise<std::pair<std::string, std::vector<delete_message>>> deletions;
    on_core_thread(
        [&]
        {
            archive = std::make_shared<face>(root());
            archive->get_pending_message_by_aimid("bob@x")->on_result = [&next](core::archive::not_sent_message_sptr _m)
            { next.set_value(_m); };
            archive->get_pending_delete_message(
                [&deletions](bool _error, const std::string& _contact, const std::vector<delete_message>& _records)
                {
                    EXPECT_FALSE(_error);
                    deletions.set_value({_contact, _records});
                });
        });
    auto handed = next.get_future().get();
    ASSERT_TRUE(handed);
    EXPECT_NE(handed, original);
    EXPECT_EQ(handed->get_internal_id(), "r1");
    const auto queued = deletions.get_future().get();
    const auto& contact = queued.first;
    const auto& records = queued.second;
    EXPECT_EQ(contact, "bob@x");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].contact, "bob@x") << "a record is filed under the chat it was queued for";

    // the handed-out copy changes nothing in the store
    handed->get_message()->set_text("changed");
    std::vector<std::string> answers;
    on_core_thread(
        [&]
        {
            archive->get_next_pending_draft_contact()->on_result = [&answers](const std::string& _c) { answers.push_back("draft " + _c); };
            archive->remove_pending_delete_message("bob@x", records[0]);
            archive->get_pending_delete_message(
                [&answers](bool _error, const std::string& _contact, const std::vector<delete_message>& _records)
                { answers.push_back("deletions " + std::to_string(_error) + " '" + _contact + "' " + std::to_string(_records.size())); });
            for (const int64_t id : {0, 42})
            {
                archive->update_pending_messages_by_imstate("r1", id, 0)->on_result = [&answers](core::archive::not_sent_message_sptr _m)
                { answers.push_back(_m ? "confirmed " + _m->get_message()->get_text() : std::string("nothing")); };
            }
            archive->has_not_sent_messages("bob@x", false)->on_result = [&answers](bool _has)
            { answers.push_back("pending " + std::to_string(_has)); };
        });
    std::promise<void> synced;
    on_core_thread([&] { archive->sync_with_history()->on_result = [&synced](int32_t) { synced.set_value(); }; });
    ASSERT_EQ(synced.get_future().wait_for(core_testing::patience), std::future_status::ready);
    EXPECT_EQ(answers, (std::vector<std::string>{"draft amy@x", "deletions 1 '' 0", "nothing", "confirmed hi", "pending 0"}));
    on_core_thread([&] { archive.reset(); });
}
