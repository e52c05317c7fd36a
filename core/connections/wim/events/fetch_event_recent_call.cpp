#include "fetch_event_recent_call.h"

#include "core/connections/wim/kestrum_packet.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_recent_call::fetch_event_recent_call() = default;

    fetch_event_recent_call::~fetch_event_recent_call() = default;

    int32_t fetch_event_recent_call::parse(const rapidjson::Value& _node_event_data)
    {
        persons_ = parse_persons(_node_event_data);
        call_.unserialize(_node_event_data, persons_);
        return 0;
    }

    void fetch_event_recent_call::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_recent_call(this, std::move(_on_complete));
    }
} // namespace core::wim
