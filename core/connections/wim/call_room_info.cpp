#include "core/connections/wim/call_room_info.h"

#include "core/coll_helper.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    bool call_room_info::unserialize(const rapidjson::Value& _node)
    {
        failed = _node.IsObject() && _node.HasMember("error");
        const bool has_room = tools::records::read_string(_node, "roomId", room_id);
        const bool has_count = tools::records::read_int64(_node, "membersCount", members_count);
        return has_room && has_count;
    }

    void call_room_info::serialize(coll_helper& _coll) const
    {
        if (!room_id.empty())
            _coll.set_value_as_string("room_id", room_id);
        _coll.set_value_as_int64("members_count", members_count);
        _coll.set_value_as_bool("failed", failed);
    }
} // namespace core::wim
