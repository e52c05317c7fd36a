#include "fetch_event_tasks_count.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_tasks_count::fetch_event_tasks_count() = default;

    fetch_event_tasks_count::~fetch_event_tasks_count() = default;

    void fetch_event_tasks_count::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_tasks_count(this, std::move(_on_complete));
    }
} // namespace core::wim
