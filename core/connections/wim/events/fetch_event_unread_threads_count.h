#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "unreadThreadsCount": the counts of threads with unread replies and mentions.
    class fetch_event_unread_threads_count : public fetch_event
    {
    public:
        fetch_event_unread_threads_count();
        ~fetch_event_unread_threads_count() override;

        // Always 0.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        int32_t get_unread_threads() const { return unread_threads_; }
        int32_t get_unread_mention_me_threads() const { return unread_mention_me_threads_; }

    private:
        int32_t unread_threads_ = 0;
        int32_t unread_mention_me_threads_ = 0;
    };
} // namespace core::wim
