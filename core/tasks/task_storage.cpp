#include "core/tasks/task_storage.h"

#include <chrono>
#include <limits>
#include <optional>

#include "core/archive/storage.h"
#include "core/archive/thread_update.h"
#include "core/coll_helper.h"
#include "core/features.h"
#include "core/tools/binary_stream.h"
#include "core/tools/record_helpers.h"

namespace core::tasks
{
    namespace
    {
        using clock = std::chrono::system_clock;

        int64_t to_nanoseconds(time_point _time)
        {
            return std::chrono::duration_cast<std::chrono::nanoseconds>(_time.time_since_epoch()).count();
        }

        // now minus the lifetime, saturated: the lifetime comes from the remote configuration.
        int64_t expiry_threshold(int64_t _lifetime_seconds)
        {
            constexpr int64_t max = std::numeric_limits<int64_t>::max();
            constexpr int64_t min = std::numeric_limits<int64_t>::min();

            int64_t lifetime = 0;
            if (__builtin_mul_overflow(_lifetime_seconds, int64_t(1'000'000'000), &lifetime))
                lifetime = _lifetime_seconds > 0 ? max : min;

            int64_t threshold = 0;
            if (__builtin_sub_overflow(to_nanoseconds(clock::now()), lifetime, &threshold))
                threshold = lifetime > 0 ? min : max;
            return threshold;
        }
    } // namespace

    int32_t task_storage::load(const std::filesystem::path& _file_name)
    {
        tools::binary_stream data;
        if (!archive::storage::load_from_file(_file_name, data, archive::encryption_mode::master_key_if_enabled, std::string()))
            return -1;

        // the zero byte ends the text for the in-place parse
        data.write("\0", 1);
        char* text = const_cast<char*>(data.read_available().data());

        rapidjson::Document doc;
        if (doc.ParseInsitu(text).HasParseError())
            return -1;
        return unserialize(doc);
    }

    void task_storage::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        _node.SetObject();
        rapidjson::Value array(rapidjson::kArrayType);
        array.Reserve(rapidjson::SizeType(tasks_.size()), _a);
        for (const auto& [id, entry] : tasks_)
        {
            rapidjson::Value node(rapidjson::kObjectType);
            entry.serialize(node, _a);
            array.PushBack(std::move(node), _a);
        }
        _node.AddMember("tasks", std::move(array), _a);
    }

    int32_t task_storage::unserialize(const rapidjson::Value& _node)
    {
        const auto array = tools::records::find(_node, "tasks");
        if (!array || !array->IsArray())
            return -1;

        for (const auto& element : array->GetArray())
        {
            task read;
            read.unserialize(element);
            if (!read.id.empty())
                merge_loaded(std::move(read));
        }
        return 0;
    }

    void task_storage::merge_loaded(task _task)
    {
        auto& entry = tasks_[_task.id];
        if (entry.is_empty() || _task.data.last_change > entry.data.last_change)
            entry = std::move(_task);
    }

    void task_storage::remove_expired()
    {
        const auto threshold = expiry_threshold(features::task_cache_lifetime());
        for (auto it = tasks_.begin(); it != tasks_.end();)
        {
            if (to_nanoseconds(it->second.last_used) < threshold)
                it = tasks_.erase(it);
            else
                ++it;
        }
    }

    bool task_storage::update(task _task)
    {
        if (_task.id.empty())
            return false;

        auto& entry = tasks_[_task.id];
        if (!entry.is_empty() && entry.data.last_change >= _task.data.last_change)
            return false;

        // without a thread on either side the task's own update is taken as it came
        std::optional<archive::thread_update> thread_update;
        if (!entry.data.thread_id.empty())
        {
            thread_update = entry.thread_update;
        }
        else if (!_task.data.thread_id.empty())
        {
            thread_update.emplace();
            thread_update->set_thread_id(_task.data.thread_id);
            archive::thread_parent_topic topic;
            topic.set_type(archive::thread_parent_topic::type::task);
            topic.set_task_id(_task.id);
            thread_update->set_parent_topic(std::move(topic));
        }

        // a task the service just sent counts as used now, so the next save keeps it
        entry = std::move(_task);
        if (thread_update)
            entry.thread_update = std::move(*thread_update);
        entry.last_used = clock::now();
        changed_ = true;
        return true;
    }

    bool task_storage::apply_thread_update(const archive::thread_update& _update)
    {
        const auto& topic = _update.get_parent_topic();
        if (topic.get_type() != archive::thread_parent_topic::type::task || topic.get_task_id().empty())
            return false;

        const auto it = tasks_.find(topic.get_task_id());
        if (it == tasks_.end())
            return false;

        it->second.thread_update = _update;
        changed_ = true;
        return true;
    }

    void task_storage::apply_edit(const std::string& _task_id, const task_change& _change, const std::string& _user_id)
    {
        const auto it = tasks_.find(_task_id);
        if (it == tasks_.end())
            return;
        it->second.apply_change(_change, _user_id);
        changed_ = true;
    }

    void task_storage::touch(const std::string& _task_id)
    {
        if (_task_id.empty())
            return;
        const auto it = tasks_.find(_task_id);
        if (it == tasks_.end())
            return;
        it->second.last_used = clock::now();
        changed_ = true;
    }

    task task_storage::get(const std::string& _task_id) const
    {
        if (const auto it = tasks_.find(_task_id); it != tasks_.end())
            return it->second;
        task fresh;
        fresh.id = _task_id;
        return fresh;
    }

    void task_storage::to_collection(coll_helper& _coll) const
    {
        std::vector<coll_helper> items;
        items.reserve(tasks_.size());
        for (const auto& [id, entry] : tasks_)
        {
            auto item = tools::records::make_child(_coll);
            entry.serialize(item);
            items.push_back(std::move(item));
        }
        tools::records::add_collection_array(_coll, "tasks", items);
    }
} // namespace core::tasks
