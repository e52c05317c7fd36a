#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <rapidjson/document.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/archive/contact_archive.h"
#include "core/archive/tests/storage_test_support.h"
#include "core/archive/thread_update.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

using core::archive::archive_hole;
using core::archive::archive_hole_error;
using core::archive::contact_archive;
using core::archive::dlg_state;
using core::archive::dlg_state_changes;
using core::archive::headers_list;
using core::archive::history_block;
using core::archive::history_message;

namespace contact_archive_testing
{
    core::archive::history_message_sptr message(int64_t _id, int64_t _prev, std::string _text = {})
    {
        auto m = std::make_shared<history_message>();
        m->set_msgid(_id);
        m->set_prev_msgid(_prev);
        m->set_text(_text.empty() ? "message " + std::to_string(_id) : std::move(_text));
        m->set_time(1700000000 + _id);
        return m;
    }

    // A chain of messages _first.._last, each linked to the one before.
    history_block chain(int64_t _first, int64_t _last, int64_t _prev_of_first = -1)
    {
        history_block block;
        for (int64_t id = _first; id <= _last; ++id)
            block.push_back(message(id, id == _first ? _prev_of_first : id - 1));
        return block;
    }

    std::vector<int64_t> ids_of(const history_block& _block)
    {
        std::vector<int64_t> ids;
        for (const auto& m : _block)
            ids.push_back(m->get_msgid());
        return ids;
    }

    struct insert_result
    {
        headers_list headers;
        dlg_state state;
        core::archive::storage::result_type result;
    };

    insert_result insert(contact_archive& _archive, const history_block& _block, int64_t _older = -1, bool _has_older = false)
    {
        insert_result r;
        dlg_state_changes changes;
        _archive.load();
        _archive.insert_history_block(_block, r.headers, r.state, changes, r.result, _older, _has_older);
        return r;
    }

    class contact_archive_test : public ::testing::TestWithParam<bool>
    {
    protected:
        void SetUp() override
        {
            if (GetParam())
                encryption_.emplace(true);
            folder_ = contact_archive::chat_folder(std::filesystem::path(dir_.path().toStdString()) / "archive", "chat|1@x");
        }

        std::filesystem::path folder_;
        testing_support::temp_data_dir dir_;
        std::optional<storage_testing::dispatcher_scope> encryption_;
    };
} // namespace contact_archive_testing

using namespace contact_archive_testing;

INSTANTIATE_TEST_SUITE_P(plain_and_encrypted, contact_archive_test, ::testing::Bool());

TEST(contact_archive_folder, chat_ids_stay_one_folder_below_the_archive)
{
    const std::filesystem::path root("/data/archive");
    EXPECT_EQ(contact_archive::chat_folder(root, "a|b@chat"), root / "a_b@chat");
    for (const char* id : {"..", ".", "../x", "a/b", ""})
    {
        const auto folder = contact_archive::chat_folder(root, id);
        if (!folder.empty())
        {
            EXPECT_EQ(folder.parent_path(), root) << id;
            EXPECT_NE(folder.filename(), "..") << id;
            EXPECT_NE(folder.filename(), ".") << id;
        }
    }
    EXPECT_EQ(contact_archive::get_index_filename(), "_idx6");
    EXPECT_EQ(contact_archive::get_db_filename(), "_db6");
    EXPECT_EQ(contact_archive::get_state_filename(), "_ste6");
    EXPECT_EQ(contact_archive::get_mentions_filename(), "_mentions1");
    EXPECT_EQ(contact_archive::get_threads_index_filename(), "_thrd_idx1");
}

TEST_P(contact_archive_test, inserted_blocks_read_back_after_reopening)
{
    {
        contact_archive archive(folder_, "chat|1@x");
        const auto r = insert(archive, chain(1, 30));
        EXPECT_TRUE(r.result.success);
        EXPECT_EQ(r.headers.size(), 30u);
        EXPECT_TRUE(insert(archive, chain(31, 40, 30)).result.success);
    }

    contact_archive archive(folder_, "chat|1@x");
    ASSERT_TRUE(archive.load());
    EXPECT_FALSE(archive.load());
    history_block out;
    archive.get_history_block(-1, 5, 0, out, 1);
    EXPECT_EQ(ids_of(out), (std::vector<int64_t>{36, 37, 38, 39, 40}));
    EXPECT_EQ(out.back()->get_text(), "message 40");
    out.clear();
    archive.get_history_block(20, 2, 2, out, 0);
    EXPECT_EQ(ids_of(out), (std::vector<int64_t>{18, 19, 20, 21}));
    archive_hole hole;
    EXPECT_EQ(archive.get_next_hole(-1, hole, -1), archive_hole_error::no_hole);
}

