#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "core/archive/thread_update.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/tasks/task_storage.h"
#include "core/tools/record_helpers.h"
#include "libquorix/src/quorix.h"
#include "tests/support/json_text.h"
#include "tests/support/temp_dir.h"

namespace
{
    using namespace core::tasks;
    using core::archive::thread_parent_topic;
    using core::archive::thread_update;
    using core::tools::records::from_seconds;
    using core::tools::records::to_seconds;
    using testing_support::parse_json;
    using testing_support::to_json;

    task make_task(std::string _id, int64_t _last_change, std::string _title = "title", std::string _thread_id = {})
    {
        task t;
        t.id = std::move(_id);
        t.data.title = std::move(_title);
        t.data.thread_id = std::move(_thread_id);
        t.data.last_change = from_seconds(_last_change);
        return t;
    }

    thread_update task_thread_update(const std::string& _thread_id, const std::string& _task_id, int32_t _replies)
    {
        thread_update u;
        u.unserialize(parse_json(R"({"threadId":")" + _thread_id + R"(","repliesCount":)" + std::to_string(_replies) +
                                 R"(,"parentTopic":{"type":"task","taskId":")" + _task_id + R"("}})"));
        return u;
    }

    bool recently(time_point _time)
    {
        const auto age = std::chrono::system_clock::now() - _time;
        return age >= std::chrono::seconds(0) && age < std::chrono::seconds(60);
    }

    class task_storage_test : public ::testing::Test
    {
    protected:
        void TearDown() override { quorixlib::testing::clear_values(); }

        task_storage storage_;
    };
} // namespace

TEST_F(task_storage_test, loading_keeps_the_newest_of_each_id_and_the_first_of_equals)
{
    EXPECT_EQ(storage_.unserialize(parse_json(R"({"tasks":[
        {"taskId":"a","title":"a old","lastChange":100,"lastUsed":5},
        {"taskId":"a","title":"a new","lastChange":200},
        {"taskId":"b","title":"b first","lastChange":100},
        {"taskId":"b","title":"b second","lastChange":100},
        {"title":"no id","lastChange":300},
        "not an object",
        {"taskId":"c","title":"c","lastUsed":1.5,"threadUpdate":[1]}]})")),
              0);
    EXPECT_EQ(storage_.size(), 3u);
    EXPECT_EQ(storage_.get("a").data.title, "a new");
    EXPECT_EQ(to_seconds(storage_.get("a").last_used), 0) << "every field of the newer element is taken";
    EXPECT_EQ(storage_.get("b").data.title, "b first");
    EXPECT_EQ(to_seconds(storage_.get("c").last_used), 0);
    EXPECT_EQ(storage_.get("c").thread_update.get_parent_topic().get_type(), thread_parent_topic::type::unknown);
    EXPECT_FALSE(storage_.is_changed());

    for (const auto json : {R"({})", R"({"tasks":{}})", R"([])"})
        EXPECT_EQ(storage_.unserialize(parse_json(json)), -1) << json;
}

TEST_F(task_storage_test, file_round_trip)
{
    storage_.update(make_task("a", 100, "with thread", "th-a"));
    storage_.update(make_task("b", 100, "plain"));
    storage_.touch("a");
    ASSERT_TRUE(storage_.apply_thread_update(task_thread_update("th-a", "a", 4)));

    testing_support::temp_data_dir dir;
    const auto file = std::filesystem::path(dir.file("cache2").toStdString());
    {
        std::ofstream out(file, std::ios::binary);
        out << to_json(storage_);
    }

    task_storage loaded;
    EXPECT_EQ(loaded.load(file), 0);
    EXPECT_FALSE(loaded.is_changed());
    EXPECT_EQ(to_json(loaded.get("a")), to_json(storage_.get("a")));
    EXPECT_EQ(loaded.get("a").thread_update.get_replies_count(), 4);
    EXPECT_EQ(to_json(loaded.get("b")), to_json(storage_.get("b")));
    EXPECT_EQ(to_seconds(loaded.get("b").last_used), to_seconds(storage_.get("b").last_used));

    const auto damaged = std::filesystem::path(dir.file("damaged").toStdString());
    std::ofstream(damaged, std::ios::binary) << R"({"tasks":[)";
    EXPECT_EQ(loaded.load(damaged), -1);
    EXPECT_EQ(loaded.load(dir.file("missing").toStdString()), -1);
    EXPECT_EQ(loaded.size(), 2u) << "a failed load leaves the storage as it was";
}

