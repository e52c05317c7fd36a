#include "fetch_event_permit.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_permit::fetch_event_permit() = default;

    fetch_event_permit::~fetch_event_permit() = default;

    void fetch_event_permit::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_permit(this, std::move(_on_complete));
    }
} // namespace core::wim
