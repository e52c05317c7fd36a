#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>

namespace core
{
    class coll_helper;

    // Who may see or do what; the GUI registers the same values.
    enum class privacy_access_right : int32_t
    {
        not_set = 0,
        everybody = 1,
        my_contacts = 2,
        nobody = 3,
    };

    // One privacy setting: its name, the access the user chose and, for some, the size of a block list.
    class privacy_group
    {
    public:
        privacy_group(std::string _name, std::string _blacklist_size_key = {});

        // Adds one member named after the group, holding "allowTo".
        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _allocator) const;
        // Appends one collection to the GUI array.
        void serialize(coll_helper& _coll) const;
        // Reads the group's object from the service's answer; anything else changes nothing.
        void unserialize(const rapidjson::Value& _node);

        const std::string& get_name() const { return name_; }
        privacy_access_right get_access() const { return access_; }
        void set_access(privacy_access_right _access) { access_ = _access; }
        int32_t get_blacklist_size() const { return blacklist_size_; }
        bool is_set() const { return access_ != privacy_access_right::not_set; }

    private:
        std::string name_;
        std::string blacklist_size_key_;
        int32_t blacklist_size_ = 0;
        privacy_access_right access_ = privacy_access_right::not_set;
    };

    // The user's privacy settings as a short ordered list of groups.
    class privacy_settings
    {
    public:
        // The default list; "smsNotify" only while its feature is on.
        privacy_settings();

        // An unknown name changes nothing.
        void set_access_value(std::string_view _group, privacy_access_right _value);

        // The body part of the set request: one member per set group.
        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _allocator) const;
        // The GUI form: the array "privacy_groups" of the set groups.
        void serialize(coll_helper& _coll) const;
        // The service's answer.
        void unserialize(const rapidjson::Value& _node);

        bool empty() const;
        const std::vector<privacy_group>& groups() const { return groups_; }

    private:
        privacy_group* find_group(std::string_view _name);

        std::vector<privacy_group> groups_;
    };
} // namespace core
