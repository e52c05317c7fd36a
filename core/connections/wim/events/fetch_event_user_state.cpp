#include "fetch_event_user_state.h"

#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_user_state::fetch_event_user_state() = default;

    fetch_event_user_state::~fetch_event_user_state() = default;

    int32_t fetch_event_user_state::parse(const rapidjson::Value& _node_event_data)
    {
        if (!_node_event_data.IsObject() || !tools::records::read_string(_node_event_data, "sn", aimid_) || aimid_.empty())
            return 15;
        state_.unserialize(_node_event_data);
        return 0;
    }

    void fetch_event_user_state::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_user_state(this, std::move(_on_complete));
    }
} // namespace core::wim
