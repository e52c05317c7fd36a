#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "imState": delivery states of sent messages.
    class fetch_event_imstate : public fetch_event
    {
    public:
        fetch_event_imstate();
        ~fetch_event_imstate() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
