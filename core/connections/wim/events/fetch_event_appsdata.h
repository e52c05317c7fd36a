#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "apps": data of the service's applications.
    class fetch_event_appsdata : public fetch_event
    {
    public:
        fetch_event_appsdata();
        ~fetch_event_appsdata() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
