#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "archive": the archived chats changed.
    class fetch_event_archived_chats : public fetch_event
    {
    public:
        fetch_event_archived_chats();
        ~fetch_event_archived_chats() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
