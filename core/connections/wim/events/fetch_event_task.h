#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "task": a task changed.
    class fetch_event_task : public fetch_event
    {
    public:
        fetch_event_task();
        ~fetch_event_task() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
