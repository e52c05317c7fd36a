#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "mchat": a group chat's membership changed.
    class fetch_event_mchat : public fetch_event
    {
    public:
        fetch_event_mchat();
        ~fetch_event_mchat() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
