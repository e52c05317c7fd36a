#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "unreadThreadsCount": counters of unread threads and mentions.
    class fetch_event_unread_threads_count : public fetch_event
    {
    public:
        fetch_event_unread_threads_count();
        ~fetch_event_unread_threads_count() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
