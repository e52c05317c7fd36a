#include "fetch_event_presence.h"

#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_presence::fetch_event_presence() : presence_(std::make_shared<cl_presence>()) {}

    fetch_event_presence::~fetch_event_presence() = default;

    int32_t fetch_event_presence::parse(const rapidjson::Value& _node_event_data)
    {
        if (!_node_event_data.IsObject() || !tools::records::read_string(_node_event_data, "aimId", aimid_))
            return 15;
        presence_->unserialize(_node_event_data);
        return 0;
    }

    void fetch_event_presence::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_presence(this, std::move(_on_complete));
    }
} // namespace core::wim
