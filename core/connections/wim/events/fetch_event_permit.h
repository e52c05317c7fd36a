#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "permitDeny": the ignore and block lists.
    class fetch_event_permit : public fetch_event
    {
    public:
        fetch_event_permit();
        ~fetch_event_permit() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
