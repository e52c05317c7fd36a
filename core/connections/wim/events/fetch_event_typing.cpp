#include "fetch_event_typing.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_typing::fetch_event_typing() = default;

    fetch_event_typing::~fetch_event_typing() = default;

    void fetch_event_typing::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_typing(this, std::move(_on_complete));
    }
} // namespace core::wim
