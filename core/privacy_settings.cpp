#include "privacy_settings.h"

#include <algorithm>

#include "coll_helper.h"
#include "features.h"
#include "tools/record_helpers.h"

namespace core
{
    namespace
    {
        using namespace core::tools::records;

        std::string_view access_to_string(privacy_access_right _access)
        {
            switch (_access)
            {
            case privacy_access_right::everybody:
                return "everybody";
            case privacy_access_right::my_contacts:
                return "myContacts";
            case privacy_access_right::nobody:
                return "nobody";
            case privacy_access_right::not_set:
                break;
            }
            return {};
        }

        privacy_access_right access_from_string(std::string_view _name)
        {
            for (auto access : {privacy_access_right::everybody, privacy_access_right::my_contacts, privacy_access_right::nobody})
            {
                if (access_to_string(access) == _name)
                    return access;
            }
            return privacy_access_right::not_set;
        }
    } // namespace

    privacy_group::privacy_group(std::string _name, std::string _blacklist_size_key)
        : name_(std::move(_name)), blacklist_size_key_(std::move(_blacklist_size_key))
    {
    }

    void privacy_group::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        rapidjson::Value group(rapidjson::kObjectType);
        add_string(group, "allowTo", access_to_string(access_), _a);
        _node.AddMember(make_string(name_, _a), group, _a);
    }

    void privacy_group::serialize(coll_helper& _coll) const
    {
        if (!name_.empty())
            _coll.set_value_as_string("name", name_);
        _coll.set_value_as_int("allowTo", static_cast<int32_t>(access_));
        _coll.set_value_as_int("blacklistSize", blacklist_size_);
    }

    void privacy_group::unserialize(const rapidjson::Value& _node)
    {
        if (!_node.IsObject())
            return;

        if (const auto allow_to = find(_node, "allowTo"); allow_to && allow_to->IsString())
            access_ = access_from_string(as_view(*allow_to));

        if (!blacklist_size_key_.empty())
            read_int(_node, blacklist_size_key_.c_str(), blacklist_size_);
    }

    privacy_settings::privacy_settings()
    {
        groups_.emplace_back("lastseen");
        groups_.emplace_back("calls");
        groups_.emplace_back("groups", "inviteBlacklistSize");
        if (features::show_sms_notify_setting())
            groups_.emplace_back("smsNotify");
    }

    privacy_group* privacy_settings::find_group(std::string_view _name)
    {
        const auto it = std::find_if(groups_.begin(), groups_.end(), [_name](const auto& _g) { return _g.get_name() == _name; });
        return it == groups_.end() ? nullptr : &*it;
    }

    void privacy_settings::set_access_value(std::string_view _group, privacy_access_right _value)
    {
        if (auto group = find_group(_group))
            group->set_access(_value);
    }

    void privacy_settings::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        for (const auto& group : groups_)
        {
            if (group.is_set())
                group.serialize(_node, _a);
        }
    }

    void privacy_settings::serialize(coll_helper& _coll) const
    {
        std::vector<coll_helper> items;
        for (const auto& group : groups_)
        {
            if (!group.is_set())
                continue;
            items.push_back(make_child(_coll));
            group.serialize(items.back());
        }
        add_collection_array(_coll, "privacy_groups", items);
    }

    void privacy_settings::unserialize(const rapidjson::Value& _node)
    {
        if (!_node.IsObject())
            return;
        for (const auto& member : _node.GetObject())
        {
            if (auto group = find_group(as_view(member.name)))
                group->unserialize(member.value);
        }
    }

    bool privacy_settings::empty() const
    {
        return std::none_of(groups_.begin(), groups_.end(), [](const auto& _g) { return _g.is_set(); });
    }
} // namespace core
