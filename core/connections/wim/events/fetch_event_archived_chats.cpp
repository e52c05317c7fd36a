#include "fetch_event_archived_chats.h"

#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_archived_chats::fetch_event_archived_chats() = default;

    fetch_event_archived_chats::~fetch_event_archived_chats() = default;

    int32_t fetch_event_archived_chats::parse(const rapidjson::Value& _node_event_data)
    {
        return tools::records::read_int(_node_event_data, "contentVersion", content_version_) ? 0 : 15;
    }

    void fetch_event_archived_chats::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_archived_chats(this, std::move(_on_complete));
    }
} // namespace core::wim
