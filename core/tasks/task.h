#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "common.shared/tasks/task_enums.h"
#include "../archive/thread_update.h"

namespace core
{
    class coll_helper;
}

namespace core::tasks
{
    using priority = task_priority;
    using label = task_label;

    using time_point = std::chrono::system_clock::time_point;

    // The properties of a task. Times travel as whole seconds in every form.
    struct task_data
    {
        std::string title;
        std::string assignee;
        time_point end_time;
        int32_t status = 0;
        std::string creator;
        std::string thread_id;
        time_point create_time;
        time_point last_change;
        std::vector<int32_t> allowed_statuses;
        std::vector<std::string> tags;
        std::optional<int32_t> priority;
        std::optional<int32_t> label;

        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _allocator) const;
        void unserialize(const rapidjson::Value& _node);

        // The GUI's "params" collection.
        void serialize(coll_helper& _coll) const;
        void unserialize(const coll_helper& _coll);
    };

    // An edit of a task: its id and only what changes.
    struct task_change
    {
        std::string id;
        std::optional<std::string> title;
        std::optional<std::string> assignee;
        std::optional<time_point> end_time;
        std::optional<int32_t> status;
        std::optional<std::vector<std::string>> tags;
        std::optional<std::vector<std::string>> added_tags;
        std::optional<std::vector<std::string>> removed_tags;
        std::optional<int32_t> priority;
        std::optional<int32_t> label;

        // The body of the edit request.
        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _allocator) const;
        // Adds the collection "task".
        void serialize(coll_helper& _coll) const;
        // Reads the change's own collection.
        void unserialize(const coll_helper& _coll);

        // A tag list or a label alone does not count as a change.
        bool has_changes() const;

        // Seconds, or -1 without an end time.
        int64_t get_end_time() const;
        void set_end_time(int64_t _seconds);
    };

    class task
    {
    public:
        std::string id;
        task_data data;
        time_point last_used;
        archive::thread_update thread_update;

        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _allocator) const;
        void unserialize(const rapidjson::Value& _node);

        // Adds the collection "task".
        void serialize(coll_helper& _coll) const;
        // Reads the task's own collection.
        void unserialize(const coll_helper& _coll);

        bool is_empty() const { return id.empty() && data.title.empty(); }

        int64_t get_end_time() const;
        void set_end_time(int64_t _seconds);

        // 0 for the creator, 1 for the assignee, 2 for anyone else.
        int32_t get_role(const std::string& _user_id) const;

        // Applies an edit made by _user_id; a change for another task is ignored.
        void apply_change(const task_change& _change, const std::string& _user_id);
    };
} // namespace core::tasks
