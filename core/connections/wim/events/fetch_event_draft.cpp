#include "fetch_event_draft.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_draft::fetch_event_draft() = default;

    fetch_event_draft::~fetch_event_draft() = default;

    void fetch_event_draft::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_draft(this, std::move(_on_complete));
    }
} // namespace core::wim
