#include "chat_info.h"

#include "core/connections/wim/kestrum_packet.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    namespace chat_info_detail
    {
        // A count: a non-negative integer that fits 32 bits.
        void read_count(const rapidjson::Value& _node, const char* _name, int32_t& _out)
        {
            if (const auto value = tools::records::find(_node, _name); value && value->IsInt() && value->GetInt() >= 0)
                _out = value->GetInt();
        }

        void read_flag(const rapidjson::Value& _node, const char* _name, bool& _out)
        {
            if (const auto value = tools::records::find(_node, _name))
            {
                if (const auto flag = tools::records::as_flag(*value))
                    _out = *flag;
            }
        }

        void set_if_not_empty(coll_helper& _coll, std::string_view _name, const std::string& _value)
        {
            if (!_value.empty())
                _coll.set_value_as_string(_name, _value);
        }
    } // namespace chat_info_detail

    chat_info::chat_info() : persons_(std::make_shared<archive::persons_map::element_type>()) {}

    int32_t chat_info::unserialize(const rapidjson::Value& _node)
    {
        using namespace tools::records;
        using chat_info_detail::read_count;
        using chat_info_detail::read_flag;

        read_string(_node, "sn", aimid_);
        read_string(_node, "name", name_);
        read_string(_node, "location", location_);
        read_string(_node, "stamp", stamp_);
        read_string(_node, "about", about_);
        read_string(_node, "rules", rules_);

        read_count(_node, "createTime", create_time_);
        read_count(_node, "adminsCount", admins_count_);
        read_count(_node, "membersCount", members_count_);
        read_count(_node, "friendsCount", friend_count_);

        read_flag(_node, "joinModeration", join_moderation_);
        read_flag(_node, "trustRequired", trust_required_);
        read_flag(_node, "threadsEnabled", threads_enabled_);
        read_flag(_node, "threadsAutoSubscribe", threads_auto_subscribe_);
        read_flag(_node, "threadsAutoSubscribeWithExisting", threads_auto_subscribe_with_existing_);
        read_flag(_node, "fedUsers", fed_users_);

        if (const auto you = find(_node, "you"))
        {
            read_string(*you, "role", your_role_);
            you_member_ = !your_role_.empty();
            read_flag(*you, "blocked", you_blocked_);
            read_flag(*you, "pending", you_pending_);
            read_string(*you, "inviter", inviter_);
        }

        read_flag(_node, "public", public_);
        read_flag(_node, "live", live_);
        read_flag(_node, "controlled", controlled_);
        read_count(_node, "blockedCount", blocked_count_);
        read_count(_node, "pendingCount", pending_count_);
        read_count(_node, "invitationsCount", your_invites_count_);
        read_string(_node, "membersVersion", members_version_);
        read_string(_node, "infoVersion", info_version_);
        read_string(_node, "creator", creator_);
        read_string(_node, "defaultRole", default_role_);

        archive::person self;
        self.friendly = name_;
        (*persons_)[aimid_] = std::move(self);

        if (const auto members = find(_node, "members"); members && members->IsArray())
        {
            members_.reserve(members_.size() + members->Size());
            for (const auto& element : members->GetArray())
            {
                member m;
                read_string(element, "sn", m.aimid);
                read_string(element, "role", m.role);
                read_flag(element, "friend", m.friend_);
                read_flag(element, "noAvatar", m.no_avatar);
                if (int64_t till = 0; read_int64(element, "canRemoveTill", till))
                    m.can_remove_till = till;
                m.lastseen_.unserialize(element);
                if (const auto anketa = find(element, "anketa"))
                {
                    read_string(*anketa, "nick", m.nick);
                    read_string(*anketa, "friendly", m.friendly);
                    archive::person p;
                    p.friendly = m.friendly;
                    p.nick = m.nick;
                    p.official = is_official_person(*anketa);
                    (*persons_)[m.aimid] = std::move(p);
                }
                members_.push_back(std::move(m));
            }
        }

        if (const auto owner = find(_node, "owner"))
            read_string(*owner, "sn", owner_);
        return 0;
    }

    void chat_info::serialize(coll_helper& _coll) const
    {
        using chat_info_detail::set_if_not_empty;
        set_if_not_empty(_coll, "aimid", aimid_);
        set_if_not_empty(_coll, "name", name_);
        set_if_not_empty(_coll, "location", location_);
        set_if_not_empty(_coll, "stamp", stamp_);
        set_if_not_empty(_coll, "about", about_);
        set_if_not_empty(_coll, "rules", rules_);
        set_if_not_empty(_coll, "your_role", your_role_);
        set_if_not_empty(_coll, "owner", owner_);
        set_if_not_empty(_coll, "members_version", members_version_);
        set_if_not_empty(_coll, "info_version", info_version_);
        _coll.set_value_as_int("create_time", create_time_);
        _coll.set_value_as_int("admins_count", admins_count_);
        _coll.set_value_as_int("members_count", members_count_);
        _coll.set_value_as_int("friend_count", friend_count_);
        _coll.set_value_as_int("blocked_count", blocked_count_);
        _coll.set_value_as_int("pending_count", pending_count_);
        _coll.set_value_as_int("your_invites_count", your_invites_count_);
        _coll.set_value_as_bool("you_blocked", you_blocked_);
        _coll.set_value_as_bool("you_pending", you_pending_);
        _coll.set_value_as_bool("you_member", you_member_);
        _coll.set_value_as_bool("public", public_);
        _coll.set_value_as_bool("live", live_);
        _coll.set_value_as_bool("controlled", controlled_);
        _coll.set_value_as_bool("joinModeration", join_moderation_);
        _coll.set_value_as_bool("trustRequired", trust_required_);
        _coll.set_value_as_bool("threadsEnabled", threads_enabled_);
        _coll.set_value_as_bool("threadsAutoSubscribe", threads_auto_subscribe_);
        _coll.set_value_as_bool("threadsAutoSubscribeWithExisting", threads_auto_subscribe_with_existing_);
        _coll.set_value_as_bool("fedUsers", fed_users_);
        set_if_not_empty(_coll, "creator", creator_);
        set_if_not_empty(_coll, "default_role", default_role_);
        set_if_not_empty(_coll, "inviter", inviter_);

        std::vector<coll_helper> members;
        members.reserve(members_.size());
        for (const auto& m : members_)
        {
            auto child = tools::records::make_child(_coll);
            set_if_not_empty(child, "aimid", m.aimid);
            set_if_not_empty(child, "role", m.role);
            set_if_not_empty(child, "nick", m.nick);
            set_if_not_empty(child, "friendly", m.friendly);
            child.set_value_as_bool("friend", m.friend_);
            child.set_value_as_bool("no_avatar", m.no_avatar);
            if (m.can_remove_till)
                child.set_value_as_int64("canRemoveTill", *m.can_remove_till);
            m.lastseen_.serialize(child);
            members.push_back(std::move(child));
        }
        tools::records::add_collection_array(_coll, "members", members);
    }
} // namespace core::wim