TEST_F(task_storage_test, update_takes_only_newer_tasks)
{
    EXPECT_FALSE(storage_.update(make_task("", 100)));
    EXPECT_TRUE(storage_.update(make_task("a", 100, "first")));
    EXPECT_TRUE(recently(storage_.get("a").last_used)) << "a task without thread counts as used now";
    storage_.set_changed(false);

    EXPECT_FALSE(storage_.update(make_task("a", 100, "same time")));
    EXPECT_FALSE(storage_.update(make_task("a", 99, "older")));
    EXPECT_EQ(storage_.get("a").data.title, "first");
    EXPECT_FALSE(storage_.is_changed());

    EXPECT_TRUE(storage_.update(make_task("a", 101, "newer")));
    EXPECT_EQ(storage_.get("a").data.title, "newer");
    EXPECT_TRUE(storage_.is_changed());
}

TEST_F(task_storage_test, a_task_thread_is_linked_once_and_then_kept)
{
    ASSERT_TRUE(storage_.update(make_task("a", 100, "t", "th-1")));
    const auto stored = storage_.get("a");
    EXPECT_EQ(stored.thread_update.get_thread_id(), "th-1");
    EXPECT_EQ(stored.thread_update.get_parent_topic().get_type(), thread_parent_topic::type::task);
    EXPECT_EQ(stored.thread_update.get_parent_topic().get_task_id(), "a");
    EXPECT_TRUE(recently(stored.last_used)) << "a task with a thread counts as used now too, so the next save keeps it";

    ASSERT_TRUE(storage_.apply_thread_update(task_thread_update("th-1", "a", 7)));
    storage_.remove_expired();
    ASSERT_EQ(storage_.size(), 1u);

    ASSERT_TRUE(storage_.update(make_task("a", 200, "renamed", "th-2")));
    EXPECT_EQ(storage_.get("a").data.title, "renamed");
    EXPECT_EQ(storage_.get("a").thread_update.get_thread_id(), "th-1");
    EXPECT_EQ(storage_.get("a").thread_update.get_replies_count(), 7);
    EXPECT_TRUE(recently(storage_.get("a").last_used));
}

TEST_F(task_storage_test, thread_updates_reach_only_stored_tasks)
{
    storage_.update(make_task("a", 100));
    storage_.set_changed(false);

    thread_update of_message;
    of_message.unserialize(parse_json(R"({"threadId":"th","parentTopic":{"type":"message","chatId":"c@chat","messageId":5}})"));
    EXPECT_FALSE(storage_.apply_thread_update(of_message));
    EXPECT_FALSE(storage_.apply_thread_update(task_thread_update("th", "", 1)));
    EXPECT_FALSE(storage_.apply_thread_update(task_thread_update("th", "unknown", 1)));
    EXPECT_FALSE(storage_.is_changed());

    EXPECT_TRUE(storage_.apply_thread_update(task_thread_update("th", "a", 3)));
    EXPECT_EQ(storage_.get("a").thread_update.get_replies_count(), 3);
    EXPECT_TRUE(storage_.is_changed());
}

TEST_F(task_storage_test, touch_and_edit_change_only_stored_tasks)
{
    storage_.update(make_task("a", 100, "t", "th"));
    storage_.set_changed(false);

    storage_.touch("");
    storage_.touch("unknown");
    task_change change;
    change.id = "unknown";
    change.title = "x";
    storage_.apply_edit("unknown", change, "me");
    EXPECT_FALSE(storage_.is_changed());
    EXPECT_EQ(storage_.size(), 1u);

    storage_.touch("a");
    EXPECT_TRUE(recently(storage_.get("a").last_used));
    EXPECT_TRUE(storage_.is_changed());

    storage_.set_changed(false);
    change.id = "a";
    storage_.apply_edit("a", change, "me");
    EXPECT_EQ(storage_.get("a").data.title, "x");
    EXPECT_TRUE(storage_.is_changed());
}

