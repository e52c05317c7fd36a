#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "draft.h"
#include "history_message.h"
#include "storage.h"
#include "thread_parent_topic.h"

namespace core
{
    class icollection;
    namespace tools
    {
        class binary_stream;
    }
} // namespace core

namespace core::archive
{
    // A chat-list avatar: (aimid, friendly).
    using dlg_state_head = std::pair<std::string, std::string>;

    // The state of one chat as the service reports it and the archive keeps it.
    class dlg_state
    {
    public:
        dlg_state();
        dlg_state(const dlg_state& _other);
        dlg_state& operator=(const dlg_state& _other);
        ~dlg_state();

        int64_t get_last_msgid() const { return last_msg_id_; }
        // 0 and below mean no message and are kept as -1.
        void set_last_msgid(int64_t _id) { last_msg_id_ = _id > 0 ? _id : -1; }
        bool has_last_msgid() const { return last_msg_id_ != -1; }

        const history_message& get_last_message() const { return *last_message_; }
        void set_last_message(const history_message& _message) { *last_message_ = _message; }

        // A pinned message id of 0 or below means none.
        const history_message& get_pinned_message() const { return *pinned_message_; }
        void set_pinned_message(const history_message& _message) { *pinned_message_ = _message; }
        void clear_pinned_message() { *pinned_message_ = history_message(); }
        bool has_pinned_message() const { return pinned_message_->get_msgid() > 0; }

        // The user's own read position and the last mention the user has read; -1 when unknown.
        int64_t get_yours_last_read() const { return yours_last_read_; }
        void set_yours_last_read(int64_t _id) { yours_last_read_ = _id; }
        int64_t get_last_read_mention() const { return last_read_mention_; }
        void set_last_read_mention(int64_t _id) { last_read_mention_ = _id; }

        bool get_attention() const { return attention_; }
        void set_attention(bool _value) { attention_ = _value; }

        uint32_t get_unreads() const { return unreads_.value_or(0); }
        void set_unreads(uint32_t _value) { unreads_ = _value; }
        uint32_t get_unread_mention_count() const { return unread_mention_count_.value_or(0); }
        void set_unread_mention_count(uint32_t _value) { unread_mention_count_ = _value; }

        int64_t get_theirs_last_read() const { return theirs_last_read_; }
        void set_theirs_last_read(int64_t _id) { theirs_last_read_ = _id; }
        int64_t get_theirs_last_delivered() const { return theirs_last_delivered_; }
        void set_theirs_last_delivered(int64_t _id) { theirs_last_delivered_ = _id; }
        int64_t get_del_up_to() const { return del_up_to_; }
        void set_del_up_to(int64_t _id) { del_up_to_ = _id; }
        bool has_del_up_to() const { return del_up_to_ > 0; }

        const std::optional<std::string>& get_info_version() const { return info_version_; }
        void set_info_version(std::string _version) { info_version_ = std::move(_version); }
        const std::optional<std::string>& get_members_version() const { return members_version_; }
        void set_members_version(std::string _version) { members_version_ = std::move(_version); }

        const std::string& get_friendly() const { return friendly_; }
        void set_friendly(std::string _friendly) { friendly_ = std::move(_friendly); }

        bool get_visible() const { return visible_; }
        void set_visible(bool _value) { visible_ = _value; }
        bool get_official() const { return official_; }
        void set_official(bool _value) { official_ = _value; }
        bool get_suspicious() const { return suspicious_; }
        void set_suspicious(bool _value) { suspicious_ = _value; }
        bool get_stranger() const { return stranger_; }
        void set_stranger(bool _value) { stranger_ = _value; }
        bool get_no_recents_update() const { return no_recents_update_; }
        void set_no_recents_update(bool _value) { no_recents_update_ = _value; }

        const std::vector<dlg_state_head>& get_heads() const { return heads_; }
        void set_heads(std::vector<dlg_state_head> _heads) { heads_ = std::move(_heads); }

        // The session treats the chat as hidden while this id is at or above the last message id.
        int64_t get_hidden_msgid() const { return hidden_msgid_; }
        void set_hidden_msgid(int64_t _id) { hidden_msgid_ = _id; }
        // A state the client made itself (a message just sent), not one the service reported; a
        // state from the service clears it when merged.
        bool is_fake() const { return fake_; }
        void set_fake(bool _value) { fake_ = _value; }
        bool get_skip_read_marks() const { return skip_read_marks_; }
        void set_skip_read_marks(bool _value) { skip_read_marks_ = _value; }
        bool has_unread_mention_count() const { return unread_mention_count_.has_value(); }
        void reset_unreads() { unreads_.reset(); }
        void reset_unread_mention_count() { unread_mention_count_.reset(); }
        bool has_unreads() const { return unreads_.has_value(); }

