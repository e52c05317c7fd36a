#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "recentCallLog": the log of recent calls.
    class fetch_event_recent_call_log : public fetch_event
    {
    public:
        fetch_event_recent_call_log();
        ~fetch_event_recent_call_log() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
