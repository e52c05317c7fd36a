#include "fetch_event_async_response.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_async_response::fetch_event_async_response() = default;

    fetch_event_async_response::~fetch_event_async_response() = default;

    void fetch_event_async_response::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_async_response(this, std::move(_on_complete));
    }
} // namespace core::wim
