#include "fetch_event_scheduled_update.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_scheduled_update::fetch_event_scheduled_update() = default;

    fetch_event_scheduled_update::~fetch_event_scheduled_update() = default;

    void fetch_event_scheduled_update::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_scheduled_update(this, std::move(_on_complete));
    }
} // namespace core::wim
