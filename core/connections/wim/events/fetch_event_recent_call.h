#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "recentCall": one recent call.
    class fetch_event_recent_call : public fetch_event
    {
    public:
        fetch_event_recent_call();
        ~fetch_event_recent_call() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
