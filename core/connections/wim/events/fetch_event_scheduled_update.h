#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "scheduledUpdate": the scheduled messages of a chat changed.
    class fetch_event_scheduled_update : public fetch_event
    {
    public:
        fetch_event_scheduled_update();
        ~fetch_event_scheduled_update() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
