#include "fetch_event_notification.h"

#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_notification::fetch_event_notification() = default;

    fetch_event_notification::~fetch_event_notification() = default;

    int32_t fetch_event_notification::parse(const rapidjson::Value& _node_event_data)
    {
        const auto fields = tools::records::find(_node_event_data, "fields");
        if (!fields || !fields->IsArray())
            return 0;
        for (const auto& field : fields->GetArray())
        {
            if (parse_mailbox_changes(field, changes_))
                continue;
            std::string active_dialogs;
            if (tools::records::read_string(field, "activeDialogs", active_dialogs) && active_dialogs == "sent")
                active_dialogs_sent_ = true;
        }
        return 0;
    }

    void fetch_event_notification::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_notification(this, std::move(_on_complete));
    }
} // namespace core::wim