TEST_P(contact_archive_test, a_block_already_stored_writes_nothing)
{
    contact_archive archive(folder_, "chat|1@x");
    ASSERT_TRUE(insert(archive, chain(1, 3)).result.success);
    const auto size = std::filesystem::file_size(folder_ / "_db6");
    const auto r = insert(archive, chain(1, 3));
    EXPECT_TRUE(r.headers.empty());
    EXPECT_EQ(std::filesystem::file_size(folder_ / "_db6"), size);
}

TEST_P(contact_archive_test, messages_up_to_the_deletion_mark_are_dropped_or_unlinked)
{
    contact_archive archive(folder_, "chat|1@x");
    dlg_state state;
    state.set_last_msgid(60);
    state.set_del_up_to(50);
    dlg_state_changes changes;
    archive.set_dlg_state(state, changes);

    testing_support::log_capture log;
    QLoggingCategory::setFilterRules(QStringLiteral("history.debug=true"));
    const auto r = insert(archive, {message(40, 30), message(60, 45)});
    QLoggingCategory::setFilterRules(QString());
    EXPECT_TRUE(r.result.success);
    EXPECT_EQ(r.state.get_del_up_to(), 50);
    EXPECT_TRUE(log.contains("skipped obsolete message id=<40> is_patch=<no> del_up_to=<50>"));
    EXPECT_TRUE(log.contains("fixed message prev_msgid id=<60> prev_id=<45> del_up_to=<50>"));

    contact_archive reopened(folder_, "chat|1@x");
    reopened.load();
    headers_list all;
    ASSERT_TRUE(reopened.serialize_from(-1, 10, 0, all));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front().get_id(), 60);
    EXPECT_EQ(all.front().get_prev_id(), -1);
}

TEST_P(contact_archive_test, an_empty_block_closes_the_history_at_the_older_message)
{
    contact_archive archive(folder_, "chat|1@x");
    ASSERT_TRUE(insert(archive, chain(10, 12, 9)).result.success);
    archive_hole hole;
    EXPECT_EQ(archive.get_next_hole(-1, hole, -1), archive_hole_error::ok);

    core::archive::storage::result_type untouched{false, 77};
    headers_list headers;
    dlg_state state;
    dlg_state_changes changes;
    archive.insert_history_block({}, headers, state, changes, untouched, 10, true);
    EXPECT_EQ(untouched.error_code, 77u);

    EXPECT_TRUE(insert(archive, {}, 10, false).result.success);
    EXPECT_EQ(archive.get_next_hole(-1, hole, -1), archive_hole_error::no_hole);
}

TEST_P(contact_archive_test, unusable_bodies_become_placeholders_and_are_fetched_again)
{
    // Damage inside an encrypted block is the storage's to detect (its own tests); here the plain file.
    if (GetParam())
        return;
    {
        contact_archive archive(folder_, "chat|1@x");
        ASSERT_TRUE(insert(archive, chain(1, 3)).result.success);
    }
    // Damage the second record where its content starts.
    const auto db = folder_ / "_db6";
    auto bytes = storage_testing::read_file(db);
    contact_archive archive(folder_, "chat|1@x");
    archive.load();
    headers_list window;
    archive.serialize_from(-1, 3, 0, window);
    ASSERT_EQ(window.size(), 3u);
    const auto second = *std::next(window.begin());
    bytes[size_t(second.get_data_offset())] = char(0x7f);
    storage_testing::write_file(db, bytes);

    history_block out;
    EXPECT_TRUE(archive.get_messages_buddies({1, 2, 3}, out));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1]->get_text(), "Invalid message data. Will be updated soon");
    EXPECT_EQ(out[2]->get_text(), "message 3");
    EXPECT_EQ(archive.get_messages_for_update(), std::vector<int64_t>{2});

    std::filesystem::remove(db);
    out.clear();
    EXPECT_FALSE(archive.get_messages_buddies({1}, out));
    EXPECT_TRUE(out.empty());
}

