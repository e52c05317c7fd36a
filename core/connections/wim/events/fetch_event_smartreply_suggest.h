#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "suggest": smart-reply suggestions for a message.
    class fetch_event_smartreply_suggest : public fetch_event
    {
    public:
        fetch_event_smartreply_suggest();
        ~fetch_event_smartreply_suggest() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
