#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "unreadEmailsCount": counter of unread mails.
    class fetch_event_mails_count : public fetch_event
    {
    public:
        fetch_event_mails_count();
        ~fetch_event_mails_count() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
