#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "typing": a contact started or stopped typing.
    class fetch_event_typing : public fetch_event
    {
    public:
        fetch_event_typing();
        ~fetch_event_typing() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
