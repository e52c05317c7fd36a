#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "miniAppsSettings": the group policy of the mini-apps.
    class fetch_event_mini_apps_setting : public fetch_event
    {
    public:
        fetch_event_mini_apps_setting();
        ~fetch_event_mini_apps_setting() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
