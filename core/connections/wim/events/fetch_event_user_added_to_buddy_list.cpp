#include "fetch_event_user_added_to_buddy_list.h"

#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_user_added_to_buddy_list::fetch_event_user_added_to_buddy_list() = default;

    fetch_event_user_added_to_buddy_list::~fetch_event_user_added_to_buddy_list() = default;

    int32_t fetch_event_user_added_to_buddy_list::parse(const rapidjson::Value& _node_event_data)
    {
        using tools::records::read_string;
        if (!read_string(_node_event_data, "requester", requester_) || requester_.empty())
            return -1;
        if (!read_string(_node_event_data, "displayAIMid", display_aimid_) || display_aimid_.empty())
            return -1;
        return 0;
    }

    void fetch_event_user_added_to_buddy_list::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_user_added_to_buddy_list(this, std::move(_on_complete));
    }
} // namespace core::wim
