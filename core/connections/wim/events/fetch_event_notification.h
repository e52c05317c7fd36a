#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "notification": mailbox changes.
    class fetch_event_notification : public fetch_event
    {
    public:
        fetch_event_notification();
        ~fetch_event_notification() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
