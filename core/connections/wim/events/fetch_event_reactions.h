#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "reactions": reactions to a message changed.
    class fetch_event_reactions : public fetch_event
    {
    public:
        fetch_event_reactions();
        ~fetch_event_reactions() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
