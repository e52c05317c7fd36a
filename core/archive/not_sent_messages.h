#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "delete_message.h"
#include "history_message.h"

namespace core::tools
{
    class tlvpack;
} // namespace core::tools

namespace core::archive
{
    // The smart-reply suggestion a message was chosen from.
    struct smartreply_marker
    {
        int64_t msgid = -1;
        int32_t type = 0;
    };

    // A message the user sent that the service has not acknowledged yet. The store keeps its own
    // copy; what it hands out are copies too, so no object is shared between threads.
    class not_sent_message
    {
    public:
        not_sent_message();
        // A message the user sends now. An empty internal id gets a fresh one; kind 5 means the
        // text names a sticker ("ext:<set>:sticker:<id>").
        not_sent_message(const std::optional<scheduled_meta>& _scheduled, const std::string& _contact, const std::string& _text,
                         const core::data::format& _format, int32_t _kind, int64_t _time, const std::string& _internal_id);
        // A message carrying only its request id and, when given, a local file still to upload.
        not_sent_message(std::string _contact, std::string _internal_id, const std::filesystem::path& _file_local_path = {});
        // Deep copy: the copy has its own message.
        not_sent_message(const not_sent_message& _other);
        not_sent_message& operator=(const not_sent_message& _other) = delete;
        virtual ~not_sent_message();

        // A file to upload; empty when no file exists at _local_path.
        static std::shared_ptr<not_sent_message>
        make_outgoing_file_sharing(const std::optional<scheduled_meta>& _scheduled, const std::string& _contact, int64_t _time,
                                   const std::string& _local_path, std::optional<int64_t> _duration, const std::string& _description,
                                   const core::data::format& _description_format, const std::vector<quote>& _quotes,
                                   const std::map<std::string, std::string>& _mentions);
        // Reads one stored record (the inner pack of "pending.db"); empty when it cannot be used.
        static std::shared_ptr<not_sent_message> make_from_record(const tools::tlvpack& _record);
        // The inner pack of "pending.db".
        void serialize(tools::tlvpack& _record) const;
        // The GUI form; _time_offset is added to a positive message time.
        void serialize(icollection* _coll, int64_t _time_offset) const;

        const std::string& get_aimid() const { return aimid_; }
        const std::string& get_contact() const { return aimid_; }
        const history_message_sptr& get_message() const { return message_; }
        // The request id: the override when set, else the message's internal id.
        const std::string& get_internal_id() const;

        int64_t get_post_time() const { return post_time_; }
        void set_post_time(int64_t _time) { post_time_ = _time; }
        std::chrono::steady_clock::time_point get_create_time() const { return create_time_; }
        const std::optional<int64_t>& get_draft_delete_time() const { return draft_delete_time_; }
        void set_draft_delete_time(std::optional<int64_t> _time) { draft_delete_time_ = _time; }
        const std::optional<smartreply_marker>& get_smartreply() const { return smartreply_; }
        void set_smartreply(std::optional<smartreply_marker> _marker) { smartreply_ = _marker; }

        bool is_duplicated() const { return duplicated_; }
        void set_duplicated(bool _value) { duplicated_ = _value; }
        void clear_duplicated() { duplicated_ = false; }
        bool is_updated() const { return updated_; }
        void set_updated(bool _value) { updated_ = _value; }
        bool is_deleted() const { return deleted_; }
        void set_deleted(bool _value) { deleted_ = _value; }
        int32_t get_delete_operation() const { return delete_operation_; }
        // Also marks the message: 3 as deleted for me, 4 as a deleted-message line.
        void set_delete_operation(int32_t _operation);
        bool is_track_stat_time() const { return track_stat_time_; }
        void set_track_stat_time(bool _value) { track_stat_time_ = _value; }
        // Refused by the service for good: kept for the user to see, never sent again.
        bool is_failed() const { return failed_; }
        void set_failed(bool _value) { failed_ = _value; }
        const std::string& get_internal_id_override() const { return internal_id_override_; }
        void set_internal_id_override(std::string _id) { internal_id_override_ = std::move(_id); }

        std::string get_description() const { return message_->get_description(); }
        std::string get_url() const { return message_->get_url(); }
        void set_description(std::string _text) { message_->set_description(std::move(_text)); }
        void set_description_format(const core::data::format& _format) { message_->set_description_format(_format); }
        void set_url(std::string _url) { message_->set_url(std::move(_url)); }
        int64_t get_id() const { return message_->get_msgid(); }
        void set_id(int64_t _id) { message_->set_msgid(_id); }

