#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "threadUpdate": a thread's reply information changed.
    class fetch_event_thread_update : public fetch_event
    {
    public:
        fetch_event_thread_update();
        ~fetch_event_thread_update() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
