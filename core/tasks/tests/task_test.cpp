#include <gtest/gtest.h>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/tasks/task.h"
#include "core/tools/record_helpers.h"
#include "core/utils.h"
#include "tests/support/json_text.h"

#include <functional>

namespace
{
    using namespace core::tasks;
    using core::tools::records::from_seconds;
    using core::tools::records::to_seconds;
    using testing_support::parse_json;
    using testing_support::to_json;

    core::coll_helper new_coll()
    {
        return core::coll_helper(new core::collection(), true);
    }

    core::coll_helper child(const core::coll_helper& _coll, std::string_view _name)
    {
        return core::coll_helper(_coll.get_value_as_collection(_name), false);
    }

    task sample_task()
    {
        task t;
        t.id = "T-1";
        t.data.title = "Write report";
        t.data.assignee = "bob";
        t.data.creator = "alice";
        t.data.thread_id = "th-1";
        t.data.status = static_cast<int32_t>(task_status::ready);
        t.data.end_time = from_seconds(1700000000);
        t.data.create_time = from_seconds(1600000000);
        t.data.last_change = from_seconds(1650000000);
        t.data.allowed_statuses = {1, 2};
        t.data.tags = {"a", "b"};
        t.data.priority = 0;
        t.data.label = 7;
        t.last_used = from_seconds(1690000000);
        return t;
    }
} // namespace

TEST(task_records_test, time_points_travel_as_whole_seconds)
{
    const auto time = from_seconds(1700000000) + std::chrono::milliseconds(999);
    EXPECT_EQ(to_seconds(time), 1700000000) << "the fraction is dropped";
    EXPECT_EQ(to_seconds(from_seconds(-5)), -5);
    // Values beyond what a time point holds are clamped instead of overflowing.
    EXPECT_GT(to_seconds(from_seconds(INT64_MAX)), 9000000000LL);
    EXPECT_LT(to_seconds(from_seconds(INT64_MIN)), -9000000000LL);

    task_change change;
    EXPECT_EQ(change.get_end_time(), -1);
    change.set_end_time(1700000000);
    EXPECT_EQ(change.get_end_time(), 1700000000);
    EXPECT_EQ(to_json(change), R"({"taskId":"","endTime":1700000000})");
}

TEST(task_records_test, task_json_form)
{
    const auto t = sample_task();
    EXPECT_EQ(to_json(t), R"({"taskId":"T-1","title":"Write report","assignee":"bob","endTime":1700000000,"creator":"alice",)"
                          R"("threadId":"th-1","createTime":1600000000,"lastChange":1650000000,"status":"ready",)"
                          R"("priority":"critical","label":"grey","allowedStatuses":["new","in_progress"],"tags":["a","b"],)"
                          R"("lastUsed":1690000000})");

    task back;
    back.unserialize(parse_json(to_json(t)));
    EXPECT_EQ(to_json(back), to_json(t));
    EXPECT_EQ(back.get_end_time(), 1700000000);
}

TEST(task_records_test, task_json_carries_the_thread_update_only_with_a_parent_kind)
{
    auto t = sample_task();
    t.thread_update.unserialize(parse_json(R"({"threadId": "th-1", "repliesCount": 2, "parentTopic": {"type": "task", "taskId": "T-1"}})"));
    const auto json = to_json(t);
    EXPECT_NE(json.find(R"("threadUpdate":{"threadId":"th-1","repliesCount":2)"), std::string::npos) << json;

    task back;
    back.unserialize(parse_json(json));
    EXPECT_TRUE(back.thread_update.is_valid());
    EXPECT_EQ(back.thread_update.get_replies_count(), 2);

    EXPECT_EQ(to_json(sample_task()).find("threadUpdate"), std::string::npos);
}

