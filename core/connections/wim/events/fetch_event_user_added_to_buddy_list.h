#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "userAddedToBuddyList": someone added the user to their contact list.
    class fetch_event_user_added_to_buddy_list : public fetch_event
    {
    public:
        fetch_event_user_added_to_buddy_list();
        ~fetch_event_user_added_to_buddy_list() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
