#include "chat_members.h"

#include "core/connections/wim/kestrum_packet.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    chat_members::chat_members() : persons_(std::make_shared<archive::persons_map::element_type>()) {}

    int32_t chat_members::unserialize(const rapidjson::Value& _node)
    {
        using namespace tools::records;
        read_string(_node, "sn", aimid_);
        read_string(_node, "cursor", cursor_);

        if (const auto members = find(_node, "members"); members && members->IsArray())
        {
            members_.reserve(members_.size() + members->Size());
            for (const auto& element : members->GetArray())
            {
                member_info member;
                read_string(element, "sn", member.aimid);
                read_string(element, "role", member.role);
                int64_t till = 0;
                if (read_int64(element, "canRemoveTill", till))
                    member.can_remove_till = till;
                member.lastseen_.unserialize(element);
                members_.push_back(std::move(member));
            }
        }

        persons_ = parse_persons(_node);
        return 0;
    }

    void chat_members::serialize(coll_helper& _coll) const
    {
        using namespace tools::records;
        if (!aimid_.empty())
            _coll.set_value_as_string("aimid", aimid_);
        if (!cursor_.empty())
            _coll.set_value_as_string("cursor", cursor_);

        std::vector<coll_helper> members;
        members.reserve(members_.size());
        for (const auto& member : members_)
        {
            auto child = make_child(_coll);
            if (!member.aimid.empty())
                child.set_value_as_string("aimid", member.aimid);
            if (!member.role.empty())
                child.set_value_as_string("role", member.role);
            if (member.can_remove_till)
                child.set_value_as_int64("canRemoveTill", *member.can_remove_till);
            member.lastseen_.serialize(child);
            members.push_back(std::move(child));
        }
        add_collection_array(_coll, "members", members);
    }
} // namespace core::wim
