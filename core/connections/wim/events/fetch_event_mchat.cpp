#include "fetch_event_mchat.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_mchat::fetch_event_mchat() = default;

    fetch_event_mchat::~fetch_event_mchat() = default;

    void fetch_event_mchat::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_mchat(this, std::move(_on_complete));
    }
} // namespace core::wim
