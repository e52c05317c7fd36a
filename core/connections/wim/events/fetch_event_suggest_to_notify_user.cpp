#include "fetch_event_suggest_to_notify_user.h"

#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_suggest_to_notify_user::fetch_event_suggest_to_notify_user() = default;

    fetch_event_suggest_to_notify_user::~fetch_event_suggest_to_notify_user() = default;

    int32_t fetch_event_suggest_to_notify_user::parse(const rapidjson::Value& _node_event_data)
    {
        const bool contact = tools::records::read_string(_node_event_data, "sn", suggest_.contact);
        const bool context = tools::records::read_string(_node_event_data, "smsNotifyContext", suggest_.sms_notify_context);
        return contact && context ? 1 : 0;
    }

    void fetch_event_suggest_to_notify_user::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_suggest_to_notify_user(this, std::move(_on_complete));
    }
} // namespace core::wim
