#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "hiddenChat": a chat was hidden.
    class fetch_event_hidden_chat : public fetch_event
    {
    public:
        fetch_event_hidden_chat();
        ~fetch_event_hidden_chat() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