TEST_F(task_storage_test, get_of_an_unknown_id_gives_a_fresh_default_with_that_id)
{
    storage_.update(make_task("a", 100, "stored"));
    auto first = storage_.get("x");
    EXPECT_EQ(first.id, "x");
    EXPECT_TRUE(first.data.title.empty());
    first.data.title = "changed by a caller";
    const auto second = storage_.get("y");
    EXPECT_EQ(second.id, "y");
    EXPECT_TRUE(second.data.title.empty()) << "one caller's default never leaks into another's";
    EXPECT_EQ(first.id, "x") << "a later get leaves an earlier result alone";
    EXPECT_EQ(storage_.get("x").data.title, "") << "reading does not store";
    EXPECT_EQ(storage_.size(), 1u);
}

TEST_F(task_storage_test, expired_tasks_are_dropped_by_their_last_use)
{
    const auto now = std::chrono::system_clock::now();
    const auto fill = [this, now]
    {
        storage_.unserialize(parse_json(R"({"tasks":[{"taskId":"never","title":"t"}]})")); // last used 0
        storage_.update(make_task("recent", 1));                                           // last used now
        storage_.unserialize(parse_json(R"({"tasks":[{"taskId":"old","title":"t","lastUsed":)" +
                                        std::to_string(to_seconds(now - std::chrono::hours(24 * 8))) + "}]}"));
        storage_.set_changed(false);
    };

    struct lifetime_case
    {
        const char* config;
        std::vector<std::string> kept;
    };
    for (const auto& c : {lifetime_case{R"({})", {"recent"}}, lifetime_case{R"({"task_cache_lifetime":864000})", {"old", "recent"}},
                          lifetime_case{R"({"task_cache_lifetime":9000000000000000000})", {"never", "old", "recent"}},
                          lifetime_case{R"({"task_cache_lifetime":-9000000000000000000})", {}}})
    {
        quorixlib::testing::set_values(c.config);
        storage_ = task_storage();
        fill();
        storage_.remove_expired();
        std::vector<std::string> kept;
        for (const auto& id : {"never", "old", "recent"})
        {
            if (storage_.get(id).data.title == "t" || storage_.get(id).data.title == "title")
                kept.push_back(id);
        }
        EXPECT_EQ(kept, c.kept) << c.config;
        EXPECT_FALSE(storage_.is_changed());
    }

    quorixlib::testing::set_values(R"({"task_cache_lifetime":0})");
    storage_ = task_storage();
    fill();
    storage_.remove_expired();
    EXPECT_EQ(storage_.size(), 0u) << "with no lifetime everything used in the past goes";
}

TEST_F(task_storage_test, gui_collection_lists_every_task)
{
    storage_.update(make_task("a", 100));
    storage_.update(make_task("b", 100));

    core::coll_helper coll(new core::collection(), true);
    storage_.to_collection(coll);
    ASSERT_TRUE(coll.is_value_exist("tasks"));
    const auto items = core::tools::records::get_collection_array(coll, "tasks");
    ASSERT_EQ(items.size(), 2u);
    std::set<std::string> ids;
    for (const auto& item : items)
    {
        core::coll_helper t(item.get_value_as_collection("task"), false);
        ids.insert(t.get_value_as_string("id"));
        EXPECT_TRUE(t.is_value_exist("thread_update"));
    }
    EXPECT_EQ(ids, (std::set<std::string>{"a", "b"}));

    core::coll_helper empty(new core::collection(), true);
    task_storage().to_collection(empty);
    EXPECT_TRUE(empty.is_value_exist("tasks"));
}
