#include "fetch_event_folders.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_folders::fetch_event_folders() = default;

    fetch_event_folders::~fetch_event_folders() = default;

    void fetch_event_folders::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_folders(this, std::move(_on_complete));
    }
} // namespace core::wim
