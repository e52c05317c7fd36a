#include "chat_contacts.h"

#include "core/connections/wim/kestrum_packet.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    chat_contacts::chat_contacts() : persons_(std::make_shared<archive::persons_map::element_type>()) {}

    int32_t chat_contacts::unserialize(const rapidjson::Value& _node)
    {
        using namespace tools::records;
        read_string(_node, "cursor", cursor_);

        if (const auto members = find(_node, "members"); members && members->IsArray())
        {
            members_.reserve(members_.size() + members->Size());
            for (const auto& element : members->GetArray())
            {
                std::string aimid;
                if (read_string(element, "sn", aimid))
                    members_.push_back(std::move(aimid));
            }
        }

        persons_ = parse_persons(_node);
        return 0;
    }

    void chat_contacts::serialize(coll_helper& _coll) const
    {
        using namespace tools::records;
        if (!cursor_.empty())
            _coll.set_value_as_string("cursor", cursor_);

        std::vector<coll_helper> members;
        members.reserve(members_.size());
        for (const auto& aimid : members_)
        {
            auto child = make_child(_coll);
            if (!aimid.empty())
                child.set_value_as_string("aimid", aimid);
            members.push_back(std::move(child));
        }
        add_collection_array(_coll, "members", members);
    }
} // namespace core::wim
