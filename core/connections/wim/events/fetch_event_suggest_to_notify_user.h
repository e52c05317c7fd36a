#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "suggestToNotifyUser": a suggestion the user should be told about.
    class fetch_event_suggest_to_notify_user : public fetch_event
    {
    public:
        fetch_event_suggest_to_notify_user();
        ~fetch_event_suggest_to_notify_user() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
