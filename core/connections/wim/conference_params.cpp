#include "conference_params.h"

#include <cstring>

#include "../../coll_helper.h"
#include "../../tools/record_helpers.h"

namespace core::wim
{
    namespace
    {
        using namespace core::tools::records;

        std::string_view role_to_string(int32_t _role)
        {
            switch (static_cast<conference_role>(_role))
            {
            case conference_role::speaker:
                return "speaker";
            case conference_role::moderator:
                return "moderator";
            case conference_role::creator:
                return "creator";
            case conference_role::default_role:
                break;
            }
            return "default";
        }

        int32_t role_from_string(std::string_view _name)
        {
            for (auto role : {conference_role::creator, conference_role::moderator, conference_role::speaker})
            {
                if (role_to_string(static_cast<int32_t>(role)) == _name)
                    return static_cast<int32_t>(role);
            }
            return static_cast<int32_t>(conference_role::default_role);
        }

        std::string_view type_to_string(int32_t _type)
        {
            switch (static_cast<conference_type>(_type))
            {
            case conference_type::equitable:
                return "equitable";
            case conference_type::webinar:
                return "webinar";
            }
            return "unknown";
        }

        // The GUI carries the permission bits in the raw-pointer value kind.
        void* bits_to_pointer(uint32_t _bits)
        {
            return reinterpret_cast<void*>(static_cast<uintptr_t>(_bits));
        }

        uint32_t pointer_to_bits(void* _pointer)
        {
            return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(_pointer));
        }
    } // namespace

    void conference_params::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        add_string(_node, "name", name, _a);
        add_string(_node, "type", type_to_string(type), _a);

        rapidjson::Value members_node(rapidjson::kObjectType);
        for (const auto& member : members)
        {
            rapidjson::Value value(rapidjson::kObjectType);
            add_string(value, "role", role_to_string(member.role), _a);
            members_node.AddMember(make_string(member.id, _a), value, _a);
        }
        _node.AddMember("members", members_node, _a);

        rapidjson::Value roles_node(rapidjson::kObjectType);
        for (const auto& role : roles)
        {
            rapidjson::Value value(rapidjson::kObjectType);
            value.AddMember("permissions", role.permissions, _a);
            roles_node.AddMember(make_string(role_to_string(role.role), _a), value, _a);
        }
        _node.AddMember("roles", roles_node, _a);
    }

    bool conference_params::unserialize(const rapidjson::Value& _node)
    {
        read_string(_node, "conferenceName", name);

        if (const auto type_node = find(_node, "type"); type_node && type_node->IsString())
            type = static_cast<int32_t>(as_view(*type_node) == "webinar" ? conference_type::webinar : conference_type::equitable);

        members.clear();
        if (const auto members_node = find(_node, "members"); members_node && members_node->IsObject())
        {
            for (const auto& m : members_node->GetObject())
            {
                if (!m.value.IsObject())
                    continue;
                conference_member member;
                member.id.assign(as_view(m.name));
                if (const auto role = find(m.value, "role"); role && role->IsString())
                    member.role = role_from_string(as_view(*role));
                members.push_back(std::move(member));
            }
        }

        roles.clear();
        if (const auto roles_node = find(_node, "roles"); roles_node && roles_node->IsObject())
        {
            for (const auto& r : roles_node->GetObject())
            {
                if (!r.value.IsObject())
                    continue;
                conference_role_permissions entry;
                entry.role = role_from_string(as_view(r.name));
                if (const auto bits = find(r.value, "permissions"); bits && bits->IsUint())
                    entry.permissions = bits->GetUint();
                roles.push_back(entry);
            }
        }

        return is_valid();
    }

    void conference_params::serialize(coll_helper& _coll) const
    {
        if (!name.empty())
            _coll.set_value_as_string("name", name);
        _coll.set_value_as_bool("is_webinar", type == static_cast<int32_t>(conference_type::webinar));

        std::vector<coll_helper> member_items;
        member_items.reserve(members.size());
        for (const auto& member : members)
        {
            auto& item = member_items.emplace_back(make_child(_coll));
            if (!member.id.empty())
                item.set_value_as_string("member", member.id);
            item.set_value_as_int("role", member.role);
        }
        add_collection_array(_coll, "members", member_items);

        std::vector<coll_helper> role_items;
        role_items.reserve(roles.size());
        for (const auto& role : roles)
        {
            auto& item = role_items.emplace_back(make_child(_coll));
            item.set_value_as_int("role", role.role);
            item.set_value_as_pointer("permissions", bits_to_pointer(role.permissions));
        }
        add_collection_array(_coll, "roles", role_items);
    }

    bool conference_params::unserialize(const coll_helper& _coll)
    {
        name = _coll.get_value_as_string("name");
        type = static_cast<int32_t>(_coll.get_value_as_bool("is_webinar") ? conference_type::webinar : conference_type::equitable);

        members.clear();
        for (const auto& item : get_collection_array(_coll, "members"))
            members.push_back({item.get_value_as_string("member"), item.get_value_as_int("role")});

        roles.clear();
        for (const auto& item : get_collection_array(_coll, "roles"))
            roles.push_back({item.get_value_as_int("role"), pointer_to_bits(item.get_value_as_pointer("permissions"))});

        return is_valid();
    }
} // namespace core::wim
