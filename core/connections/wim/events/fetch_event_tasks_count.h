#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "unreadTasksCount": the number of unread tasks.
    class fetch_event_tasks_count : public fetch_event
    {
    public:
        fetch_event_tasks_count();
        ~fetch_event_tasks_count() override;

        // Always 0; a "counter" that is no 32-bit integer leaves 0.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        int32_t get_counter() const { return counter_; }

    private:
        int32_t counter_ = 0;
    };
} // namespace core::wim
