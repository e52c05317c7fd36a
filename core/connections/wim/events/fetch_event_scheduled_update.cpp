#include "fetch_event_scheduled_update.h"

#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_scheduled_update::fetch_event_scheduled_update() = default;

    fetch_event_scheduled_update::~fetch_event_scheduled_update() = default;

    int32_t fetch_event_scheduled_update::parse(const rapidjson::Value& _node_event_data)
    {
        using namespace tools::records;
        if (!read_string(_node_event_data, "sn", contact_) || !read_string(_node_event_data, "historyVersion", history_version_) ||
            !read_int(_node_event_data, "queuedMessagesCount", queued_messages_count_))
            return 15;
        return 0;
    }

    void fetch_event_scheduled_update::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_scheduled_update(this, std::move(_on_complete));
    }
} // namespace core::wim