        // Empty when the message carries no file.
        std::string get_file_local_path() const;
        std::filesystem::path get_file_sharing_local_path() const { return std::filesystem::u8path(get_file_local_path()); }
        std::optional<int64_t> get_file_duration() const;
        std::optional<int32_t> get_file_base_content_type() const;
        bool is_file_sharing() const { return message_->get_file_sharing_data().has_value(); }
        // Not waiting for anything: not held back as a duplicate, not refused, and no local file left to upload.
        bool is_ready_to_send() const;

    private:
        std::string aimid_;
        history_message_sptr message_;
        bool duplicated_ = false;
        int64_t post_time_ = 0;
        bool track_stat_time_ = false;
        std::chrono::steady_clock::time_point create_time_;
        bool updated_ = false;
        std::string internal_id_override_;
        bool deleted_ = false;
        int32_t delete_operation_ = delete_message::operation_for_all;
        std::optional<smartreply_marker> smartreply_;
        std::optional<int64_t> draft_delete_time_;
        bool failed_ = false;
    };

    using not_sent_message_sptr = std::shared_ptr<not_sent_message>;

    // One confirmation of a pending message, for the delivery-time statistic.
    struct message_stat_time
    {
        std::chrono::steady_clock::time_point create_time;
        bool track_stat_time = false;
        std::string contact;
        int64_t message_id = -1;
    };

    // The account's outgoing work the service has not confirmed yet: messages per chat in sending
    // order ("pending.db") and deletions still to send ("pending.delete.db"). Every change rewrites
    // its file whole. Used by the archive thread only.
    class pending_operations
    {
    public:
        pending_operations(std::filesystem::path _messages_path, std::filesystem::path _deletes_path);
        ~pending_operations();

        // Replaces the chat's entry of the same internal id, else appends. False, with nothing
        // changed, for a message too large to be stored.
        bool insert_message(const std::string& _contact, const not_sent_message_sptr& _message);
        // Replaces the chat's entry of the same internal id; an edit keeps the upload state of the
        // message it replaces. False when there is none (or the message is too large).
        bool update_if_exist(const std::string& _contact, const not_sent_message_sptr& _message);
        // Drops the first entry of each chat that carries the request id.
        void remove(const std::string& _iid);
        // Confirmed messages: their entries leave the store (an unconfirmed edit stays unless
        // _force), a deletion made before the confirmation is queued with the service id.
        std::vector<message_stat_time> remove(const std::string& _contact, bool _force, const history_block& _confirmed);
        void drop(const std::string& _contact);

        not_sent_message_sptr get_first_ready_to_send_by_aimid(const std::string& _contact) const;
        not_sent_message_sptr get_message_by_iid(const std::string& _iid) const;
        // Copies of the chat's messages, leaving out files that vanished before their upload.
        void get_messages(const std::string& _contact, bool _is_scheduled, history_block& _out) const;
        bool has_not_sent_messages(const std::string& _contact, bool _is_scheduled) const;
        // Messages whose file still has to be uploaded.
        void get_pending_file_sharing(std::list<not_sent_message_sptr>& _out) const;
        std::vector<std::string> get_pending_contacts() const;
        // The service reported the id of a request; empty when nothing changed.
        not_sent_message_sptr update_message_by_imstate(const std::string& _iid, int64_t _message_id);
        void update_message_post_time(const std::string& _iid, int64_t _time);
        void clear_duplicated(const std::string& _iid);
        // The service refused the message: it stays, marked, and is no longer handed out for sending.
        void mark_failed(const std::string& _iid);

        int32_t insert_pending_delete_message(const std::string& _contact, const delete_message& _message);
        // 0 when a record was removed, -1 otherwise.
        int32_t remove_pending_delete_message(const std::string& _contact, const delete_message& _message);
        // The first chat with deletions queued, and its records; false when none.
        bool get_pending_delete_messages(std::string& _contact, std::vector<delete_message>& _out) const;

    private:
        void load_messages();
        void load_deletes();
        void save_messages();
        void save_deletes();
        not_sent_message_sptr find_by_iid(const std::string& _iid) const;

        std::map<std::string, std::list<not_sent_message_sptr>> not_sent_;
        std::map<std::string, std::list<delete_message>> deletes_;
        std::filesystem::path messages_path_;
        std::filesystem::path deletes_path_;
        bool loaded_ = false;
    };
} // namespace core::archive
