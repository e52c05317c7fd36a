#include "fetch_event_task.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_task::fetch_event_task() = default;

    fetch_event_task::~fetch_event_task() = default;

    void fetch_event_task::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_task(this, std::move(_on_complete));
    }
} // namespace core::wim
