#include "common.shared/tasks/task_enums.h"

#include <map>

namespace core::tasks
{
    namespace
    {
        template <typename Enum> using name_table = std::map<Enum, std::string_view>;

        const name_table<task_status>& status_names()
        {
            static const name_table<task_status> names = {
                {task_status::new_task, "new"},      {task_status::in_progress, "in_progress"}, {task_status::ready, "ready"},
                {task_status::rejected, "rejected"}, {task_status::closed, "closed"},
            };
            return names;
        }

        const name_table<task_priority>& priority_names()
        {
            static const name_table<task_priority> names = {
                {task_priority::critical, "critical"},
                {task_priority::high, "high"},
                {task_priority::medium, "medium"},
                {task_priority::low, "low"},
            };
            return names;
        }

        const name_table<task_label>& label_names()
        {
            static const name_table<task_label> names = {
                {task_label::red, "red"},   {task_label::orange, "orange"}, {task_label::pink, "pink"}, {task_label::green, "green"},
                {task_label::blue, "blue"}, {task_label::purple, "purple"}, {task_label::grey, "grey"},
            };
            return names;
        }

        template <typename Enum> std::string to_string(const name_table<Enum>& _table, Enum _value, std::string_view _fallback)
        {
            const auto it = _table.find(_value);
            return std::string(it == _table.end() ? _fallback : it->second);
        }

        // Ascending value order; the first exact match wins.
        template <typename Enum> Enum from_string(const name_table<Enum>& _table, std::string_view _name, Enum _fallback)
        {
            for (const auto& [value, name] : _table)
            {
                if (name == _name)
                    return value;
            }
            return _fallback;
        }
    } // namespace

    std::string status_to_string(task_status _status)
    {
        return to_string(status_names(), _status, "new");
    }

    task_status status_from_string(std::string_view _name)
    {
        return from_string(status_names(), _name, task_status::new_task);
    }

    std::string priority_to_string(task_priority _priority)
    {
        return to_string(priority_names(), _priority, "medium");
    }

    task_priority priority_from_string(std::string_view _name)
    {
        return from_string(priority_names(), _name, task_priority::medium);
    }

    std::string label_to_string(task_label _label)
    {
        return to_string(label_names(), _label, "none");
    }

    task_label label_from_string(std::string_view _name)
    {
        return from_string(label_names(), _name, task_label::none);
    }

    std::vector<task_status> allowed_statuses(task_status _current, task_role _role)
    {
        using s = task_status;
        switch (_role)
        {
        case task_role::creator:
        {
            // A creator may move the task to any other state, closing included.
            std::vector<task_status> result;
            for (auto status : {s::new_task, s::in_progress, s::ready, s::rejected, s::closed})
            {
                if (status != _current)
                    result.push_back(status);
            }
            return result;
        }
        case task_role::assignee:
            // Only the creator closes a task.
            switch (_current)
            {
            case s::new_task:
                return {s::in_progress, s::rejected};
            case s::in_progress:
                return {s::new_task, s::ready, s::rejected};
            case s::ready:
            case s::rejected:
                return {s::new_task, s::in_progress};
            case s::closed:
                return {s::new_task};
            }
            return {};
        default:
            return {};
        }
    }
} // namespace core::tasks
