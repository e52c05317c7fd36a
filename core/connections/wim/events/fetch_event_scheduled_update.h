#pragma once

#include <memory>
#include <string>

#include "fetch_event.h"

namespace core::wim
{
    // "scheduledUpdate": the scheduled messages of a chat changed.
    class fetch_event_scheduled_update : public fetch_event
    {
    public:
        fetch_event_scheduled_update();
        ~fetch_event_scheduled_update() override;

        // 15 when "sn", "historyVersion" or a 32-bit "queuedMessagesCount" is missing.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const std::string& get_contact() const { return contact_; }
        const std::string& get_history_version() const { return history_version_; }
        int32_t get_queued_messages_count() const { return queued_messages_count_; }

    private:
        std::string contact_;
        std::string history_version_;
        int32_t queued_messages_count_ = 0;
    };
} // namespace core::wim