TEST(task_records_test, enumeration_strings_both_ways)
{
    const struct
    {
        int32_t status;
        std::optional<int32_t> priority;
        std::optional<int32_t> label;
        const char* tail;
    } written[] = {
        {9, 7, 7, R"("status":"new","priority":"medium","label":"grey")"},
        {0, std::nullopt, 0, ""},
        {5, 3, 42, R"("status":"closed","priority":"low","label":"none")"},
    };
    for (const auto& c : written)
    {
        task_data d;
        d.status = c.status;
        d.priority = c.priority;
        d.label = c.label;
        const auto json = to_json(d);
        EXPECT_NE(json.find(std::string(R"("lastChange":0,)") + c.tail + (*c.tail ? "," : "") + R"("allowedStatuses":[])"),
                  std::string::npos)
            << json;
    }

    const struct
    {
        const char* json;
        int32_t status;
        std::optional<int32_t> priority;
        std::optional<int32_t> label;
    } read[] = {
        {R"({"status": "bogus", "priority": "urgent", "label": "gray"})", 1, 2, 0},
        {R"({"status": "rejected", "priority": "high", "label": "grey"})", 4, 1, 7},
        {R"({"status": "", "priority": "", "label": ""})", 3, std::nullopt, std::nullopt},
        {R"({"status": 2, "priority": 1, "label": 7})", 3, std::nullopt, std::nullopt},
    };
    for (const auto& c : read)
    {
        task_data d;
        d.status = 3;
        d.unserialize(parse_json(c.json));
        EXPECT_EQ(d.status, c.status) << c.json;
        EXPECT_EQ(d.priority, c.priority) << c.json;
        EXPECT_EQ(d.label, c.label) << c.json;
    }
}

TEST(task_records_test, task_data_json_reader_keeps_fields_of_the_wrong_type)
{
    task_data d;
    d.title = "keep";
    d.tags = {"old"};
    d.unserialize(parse_json(R"({"title": 5, "endTime": "1700000000", "allowedStatuses": ["ready", 3, "closed"], "tags": "x"})"));
    EXPECT_EQ(d.title, "keep");
    EXPECT_EQ(to_seconds(d.end_time), 0);
    EXPECT_EQ(d.allowed_statuses, (std::vector<int32_t>{3, 5}));
    EXPECT_TRUE(d.tags.empty()) << "tags that are not an array empty the list";
}

TEST(task_records_test, task_gui_form_round_trip)
{
    const auto t = sample_task();
    auto coll = new_coll();
    t.serialize(coll);
    const auto task_coll = child(coll, "task");
    EXPECT_STREQ(task_coll.get_value_as_string("id"), "T-1");
    ASSERT_TRUE(task_coll.is_value_exist("thread_update"));
    const auto params = child(task_coll, "params");
    EXPECT_EQ(params.get_value_as_int64("end_time"), 1700000000);
    EXPECT_EQ(params.get_value_as_int("label"), 7);

    task back;
    back.unserialize(task_coll);
    back.last_used = t.last_used; // no GUI form
    EXPECT_EQ(to_json(back), to_json(t));

    // Empty texts and lists are left out; times and the allowed list always go.
    task empty;
    auto empty_coll = new_coll();
    empty.serialize(empty_coll);
    const auto empty_task = child(empty_coll, "task");
    EXPECT_FALSE(empty_task.is_value_exist("id"));
    const auto empty_params = child(empty_task, "params");
    for (const char* key : {"title", "assignee", "creator", "thread_id", "priority", "label", "tags"})
        EXPECT_FALSE(empty_params.is_value_exist(key)) << key;
    for (const char* key : {"end_time", "create_time", "last_change", "status", "allowed_statuses"})
        EXPECT_TRUE(empty_params.is_value_exist(key)) << key;

    task without_params = sample_task();
    auto id_only = new_coll();
    id_only.set_value_as_string("id", "T-2");
    without_params.unserialize(id_only);
    EXPECT_EQ(without_params.id, "T-2");
    EXPECT_TRUE(without_params.data.title.empty()) << "a missing \"params\" leaves the data empty";
    EXPECT_TRUE(task().is_empty());
    EXPECT_FALSE(without_params.is_empty());
}

TEST(task_records_test, change_json_form)
{
    const struct
    {
        std::function<void(task_change&)> fill;
        const char* json;
    } cases[] = {
        {[](task_change& c) { c.tags = std::vector<std::string>{""}; }, R"({"taskId":"T","tags":[]})"},
        {[](task_change& c)
         {
             c.title = "t";
             c.assignee = "";
             c.status = 0;
             c.label = 0;
             c.priority = 9;
         },
         R"({"taskId":"T","title":"t","assignee":"","priority":"medium"})"},
        {[](task_change& c)
         {
             c.status = 2;
             c.label = 4;
             c.added_tags = std::vector<std::string>{"x", "", "y"};
             c.removed_tags = std::vector<std::string>{};
         },
         R"({"taskId":"T","status":"in_progress","label":"green","added_tags":["x","y"],"removed_tags":[]})"},
    };
    for (const auto& c : cases)
    {
        task_change change;
        change.id = "T";
        c.fill(change);
        EXPECT_EQ(to_json(change), c.json);
    }
}

