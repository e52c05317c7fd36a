#include "fetch_event_presence.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_presence::fetch_event_presence() = default;

    fetch_event_presence::~fetch_event_presence() = default;

    void fetch_event_presence::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_presence(this, std::move(_on_complete));
    }
} // namespace core::wim
