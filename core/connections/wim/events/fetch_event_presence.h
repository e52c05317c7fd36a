#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "presence": a contact's presence changed.
    class fetch_event_presence : public fetch_event
    {
    public:
        fetch_event_presence();
        ~fetch_event_presence() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