TEST(task_records_test, change_gui_form_and_has_changes)
{
    auto edit = new_coll();
    edit.set_value_as_string("id", "T");
    core::tools::records::add_string_array(edit, "tags", {"b", "a"});
    edit.set_value_as_int("label", 3);

    task_change change;
    change.unserialize(edit);
    EXPECT_EQ(change.id, "T");
    ASSERT_TRUE(change.tags);
    EXPECT_EQ(*change.tags, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(change.label, 3);
    EXPECT_FALSE(change.title);
    EXPECT_FALSE(change.has_changes()) << "tags and label alone are no change";

    change.end_time = from_seconds(1700000000);
    change.title = "";
    change.added_tags = std::vector<std::string>{""};
    EXPECT_TRUE(change.has_changes());

    auto out = new_coll();
    change.serialize(out);
    const auto written = child(out, "task");
    EXPECT_FALSE(written.is_value_exist("title")) << "an empty title is left out";
    EXPECT_EQ(written.get_value_as_int64("end_time"), 1700000000);
    EXPECT_EQ(core::utils::get_string_vector(written, "added_tags"), (std::vector<std::string>{""}));

    task_change back;
    back.unserialize(written);
    EXPECT_EQ(back.get_end_time(), 1700000000);
    EXPECT_EQ(back.tags, change.tags);
    EXPECT_EQ(back.added_tags, change.added_tags);
    EXPECT_FALSE(back.removed_tags);
}

TEST(task_records_test, apply_change)
{
    const struct
    {
        const char* name;
        std::string user;
        std::function<void(task_change&)> fill;
        std::function<void(const task&)> check;
    } cases[] = {
        {"assignee moves a ready task to in progress", "bob", [](task_change& c) { c.status = 2; },
         [](const task& t)
         {
             EXPECT_EQ(t.data.status, 2);
             EXPECT_EQ(t.data.allowed_statuses, (std::vector<int32_t>{1, 3, 4}));
         }},
        {"creator closes it", "alice", [](task_change& c) { c.status = 5; },
         [](const task& t) {
             EXPECT_EQ(t.data.allowed_statuses, (std::vector<int32_t>{1, 2, 3, 4}));
         }},
        {"an equal status leaves the allowed list", "bob", [](task_change& c) { c.status = 3; },
         [](const task& t) {
             EXPECT_EQ(t.data.allowed_statuses, (std::vector<int32_t>{1, 2}));
         }},
        {"someone else gets nothing", "carol", [](task_change& c) { c.status = 1; },
         [](const task& t) { EXPECT_TRUE(t.data.allowed_statuses.empty()); }},
        {"fields, priority, label and tags", "bob",
         [](task_change& c)
         {
             c.title = "New";
             c.assignee = "carol";
             c.set_end_time(1800000000);
             c.priority = 3;
             c.label = 1;
             c.tags = std::vector<std::string>{"z"};
             c.added_tags = std::vector<std::string>{"q"};
             c.removed_tags = std::vector<std::string>{"z"};
         },
         [](const task& t)
         {
             EXPECT_EQ(t.data.title, "New");
             EXPECT_EQ(t.data.assignee, "carol");
             EXPECT_EQ(t.get_end_time(), 1800000000);
             EXPECT_EQ(t.data.priority, 3);
             EXPECT_EQ(t.data.label, 1);
             EXPECT_EQ(t.data.tags, (std::vector<std::string>{"z"})) << "added and removed tags are the service's";
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto t = sample_task();
        task_change change;
        change.id = t.id;
        c.fill(change);
        t.apply_change(change, c.user);
        c.check(t);
    }

    auto t = sample_task();
    const auto before = to_json(t);
    task_change other;
    other.id = "T-2";
    other.title = "x";
    other.status = 1;
    t.apply_change(other, "alice");
    EXPECT_EQ(to_json(t), before) << "a change of another task is ignored";
}

TEST(task_records_test, roles)
{
    auto t = sample_task();
    EXPECT_EQ(t.get_role("alice"), 0);
    EXPECT_EQ(t.get_role("bob"), 1);
    EXPECT_EQ(t.get_role("carol"), 2);
    t.data.assignee = "alice";
    EXPECT_EQ(t.get_role("alice"), 0) << "the creator role wins";
}
