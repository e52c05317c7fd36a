#include "fetch_event_antivirus.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_antivirus::fetch_event_antivirus() = default;

    fetch_event_antivirus::~fetch_event_antivirus() = default;

    void fetch_event_antivirus::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_antivirus(this, std::move(_on_complete));
    }
} // namespace core::wim
