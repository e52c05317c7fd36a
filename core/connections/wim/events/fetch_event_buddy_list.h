#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "buddylist": the contact list as a whole.
    class fetch_event_buddy_list : public fetch_event
    {
    public:
        fetch_event_buddy_list();
        ~fetch_event_buddy_list() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
