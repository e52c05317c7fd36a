#include "fetch_event_status.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_status::fetch_event_status() = default;

    fetch_event_status::~fetch_event_status() = default;

    void fetch_event_status::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_status(this, std::move(_on_complete));
    }
} // namespace core::wim
