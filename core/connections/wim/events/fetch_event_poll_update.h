#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "pollUpdate": a poll's votes changed.
    class fetch_event_poll_update : public fetch_event
    {
    public:
        fetch_event_poll_update();
        ~fetch_event_poll_update() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
