#include "fetch_event_async_response.h"

#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_async_response::fetch_event_async_response() = default;

    fetch_event_async_response::~fetch_event_async_response() = default;

    int32_t fetch_event_async_response::parse(const rapidjson::Value& _node_event_data)
    {
        using namespace tools::records;
        read_string(_node_event_data, "reqId", req_id_);
        if (const auto payload = find(_node_event_data, "payload"); payload && payload->IsObject())
        {
            answer_.empty = false;
            read_string(*payload, "text", answer_.text);
            read_string(*payload, "url", answer_.url);
            if (const auto alert = find(*payload, "showAlert"))
                answer_.show_alert = as_flag(*alert).value_or(answer_.show_alert);
        }
        return 0;
    }

    void fetch_event_async_response::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_async_response(this, std::move(_on_complete));
    }
} // namespace core::wim
