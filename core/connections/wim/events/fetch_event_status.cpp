#include "fetch_event_status.h"

#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_status::fetch_event_status() = default;

    fetch_event_status::~fetch_event_status() = default;

    int32_t fetch_event_status::parse(const rapidjson::Value& _node_event_data)
    {
        if (!_node_event_data.IsObject() || !tools::records::read_string(_node_event_data, "sn", aimid_))
            return 15;
        const bool status_read = status_.unserialize(_node_event_data);
        return !aimid_.empty() && status_read ? 0 : 15;
    }

    void fetch_event_status::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_status(this, std::move(_on_complete));
    }
} // namespace core::wim
