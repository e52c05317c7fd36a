#include "common_chat.h"

#include "core/tools/record_helpers.h"

namespace core::wim
{
    int32_t common_chat::unserialize(const rapidjson::Value& _node)
    {
        using namespace tools::records;
        read_string(_node, "sn", aimid_);
        read_string(_node, "name", friendly_);
        read_int(_node, "membersCount", members_count_);
        return 0;
    }

    void common_chat::serialize(coll_helper& _coll) const
    {
        if (!aimid_.empty())
            _coll.set_value_as_string("aimid", aimid_);
        if (!friendly_.empty())
            _coll.set_value_as_string("friendly", friendly_);
        _coll.set_value_as_int("membersCount", members_count_);
    }
} // namespace core::wim
