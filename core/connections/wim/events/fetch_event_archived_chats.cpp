#include "fetch_event_archived_chats.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_archived_chats::fetch_event_archived_chats() = default;

    fetch_event_archived_chats::~fetch_event_archived_chats() = default;

    void fetch_event_archived_chats::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_archived_chats(this, std::move(_on_complete));
    }
} // namespace core::wim
