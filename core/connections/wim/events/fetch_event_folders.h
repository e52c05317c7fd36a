#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "folders": the chat folders changed.
    class fetch_event_folders : public fetch_event
    {
    public:
        fetch_event_folders();
        ~fetch_event_folders() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
