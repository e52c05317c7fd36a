#pragma once

#include <memory>

#include "core/tasks/task.h"
#include "fetch_event.h"

namespace core::wim
{
    // "task": a task was created or changed.
    class fetch_event_task : public fetch_event
    {
    public:
        fetch_event_task();
        ~fetch_event_task() override;

        // 15 when the value is no object with a string "taskId".
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const tasks::task& get_task() const { return task_; }

    private:
        tasks::task task_;
    };
} // namespace core::wim
