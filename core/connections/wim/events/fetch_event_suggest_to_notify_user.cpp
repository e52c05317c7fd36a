#include "fetch_event_suggest_to_notify_user.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_suggest_to_notify_user::fetch_event_suggest_to_notify_user() = default;

    fetch_event_suggest_to_notify_user::~fetch_event_suggest_to_notify_user() = default;

    void fetch_event_suggest_to_notify_user::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_suggest_to_notify_user(this, std::move(_on_complete));
    }
} // namespace core::wim
