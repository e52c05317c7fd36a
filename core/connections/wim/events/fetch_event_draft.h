#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "draft": a chat's draft changed.
    class fetch_event_draft : public fetch_event
    {
    public:
        fetch_event_draft();
        ~fetch_event_draft() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
