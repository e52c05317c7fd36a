#include "fetch_event_notification.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_notification::fetch_event_notification() = default;

    fetch_event_notification::~fetch_event_notification() = default;

    void fetch_event_notification::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_notification(this, std::move(_on_complete));
    }
} // namespace core::wim
