#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "trustStatus": a contact's trust status changed.
    class fetch_event_trust_status : public fetch_event
    {
    public:
        fetch_event_trust_status();
        ~fetch_event_trust_status() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
