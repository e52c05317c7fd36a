#include "chat_event_data.h"

#include <map>

#include "common.shared/tasks/task_enums.h"
#include "core/archive/person_lookup.h"
#include "core/coll_helper.h"
#include "core/tools/record_helpers.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"

namespace core::archive
{
    using tools::tlv;
    using tools::tlvpack;

    namespace
    {
        namespace event_tag
        {
            constexpr uint32_t type = 23;
            constexpr uint32_t sender_friendly = 24;
            constexpr uint32_t members_friendly = 25;
            constexpr uint32_t new_name = 26;
            constexpr uint32_t generic_text = 32;
            constexpr uint32_t new_description = 33;
            constexpr uint32_t new_rules = 42;
            constexpr uint32_t sender = 43;
            constexpr uint32_t members = 51;
            constexpr uint32_t is_captcha_present = 63;
            constexpr uint32_t is_channel = 80;
            constexpr uint32_t new_stamp = 85;
            constexpr uint32_t requested_by = 90;
            constexpr uint32_t requested_by_friendly = 91;
            constexpr uint32_t sender_status = 96;
            constexpr uint32_t owner_status = 97;
            constexpr uint32_t sender_status_description = 98;
            constexpr uint32_t owner_status_description = 99;
            constexpr uint32_t task_title = 118;
            constexpr uint32_t task_assignee = 119;
            constexpr uint32_t task_end_time = 120;
            constexpr uint32_t task_status = 122;
            constexpr uint32_t task_editor = 123;
            constexpr uint32_t new_threads_enabled = 125;
            constexpr uint32_t task_priority = 126;
            constexpr uint32_t task_added_tag = 127;
            constexpr uint32_t task_removed_tag = 128;
            // Newer than the rest: packs written before them load these flags as false.
            constexpr uint32_t new_join_moderation = 129;
            constexpr uint32_t new_public = 130;
            constexpr uint32_t new_trust_required = 131;
        } // namespace event_tag

        // A list whose element index exceeds this is damaged; the rest of it is dropped rather
        // than padding memory with empty strings.
        constexpr uint32_t max_list_index = 0xFFFF;

        void write_list(tlvpack& _pack, uint32_t _tag, const std::vector<std::string>& _items)
        {
            tlvpack list;
            list.reserve(_items.size());
            for (size_t i = 0; i < _items.size(); ++i)
                list.push_child(tlv(static_cast<uint32_t>(i), _items[i]));
            _pack.push_child(tlv(_tag, list));
        }

        // Empty elements leave no record, so the list runs to its highest index, not to its record
        // count: otherwise an empty name in the middle would cut off the names after it.
        std::vector<std::string> read_list(const tlvpack& _pack, uint32_t _tag)
        {
            std::vector<std::string> result;
            const auto record = _pack.get_item(_tag);
            if (!record)
                return result;
            // a copy of the value, so that reading leaves the record as it was
            auto value = record->get_value_stream();
            tlvpack list;
            list.unserialize(value);
            std::map<uint32_t, std::string> items;
            for (auto item = list.get_first(); item; item = list.get_next())
            {
                if (item->get_type() <= max_list_index)
                    items.emplace(item->get_type(), item->get_value_string());
            }
            if (items.empty())
                return result;
            result.resize(items.rbegin()->first + size_t(1));
            for (auto& [index, text] : items)
                result[index] = std::move(text);
            return result;
        }

        void read_event_string(const tlvpack& _pack, uint32_t _tag, std::string& _out)
        {
            if (const auto record = _pack.get_item(_tag))
                _out = record->get_value_string();
        }

        void read_event_string(const tlvpack& _pack, uint32_t _tag, std::optional<std::string>& _out)
        {
            if (const auto record = _pack.get_item(_tag))
                _out = record->get_value_string();
        }

        bool read_bool(const tlvpack& _pack, uint32_t _tag)
        {
            const auto record = _pack.get_item(_tag);
            return record && record->get_value<bool>(false);
        }

        void set_string_if_any(coll_helper& _coll, std::string_view _name, const std::string& _value)
        {
            if (!_value.empty())
                _coll.set_value_as_string(_name, _value);
        }
    } // namespace