TEST_P(contact_archive_test, locale_follows_the_newest_ten_messages)
{
    contact_archive archive(folder_, "chat|1@x");
    auto block = chain(1, 20);
    block[2]->set_text("Привет");
    ASSERT_TRUE(insert(archive, block).result.success);
    EXPECT_EQ(archive.get_locale(), std::nullopt);

    block = chain(21, 21, 20);
    block[0]->set_text("ok, ё");
    ASSERT_TRUE(insert(archive, block).result.success);
    EXPECT_EQ(archive.get_locale(), std::optional<std::string>("ru_RU"));
}

TEST_P(contact_archive_test, deleting_up_to_the_last_message_clears_the_state_and_the_index)
{
    contact_archive archive(folder_, "chat|1@x");
    ASSERT_TRUE(insert(archive, chain(1, 10)).result.success);
    dlg_state state;
    state.set_last_msgid(10);
    state.set_last_message(*message(10, 9));
    dlg_state_changes changes;
    archive.set_dlg_state(state, changes);

    archive.delete_messages_up_to(10);
    EXPECT_EQ(archive.last_id(), -1);
    EXPECT_EQ(archive.get_dlg_state().get_last_msgid(), -1);
}

TEST_P(contact_archive_test, a_stored_deletion_mark_cuts_the_index_at_the_first_load)
{
    {
        contact_archive archive(folder_, "chat|1@x");
        ASSERT_TRUE(insert(archive, chain(1, 10)).result.success);
        dlg_state state;
        state.set_last_msgid(10);
        state.set_del_up_to(4);
        dlg_state_changes changes;
        archive.set_dlg_state(state, changes);
    }
    contact_archive archive(folder_, "chat|1@x");
    archive.load();
    headers_list all;
    archive.serialize_from(-1, 100, 0, all);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().get_id(), 5);
    EXPECT_EQ(all.front().get_prev_id(), -1);
    EXPECT_NE(archive.get_load_metrics().find("mentions: "), std::string::npos);
}

TEST_P(contact_archive_test, the_gallery_lives_in_the_chat_folder)
{
    {
        contact_archive archive(folder_, "chat|1@x");
        core::archive::gallery_storage answer;
        rapidjson::Document doc;
        doc.Parse(R"({"galleryState":{"itemsCount":{"image":1}},"tail":{"entries":[{"id":{"mid":8,"seq":1},"type":"image"}]}})");
        ASSERT_EQ(answer.unserialize(doc, false), 0);
        std::vector<core::archive::gallery_item> changes;
        archive.merge_gallery_from_server(answer, {}, {}, changes);
        EXPECT_EQ(changes.size(), 1u);
    }
    EXPECT_TRUE(std::filesystem::exists(folder_ / "_gc4"));
    contact_archive archive(folder_, "chat|1@x");
    bool exhausted = false;
    const auto page = archive.get_gallery_entries({}, {"image"}, 10, exhausted);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].id, core::archive::gallery_entry_id(8, 1));
    EXPECT_GT(archive.get_memory_usage(), 0);
    archive.free_dialog();
    EXPECT_EQ(archive.get_gallery_entries({}, {"image"}, 10, exhausted).size(), 1u);
}

TEST_P(contact_archive_test, reactions_and_threads_keep_files_of_their_own)
{
    core::archive::thread_update thread;
    thread.set_thread_id("thread-10");
    thread.set_parent_topic(core::archive::thread_parent_topic(core::archive::thread_parent_topic::type::message, "chat|1@x", 10));
    core::archive::reactions_data reactions;
    reactions.msg_id = 10;
    reactions.my_reaction = "+1";
    // a thread of a task hangs off no message: it cannot be found by one and must not take a slot
    core::archive::thread_update task_thread;
    task_thread.set_thread_id("thread-of-task");
    task_thread.set_parent_topic(core::archive::thread_parent_topic(core::archive::thread_parent_topic::type::task, {}, 0, "task-1"));
    {
        contact_archive archive(folder_, "chat|1@x");
        archive.insert_reactions({reactions});
        archive.insert_thread_updates({thread, task_thread});
    }
    for (const char* name : {"_reactions_idx1", "_reactions_db1", "_thrd_idx1", "_thrd_db1"})
        EXPECT_TRUE(std::filesystem::exists(folder_ / name)) << name;

    contact_archive archive(folder_, "chat|1@x");
    std::vector<core::archive::thread_update> threads;
    std::vector<int64_t> missing;
    archive.get_thread_updates({10, 11, 0}, threads, missing);
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0].get_thread_id(), "thread-10");
    EXPECT_EQ(threads[0].get_parent_topic(), thread.get_parent_topic());
    EXPECT_EQ(missing, (std::vector<int64_t>{11, 0}));

    core::archive::reactions_vector found;
    missing.clear();
    archive.get_reactions({10}, found, missing);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].my_reaction, "+1");
}

