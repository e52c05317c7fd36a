#pragma once

#include <memory>

#include "core/connections/wim/mailbox_change.h"
#include "fetch_event.h"

namespace core::wim
{
    // "notification": mailbox changes and the active-dialogs mark.
    class fetch_event_notification : public fetch_event
    {
    public:
        fetch_event_notification();
        ~fetch_event_notification() override;

        // Always 0.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const mailbox_changes& get_changes() const { return changes_; }
        bool is_active_dialogs_sent() const { return active_dialogs_sent_; }

    private:
        mailbox_changes changes_;
        bool active_dialogs_sent_ = false;
    };
} // namespace core::wim
