#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

#include <rapidjson/document.h>

#include "task.h"

namespace core
{
    class coll_helper;
}

namespace core::archive
{
    class thread_update;
}

namespace core::tasks
{
    // The tasks the user has seen, by task id: merged by their last change, linked to their discussion
    // thread and dropped when unused for a while. Belongs to the core thread; has no lock.
    class task_storage
    {
    public:
        // Reads the cache file and merges it in; -1 when the file cannot be read, is not JSON or has no
        // "tasks" array. Does not mark the storage changed.
        int32_t load(const std::filesystem::path& _file_name);

        bool is_changed() const { return changed_; }
        void set_changed(bool _changed) { changed_ = _changed; }

        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
        // The merge step of load for an already parsed file.
        int32_t unserialize(const rapidjson::Value& _node);

        // Drops the tasks not used within the configured lifetime; the changed flag stays as it is.
        void remove_expired();

        // Takes a task from the service when nothing is stored for it or it is strictly newer.
        bool update(task _task);
        // Stores the update of a task's thread on that task; false when it is not a task's or the task is unknown.
        bool apply_thread_update(const archive::thread_update& _update);
        // Applies the user's own successful edit to the stored task, if any.
        void apply_edit(const std::string& _task_id, const task_change& _change, const std::string& _user_id);
        // Marks the task as used now.
        void touch(const std::string& _task_id);

        // A copy of the stored task, or a fresh default one carrying the id.
        task get(const std::string& _task_id) const;

        // Adds "tasks": one collection holding "task" per stored task.
        void to_collection(coll_helper& _coll) const;

        size_t size() const { return tasks_.size(); }

    private:
        // The load rule: a read task replaces an empty entry or one with an older last change.
        void merge_loaded(task _task);

        std::unordered_map<std::string, task> tasks_;
        bool changed_ = false;
    };
} // namespace core::tasks
