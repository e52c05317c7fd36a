#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/archive/persons.h"
#include "core/tasks/task.h"

namespace core
{
    class coll_helper;
    namespace tools
    {
        class tlvpack;
    } // namespace tools
} // namespace core

namespace core::archive
{
    enum class chat_event_type : int32_t
    {
        invalid = 0,
        added_to_buddy_list = 2,
        mchat_add_members = 3,
        mchat_invite = 4,
        mchat_leave = 5,
        mchat_del_members = 6,
        mchat_kicked = 7,
        chat_name_modified = 8,
        buddy_reg = 9,
        buddy_found = 10,
        birthday = 11,
        avatar_modified = 12,
        generic = 13,
        chat_description_modified = 14,
        message_deleted = 15,
        chat_rules_modified = 16,
        chat_stamp_modified = 17,
        chat_join_moderation_modified = 18,
        chat_public_modified = 19,
        chat_trust_required_modified = 20,
        chat_threads_enabled_modified = 21,
        mchat_adm_granted = 22,
        mchat_adm_revoked = 23,
        mchat_allowed_to_write = 24,
        mchat_disallowed_to_write = 25,
        mchat_waiting_for_approve = 26,
        mchat_joining_approved = 27,
        mchat_joining_rejected = 28,
        mchat_joining_canceled = 29,
        warn_about_stranger = 30,
        no_longer_stranger = 31,
        status_reply = 32,
        custom_status_reply = 33,
        task_changed = 34,
        communication_restricted = 35,
    };

    // A change of a task as a chat event reports it: who made it and what changed.
    struct task_event_data
    {
        std::string editor;
        core::tasks::task_change change;
    };

    // A service event that a message stands for (members added, chat renamed, message deleted ...).
    // Which fields mean something depends on the type; the others are neither stored nor sent.
    class chat_event_data
    {
    public:
        explicit chat_event_data(chat_event_type _type) : type_(_type) {}
        // Reads the event's archive records.
        explicit chat_event_data(const tools::tlvpack& _pack);

        // Appends the event's archive records to _pack.
        void serialize(tools::tlvpack& _pack) const;
        // The GUI form, set on _coll.
        void serialize(coll_helper& _coll) const;

        // Fills the display names of the people the event names; an id the map does not know
        // stands for itself. Applied once, to an event freshly read from the service.
        void apply_persons(const persons_map& _persons);
        // The people the event names with their display names.
        persons_map get_persons() const;

        chat_event_type get_type() const { return type_; }
        bool is_sender_event() const;
        bool is_member_event() const;
        bool is_type_deleted() const { return type_ == chat_event_type::message_deleted; }

        bool is_captcha_present() const { return is_captcha_present_; }
        void set_captcha_present(bool _value) { is_captcha_present_ = _value; }
        bool is_channel() const { return is_channel_; }
        void set_channel(bool _value) { is_channel_ = _value; }

        const std::string& get_sender() const { return sender_; }
        void set_sender(std::string _sender) { sender_ = std::move(_sender); }
        const std::string& get_sender_friendly() const { return sender_friendly_; }

        const std::vector<std::string>& get_members() const { return members_; }
        void set_members(std::vector<std::string> _members) { members_ = std::move(_members); }
        const std::vector<std::string>& get_members_friendly() const { return members_friendly_; }

        const std::string& get_requested_by() const { return requested_by_; }
        void set_requested_by(std::string _id) { requested_by_ = std::move(_id); }
        const std::string& get_requested_by_friendly() const { return requested_by_friendly_; }

        const std::string& get_new_name() const { return new_name_; }
        void set_new_name(std::string _value) { new_name_ = std::move(_value); }
        const std::string& get_new_description() const { return new_description_; }
        void set_new_description(std::string _value) { new_description_ = std::move(_value); }
        const std::string& get_new_rules() const { return new_rules_; }
        void set_new_rules(std::string _value) { new_rules_ = std::move(_value); }
        const std::string& get_new_stamp() const { return new_stamp_; }
        void set_new_stamp(std::string _value) { new_stamp_ = std::move(_value); }
        bool get_new_join_moderation() const { return new_join_moderation_; }
        void set_new_join_moderation(bool _value) { new_join_moderation_ = _value; }
        bool get_new_public() const { return new_public_; }
        void set_new_public(bool _value) { new_public_ = _value; }
        bool get_new_trust_required() const { return new_trust_required_; }
        void set_new_trust_required(bool _value) { new_trust_required_ = _value; }
        bool get_new_threads_enabled() const { return new_threads_enabled_; }
        void set_new_threads_enabled(bool _value) { new_threads_enabled_ = _value; }

        const std::string& get_sender_status() const { return sender_status_; }
        void set_sender_status(std::string _value) { sender_status_ = std::move(_value); }
        const std::string& get_sender_status_description() const { return sender_status_description_; }
        void set_sender_status_description(std::string _value) { sender_status_description_ = std::move(_value); }
        const std::string& get_owner_status() const { return owner_status_; }
        void set_owner_status(std::string _value) { owner_status_ = std::move(_value); }
        const std::string& get_owner_status_description() const { return owner_status_description_; }
        void set_owner_status_description(std::string _value) { owner_status_description_ = std::move(_value); }

        const task_event_data& get_task_event() const { return task_event_; }
        void set_task_event(task_event_data _event) { task_event_ = std::move(_event); }

        const std::string& get_generic_text() const { return generic_text_; }
        void set_generic_text(std::string _text) { generic_text_ = std::move(_text); }

    private:
        chat_event_type type_;
        bool is_captcha_present_ = false;
        bool is_channel_ = false;
        std::string sender_;
        std::string sender_friendly_;
        std::vector<std::string> members_;
        std::vector<std::string> members_friendly_;
        std::string requested_by_;
        std::string requested_by_friendly_;
        std::string new_name_;
        std::string new_description_;
        std::string new_rules_;
        std::string new_stamp_;
        bool new_join_moderation_ = false;
        bool new_public_ = false;
        bool new_trust_required_ = false;
        bool new_threads_enabled_ = false;
        std::string sender_status_;
        std::string sender_status_description_;
        std::string owner_status_;
        std::string owner_status_description_;
        task_event_data task_event_;
        std::string generic_text_;
    };
} // namespace core::archive
