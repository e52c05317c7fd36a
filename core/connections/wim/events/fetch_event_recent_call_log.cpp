#include "fetch_event_recent_call_log.h"

#include "core/connections/wim/kestrum_packet.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_recent_call_log::fetch_event_recent_call_log() = default;

    fetch_event_recent_call_log::~fetch_event_recent_call_log() = default;

    int32_t fetch_event_recent_call_log::parse(const rapidjson::Value& _node_event_data)
    {
        persons_ = parse_persons(_node_event_data);
        log_.unserialize(_node_event_data, persons_);
        return 0;
    }

    void fetch_event_recent_call_log::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_recent_call_log(this, std::move(_on_complete));
    }
} // namespace core::wim
