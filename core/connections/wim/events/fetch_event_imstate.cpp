#include "fetch_event_imstate.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_imstate::fetch_event_imstate() = default;

    fetch_event_imstate::~fetch_event_imstate() = default;

    void fetch_event_imstate::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_imstate(this, std::move(_on_complete));
    }
} // namespace core::wim
