#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "userState": a contact's user state.
    class fetch_event_user_state : public fetch_event
    {
    public:
        fetch_event_user_state();
        ~fetch_event_user_state() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
