#include "fetch_event_appsdata.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_appsdata::fetch_event_appsdata() = default;

    fetch_event_appsdata::~fetch_event_appsdata() = default;

    void fetch_event_appsdata::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_appsdata(this, std::move(_on_complete));
    }
} // namespace core::wim
