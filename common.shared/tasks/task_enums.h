#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core::tasks
{
    enum class task_status : int32_t
    {
        new_task = 1,
        in_progress = 2,
        ready = 3,
        rejected = 4,
        closed = 5,
    };

    // A smaller number is a higher priority.
    enum class task_priority : int32_t
    {
        critical = 0,
        high = 1,
        medium = 2,
        low = 3,
    };

    enum class task_label : int32_t
    {
        none = 0,
        red = 1,
        orange = 2,
        pink = 3,
        green = 4,
        blue = 5,
        purple = 6,
        grey = 7,
    };

    // Who looks at a task: its creator, its assignee, or anyone else.
    enum class task_role : int32_t
    {
        creator = 0,
        assignee = 1,
        other = 2,
    };

    std::string status_to_string(task_status _status);
    task_status status_from_string(std::string_view _name);

    std::string priority_to_string(task_priority _priority);
    task_priority priority_from_string(std::string_view _name);

    std::string label_to_string(task_label _label);
    task_label label_from_string(std::string_view _name);

    // The statuses a user in _role may move a task in _current to, in the order the GUI offers them.
    std::vector<task_status> allowed_statuses(task_status _current, task_role _role);
} // namespace core::tasks
