#include "fetch_event_mini_apps_setting.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_mini_apps_setting::fetch_event_mini_apps_setting() = default;

    fetch_event_mini_apps_setting::~fetch_event_mini_apps_setting() = default;

    void fetch_event_mini_apps_setting::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_mini_apps_settings(this, std::move(_on_complete));
    }
} // namespace core::wim