        // The patch version of the history the archive holds (text, offline version).
        const std::string& get_history_patch_text() const { return history_patch_.first; }
        int32_t get_history_patch_offline() const { return history_patch_.second; }
        void set_history_patch(std::string _text, int32_t _offline_version = 0) { history_patch_ = {std::move(_text), _offline_version}; }
        void reset_history_patch() { history_patch_ = {}; }
        bool has_history_patch() const { return !history_patch_.first.empty(); }
        // The stored patch, or _default (offline version 0) when there is none.
        std::pair<std::string, int32_t> get_history_patch_or(const std::string& _default) const
        {
            return has_history_patch() ? history_patch_ : std::pair<std::string, int32_t>(_default, 0);
        }
        // What the service reported in its latest event; never stored.
        const std::string& get_patch_version() const { return patch_version_; }
        void set_patch_version(std::string _version) { patch_version_ = std::move(_version); }

        // No last message id and no last message.
        bool is_empty() const { return last_msg_id_ <= 0 && last_message_->get_msgid() <= 0; }

        const std::optional<draft>& get_draft() const { return draft_; }
        void set_draft(const draft& _draft) { draft_ = _draft; }
        const std::optional<thread_parent_topic>& get_parent_topic() const { return parent_topic_; }
        void set_parent_topic(std::optional<thread_parent_topic> _topic) { parent_topic_ = std::move(_topic); }

        // The archive form: one TLV pack appended to _out.
        void serialize(tools::binary_stream& _out) const;
        // False, with the record unchanged, when the pack is malformed or lacks a required record.
        bool unserialize(tools::binary_stream& _in);

        // The GUI form. _time_offset: local time minus the service's, in seconds; _reference_time: the
        // last fetch, in the service's seconds since 1970; a chat is shown only while that fetch is recent.
        void serialize(icollection* _coll, int64_t _time_offset, int64_t _reference_time, bool _serialize_message) const;

    private:
        std::optional<uint32_t> unreads_ = 0;
        std::optional<uint32_t> unread_mention_count_ = 0;
        std::optional<std::string> info_version_;
        std::optional<std::string> members_version_;
        int64_t last_read_mention_ = -1;
        int64_t last_msg_id_ = -1;
        int64_t yours_last_read_ = -1;
        int64_t del_up_to_ = -1;
        int64_t theirs_last_read_ = -1;
        int64_t theirs_last_delivered_ = -1;
        bool visible_ = true;
        bool official_ = false;
        bool suspicious_ = false;
        bool attention_ = false;
        bool stranger_ = false;
        bool no_recents_update_ = false;
        bool skip_read_marks_ = false;
        bool fake_ = false;
        int64_t hidden_msgid_ = -1;
        std::optional<draft> draft_;
        std::optional<thread_parent_topic> parent_topic_;
        std::pair<std::string, int32_t> history_patch_{std::string(), 0};
        std::string patch_version_;
        std::string friendly_;
        std::vector<dlg_state_head> heads_;
        // never null
        std::unique_ptr<history_message> last_message_;
        std::unique_ptr<history_message> pinned_message_;
    };

    // What storing a dialog state changed; filled by the comparison of stored and incoming states.
    struct dlg_state_changes
    {
        bool del_up_to_changed = false;
        bool history_patch_changed = false;
        bool initial_fill = false;
        bool last_message_changed = false;
    };

    // The dialog state file of one chat ("_ste6"): one record holding the state's archive form.
    class archive_state
    {
    public:
        archive_state(std::filesystem::path _file_name, std::string _contact);
        ~archive_state();

        // Loaded from the file on first use; a default state when the file cannot be used.
        const dlg_state& get_state();
        // Merges and, when the incoming state was taken, saves.
        void merge(const dlg_state& _incoming, dlg_state_changes& _changes);
        // False when the incoming state is older than the stored one and was ignored.
        bool merge_state(const dlg_state& _incoming, dlg_state_changes& _changes);
        bool save();

        // Direct changes of the owner; the caller saves.
        bool has_state() const { return state_ != nullptr; }
        dlg_state& mutable_state()
        {
            get_state();
            return *state_;
        }

    private:
        std::unique_ptr<dlg_state> state_;
        std::filesystem::path file_name_;
        std::string contact_;
    };
} // namespace core::archive