    chat_event_data::chat_event_data(const tlvpack& _pack) : type_(chat_event_type::invalid)
    {
        if (const auto record = _pack.get_item(event_tag::type))
            type_ = static_cast<chat_event_type>(record->get_value<uint32_t>(0));
        is_channel_ = read_bool(_pack, event_tag::is_channel);
        is_captcha_present_ = read_bool(_pack, event_tag::is_captcha_present);

        if (is_sender_event())
        {
            read_event_string(_pack, event_tag::sender_friendly, sender_friendly_);
            read_event_string(_pack, event_tag::sender, sender_);
        }

        if (is_member_event())
        {
            members_friendly_ = read_list(_pack, event_tag::members_friendly);
            members_ = read_list(_pack, event_tag::members);
            read_event_string(_pack, event_tag::requested_by, requested_by_);
            read_event_string(_pack, event_tag::requested_by_friendly, requested_by_friendly_);
        }

        switch (type_)
        {
        case chat_event_type::chat_name_modified:
            read_event_string(_pack, event_tag::new_name, new_name_);
            break;
        case chat_event_type::chat_description_modified:
            read_event_string(_pack, event_tag::new_description, new_description_);
            break;
        case chat_event_type::chat_rules_modified:
            read_event_string(_pack, event_tag::new_rules, new_rules_);
            break;
        case chat_event_type::chat_stamp_modified:
            read_event_string(_pack, event_tag::new_stamp, new_stamp_);
            break;
        case chat_event_type::chat_threads_enabled_modified:
            new_threads_enabled_ = read_bool(_pack, event_tag::new_threads_enabled);
            break;
        case chat_event_type::chat_join_moderation_modified:
            new_join_moderation_ = read_bool(_pack, event_tag::new_join_moderation);
            break;
        case chat_event_type::chat_public_modified:
            new_public_ = read_bool(_pack, event_tag::new_public);
            break;
        case chat_event_type::chat_trust_required_modified:
            new_trust_required_ = read_bool(_pack, event_tag::new_trust_required);
            break;
        case chat_event_type::generic:
            read_event_string(_pack, event_tag::generic_text, generic_text_);
            break;
        case chat_event_type::status_reply:
        case chat_event_type::custom_status_reply:
            read_event_string(_pack, event_tag::sender_status, sender_status_);
            read_event_string(_pack, event_tag::owner_status, owner_status_);
            read_event_string(_pack, event_tag::sender_status_description, sender_status_description_);
            read_event_string(_pack, event_tag::owner_status_description, owner_status_description_);
            break;
        case chat_event_type::task_changed:
        {
            auto& change = task_event_.change;
            read_event_string(_pack, event_tag::task_editor, task_event_.editor);
            read_event_string(_pack, event_tag::task_title, change.title);
            read_event_string(_pack, event_tag::task_assignee, change.assignee);
            if (const auto record = _pack.get_item(event_tag::task_end_time))
                change.set_end_time(record->get_value<int64_t>(0));
            if (const auto record = _pack.get_item(event_tag::task_status))
                change.status = static_cast<int32_t>(core::tasks::status_from_string(record->get_value_string()));
            if (const auto record = _pack.get_item(event_tag::task_priority))
                change.priority = static_cast<int32_t>(core::tasks::priority_from_string(record->get_value_string()));
            for (auto record = _pack.get_first(); record; record = _pack.get_next())
            {
                std::optional<std::vector<std::string>>* list = nullptr;
                if (record->get_type() == event_tag::task_added_tag)
                    list = &change.added_tags;
                else if (record->get_type() == event_tag::task_removed_tag)
                    list = &change.removed_tags;
                else
                    continue;
                if (!*list)
                    list->emplace();
                (*list)->push_back(record->get_value_string());
            }
            break;
        }
        default:
            break;
        }
    }