TEST_P(contact_archive_test, bodies_come_back_when_lost_and_edits_replace_them)
{
    contact_archive archive(folder_, "chat|1@x");
    ASSERT_TRUE(insert(archive, chain(1, 3)).result.success);
    archive.invalidate_message_data(std::vector<int64_t>{2});
    EXPECT_TRUE(archive.get_messages_for_update().empty()) << "this form does not ask for a fetch";

    // received again unchanged: only the message without a body is written
    auto r = insert(archive, chain(1, 3));
    EXPECT_TRUE(r.result.success);
    ASSERT_EQ(r.headers.size(), 1u);
    EXPECT_EQ(r.headers.front().get_id(), 2);

    auto edited = *message(3, 2, "message 3, edited");
    archive.update_message_data(edited);
    const auto size = std::filesystem::file_size(folder_ / "_db6");
    archive.update_message_data(*message(99, 3, "not stored"));
    EXPECT_EQ(std::filesystem::file_size(folder_ / "_db6"), size) << "an unknown id changes nothing";

    contact_archive reopened(folder_, "chat|1@x");
    history_block out;
    ASSERT_TRUE(reopened.get_messages_buddies({1, 2, 3, 99}, out));
    ASSERT_EQ(ids_of(out), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(out[1]->get_text(), "message 2");
    EXPECT_EQ(out[2]->get_text(), "message 3, edited");
    EXPECT_EQ(out[2]->get_prev_msgid(), 2);
}

TEST_P(contact_archive_test, the_index_file_is_written_when_needed_and_repaired_when_damaged)
{
    {
        contact_archive archive(folder_, "chat|1@x");
        archive.load();
        EXPECT_FALSE(std::filesystem::exists(folder_ / "_idx6")) << "loading writes nothing";
        ASSERT_TRUE(insert(archive, chain(1, 5)).result.success);
    }
    // a record the index cannot read after the good ones
    {
        core::archive::storage file(folder_ / "_idx6");
        core::archive::storage_options options;
        ASSERT_TRUE(file.open(options, core::archive::encryption_mode::master_key_if_enabled, std::string(), true));
        core::tools::binary_stream garbage;
        garbage.write(std::string(40, '\x7f'));
        int64_t offset = 0;
        ASSERT_TRUE(file.write_data_block(garbage, offset).success);
        file.close();
    }
    contact_archive archive(folder_, "chat|1@x");
    archive.load();
    EXPECT_EQ(archive.last_id(), 5);

    core::archive::archive_index rewritten(folder_ / "_idx6", "chat|1@x");
    EXPECT_TRUE(rewritten.load_from_local()) << "the first load wrote the file anew";
    EXPECT_EQ(rewritten.size(), 5u);
}

TEST_P(contact_archive_test, counters_attention_and_clearing_reach_the_state_file)
{
    {
        contact_archive archive(folder_, "chat|1@x");
        dlg_state state;
        state.set_last_msgid(10);
        state.set_unreads(5);
        state.set_unread_mention_count(2);
        dlg_state_changes changes;
        archive.set_dlg_state(state, changes);
        const auto unreads = archive.get_unreads();
        EXPECT_FALSE(unreads.attention);
        EXPECT_EQ(unreads.unreads, 5u);
        EXPECT_EQ(unreads.unread_mentions, 2u);
    }
    // a fresh archive that has not read its state yet
    {
        contact_archive archive(folder_, "chat|1@x");
        archive.update_attention_attribute(true);
    }
    {
        contact_archive archive(folder_, "chat|1@x");
        const auto unreads = archive.get_unreads();
        EXPECT_TRUE(unreads.attention);
        EXPECT_EQ(unreads.unreads, 5u) << "the rest of the state stays";
    }
    {
        contact_archive archive(folder_, "chat|1@x");
        EXPECT_TRUE(archive.clear_dlg_state());
    }
    contact_archive archive(folder_, "chat|1@x");
    EXPECT_EQ(archive.get_dlg_state().get_last_msgid(), -1);
    EXPECT_EQ(archive.get_unreads().unreads, 0u);
}

TEST_P(contact_archive_test, dropped_history_leaves_empty_files_and_a_loaded_archive)
{
    contact_archive archive(folder_, "chat|1@x");
    ASSERT_TRUE(insert(archive, chain(1, 5)).result.success);
    archive.drop_history();
    EXPECT_EQ(archive.last_id(), -1);
    EXPECT_FALSE(archive.load()) << "still loaded";
    history_block out;
    EXPECT_FALSE(archive.get_messages_buddies({1, 5}, out));

    ASSERT_TRUE(insert(archive, chain(7, 8)).result.success);
    contact_archive reopened(folder_, "chat|1@x");
    reopened.load();
    headers_list all;
    ASSERT_TRUE(reopened.serialize_from(-1, 10, 0, all));
    std::vector<int64_t> ids;
    for (const auto& h : all)
        ids.push_back(h.get_id());
    EXPECT_EQ(ids, (std::vector<int64_t>{7, 8}));
}

namespace contact_archive_testing
{
    struct draft_case
    {
        const char* name;
        bool feature_on;
        int32_t state;
        bool with_message;
        bool merged;
    };

    class contact_archive_draft : public ::testing::TestWithParam<draft_case>
    {
    protected:
        void TearDown() override { quorixlib::testing::clear_values(); }
        testing_support::temp_data_dir dir_;
    };

    const draft_case draft_cases[] = {
        {"synced", true, core::archive::draft::synced, true, true},
        {"syncing", true, core::archive::draft::syncing, true, true},
        {"local_only", true, core::archive::draft::local, true, false},
        {"without_message", true, core::archive::draft::synced, false, false},
        {"switched_off", false, core::archive::draft::synced, true, false},
    };
} // namespace contact_archive_testing

INSTANTIATE_TEST_SUITE_P(cases, contact_archive_draft, ::testing::ValuesIn(draft_cases),
                         [](const auto& _info) { return std::string(_info.param.name); });

TEST_P(contact_archive_draft, the_dialog_state_carries_the_draft)
{
    const auto& c = GetParam();
    quorixlib::testing::set_values(c.feature_on ? R"({"draft_enabled":true})" : R"({"draft_enabled":false})");
    const auto folder = std::filesystem::path(dir_.path().toStdString()) / "chat";
    {
        contact_archive archive(folder, "chat@x");
        dlg_state stored;
        stored.set_last_msgid(10);
        stored.set_unreads(4);
        dlg_state_changes changes;
        archive.set_dlg_state(stored, changes);

        core::archive::draft d;
        d.state = c.state;
        d.server_timestamp = 1700000100;
        if (c.with_message)
            d.message = message(1, -1, "half written");
        archive.set_draft(d);
    }

    // a fresh archive reads the draft from its file
    contact_archive archive(folder, "chat@x");
    testing_support::log_capture log;
    QLoggingCategory::setFilterRules(QStringLiteral("draft.debug=true"));
    const auto state = archive.get_dlg_state();
    QLoggingCategory::setFilterRules(QString());
    EXPECT_EQ(state.get_unreads(), 4u) << "the stored state stays";
    ASSERT_EQ(state.get_draft().has_value(), c.merged);
    if (c.merged)
    {
        EXPECT_EQ(state.get_draft()->message->get_text(), "half written");
        EXPECT_EQ(state.get_draft()->server_timestamp, 1700000100);
    }
    if (c.feature_on && c.with_message)
    {
        EXPECT_TRUE(log.contains(QStringLiteral("contact chat@x, state %1, time 1700000100").arg(c.state)))
            << log.lines().join('\n').toStdString();
    }
}
