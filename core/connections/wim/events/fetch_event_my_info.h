#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "myInfo": the own account's record.
    class fetch_event_my_info : public fetch_event
    {
    public:
        fetch_event_my_info();
        ~fetch_event_my_info() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