    void chat_event_data::serialize(tlvpack& _pack) const
    {
        _pack.push_child(tlv(event_tag::type, static_cast<uint32_t>(type_)));
        _pack.push_child(tlv(event_tag::is_channel, is_channel_));
        if (is_captcha_present_)
            _pack.push_child(tlv(event_tag::is_captcha_present, true));

        if (is_sender_event())
        {
            _pack.push_child(tlv(event_tag::sender, sender_));
            _pack.push_child(tlv(event_tag::sender_friendly, sender_friendly_));
        }

        if (is_member_event())
        {
            write_list(_pack, event_tag::members_friendly, members_friendly_);
            write_list(_pack, event_tag::members, members_);
            _pack.push_child(tlv(event_tag::requested_by, requested_by_));
            _pack.push_child(tlv(event_tag::requested_by_friendly, requested_by_friendly_));
        }

        switch (type_)
        {
        case chat_event_type::chat_name_modified:
            _pack.push_child(tlv(event_tag::new_name, new_name_));
            break;
        case chat_event_type::chat_description_modified:
            _pack.push_child(tlv(event_tag::new_description, new_description_));
            break;
        case chat_event_type::chat_rules_modified:
            _pack.push_child(tlv(event_tag::new_rules, new_rules_));
            break;
        case chat_event_type::chat_stamp_modified:
            _pack.push_child(tlv(event_tag::new_stamp, new_stamp_));
            break;
        case chat_event_type::chat_threads_enabled_modified:
            _pack.push_child(tlv(event_tag::new_threads_enabled, new_threads_enabled_));
            break;
        case chat_event_type::chat_join_moderation_modified:
            _pack.push_child(tlv(event_tag::new_join_moderation, new_join_moderation_));
            break;
        case chat_event_type::chat_public_modified:
            _pack.push_child(tlv(event_tag::new_public, new_public_));
            break;
        case chat_event_type::chat_trust_required_modified:
            _pack.push_child(tlv(event_tag::new_trust_required, new_trust_required_));
            break;
        case chat_event_type::generic:
            _pack.push_child(tlv(event_tag::generic_text, generic_text_));
            break;
        case chat_event_type::status_reply:
        case chat_event_type::custom_status_reply:
            _pack.push_child(tlv(event_tag::sender_status, sender_status_));
            _pack.push_child(tlv(event_tag::owner_status, owner_status_));
            _pack.push_child(tlv(event_tag::sender_status_description, sender_status_description_));
            _pack.push_child(tlv(event_tag::owner_status_description, owner_status_description_));
            break;
        case chat_event_type::task_changed:
        {
            const auto& change = task_event_.change;
            if (change.title)
                _pack.push_child(tlv(event_tag::task_title, *change.title));
            if (change.assignee)
                _pack.push_child(tlv(event_tag::task_assignee, *change.assignee));
            if (change.end_time)
                _pack.push_child(tlv(event_tag::task_end_time, change.get_end_time()));
            if (change.status)
                _pack.push_child(
                    tlv(event_tag::task_status, core::tasks::status_to_string(static_cast<core::tasks::task_status>(*change.status))));
            if (change.priority)
                _pack.push_child(tlv(event_tag::task_priority,
                                     core::tasks::priority_to_string(static_cast<core::tasks::task_priority>(*change.priority))));
            _pack.push_child(tlv(event_tag::task_editor, task_event_.editor));
            if (change.added_tags)
            {
                for (const auto& t : *change.added_tags)
                    _pack.push_child(tlv(event_tag::task_added_tag, t));
            }
            if (change.removed_tags)
            {
                for (const auto& t : *change.removed_tags)
                    _pack.push_child(tlv(event_tag::task_removed_tag, t));
            }
            break;
        }
        default:
            break;
        }
    }

    void chat_event_data::serialize(coll_helper& _coll) const
    {
        _coll.set_value_as_int("type", static_cast<int32_t>(type_));
        _coll.set_value_as_bool("is_channel", is_channel_);
        if (is_captcha_present_)
            _coll.set_value_as_bool("is_captcha_present", true);

        if (is_sender_event())
            set_string_if_any(_coll, "sender", sender_);

        if (is_member_event())
        {
            tools::records::add_string_array(_coll, "mchat/members", members_friendly_);
            tools::records::add_string_array(_coll, "mchat/members_aimids", members_);
            set_string_if_any(_coll, "mchat/requested_by", requested_by_);
        }

        switch (type_)
        {
        case chat_event_type::chat_name_modified:
            set_string_if_any(_coll, "chat/new_name", new_name_);
            break;
        case chat_event_type::chat_description_modified:
            set_string_if_any(_coll, "chat/new_description", new_description_);
            break;
        case chat_event_type::chat_rules_modified:
            set_string_if_any(_coll, "chat/new_rules", new_rules_);
            break;
        case chat_event_type::chat_stamp_modified:
            set_string_if_any(_coll, "chat/new_stamp", new_stamp_);
            break;
        case chat_event_type::chat_join_moderation_modified:
            _coll.set_value_as_bool("chat/new_join_moderation", new_join_moderation_);
            break;
        case chat_event_type::chat_public_modified:
            _coll.set_value_as_bool("chat/new_public", new_public_);
            break;
        case chat_event_type::chat_trust_required_modified:
            _coll.set_value_as_bool("chat/new_trust", new_trust_required_);
            break;
        case chat_event_type::chat_threads_enabled_modified:
            _coll.set_value_as_bool("chat/new_threads_enabled", new_threads_enabled_);
            break;
        case chat_event_type::status_reply:
        case chat_event_type::custom_status_reply:
            set_string_if_any(_coll, "stats_reply/sender_status", sender_status_);
            set_string_if_any(_coll, "stats_reply/owner_status", owner_status_);
            set_string_if_any(_coll, "stats_reply/sender_status_description", sender_status_description_);
            set_string_if_any(_coll, "stats_reply/owner_status_description", owner_status_description_);
            break;
        case chat_event_type::task_changed:
        {
            auto task = tools::records::make_child(_coll);
            set_string_if_any(task, "editor", task_event_.editor);
            task_event_.change.serialize(task);
            tools::records::add_collection(_coll, "task_event", task);
            break;
        }
        case chat_event_type::generic:
            set_string_if_any(_coll, "generic", generic_text_);
            break;
        default:
            break;
        }
    }

    void chat_event_data::apply_persons(const persons_map& _persons)
    {
        if (is_sender_event())
            sender_friendly_ = detail::lookup_name(_persons, sender_);

        if (is_member_event())
        {
            for (auto& member : members_)
                detail::remove_last_uin_suffix(member);
            for (const auto& member : members_)
                members_friendly_.push_back(detail::lookup_name(_persons, member));
            if (!requested_by_.empty())
                requested_by_friendly_ = detail::lookup_name(_persons, requested_by_);
        }
    }

    persons_map chat_event_data::get_persons() const
    {
        auto result = std::make_shared<persons_map::element_type>();
        const auto add = [&result](const std::string& _id, const std::string& _name)
        {
            person p;
            p.friendly = _name;
            result->emplace(_id, std::move(p));
        };

        if (is_member_event())
        {
            if (members_.size() == members_friendly_.size())
            {
                for (size_t i = 0; i < members_.size(); ++i)
                    add(members_[i], members_friendly_[i]);
            }
            if (!requested_by_.empty())
                add(requested_by_, requested_by_friendly_);
        }
        if (is_sender_event())
            add(sender_, sender_friendly_);
        return result;
    }

    bool chat_event_data::is_sender_event() const
    {
        switch (type_)
        {
        case chat_event_type::invalid:
        case chat_event_type::buddy_reg:
        case chat_event_type::buddy_found:
        case chat_event_type::birthday:
        case chat_event_type::generic:
        case chat_event_type::message_deleted:
        case chat_event_type::warn_about_stranger:
        case chat_event_type::no_longer_stranger:
        case chat_event_type::task_changed:
        case chat_event_type::communication_restricted:
            return false;
        default:
            return static_cast<int32_t>(type_) != 1;
        }
    }

    bool chat_event_data::is_member_event() const
    {
        switch (type_)
        {
        case chat_event_type::mchat_add_members:
        case chat_event_type::mchat_invite:
        case chat_event_type::mchat_leave:
        case chat_event_type::mchat_del_members:
        case chat_event_type::mchat_kicked:
        case chat_event_type::mchat_adm_granted:
        case chat_event_type::mchat_adm_revoked:
        case chat_event_type::mchat_allowed_to_write:
        case chat_event_type::mchat_disallowed_to_write:
        case chat_event_type::mchat_waiting_for_approve:
        case chat_event_type::mchat_joining_approved:
        case chat_event_type::mchat_joining_rejected:
        case chat_event_type::mchat_joining_canceled:
            return true;
        default:
            return false;
        }
    }
} // namespace core::archive
