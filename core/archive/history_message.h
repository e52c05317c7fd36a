#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "common.shared/message_processing/text_formatting.h"
#include "core/archive/chat_event_data.h"
#include "core/archive/file_sharing_data.h"
#include "core/archive/persons.h"
#include "core/archive/reactions.h"
#include "core/archive/poll.h"
#include "core/tasks/task.h"
#include "core/iserializable.h"
#include "core/tools/iserializable_tlv.h"

namespace core
{
    class coll_helper;
    class icollection;
    namespace tools
    {
        class binary_stream;
        class tlvpack;
    } // namespace tools
} // namespace core

namespace core::archive
{
    // Flag word of a message; the archive index keeps the same word.
    enum class message_flags : uint32_t
    {
        outgoing = 0x4,
        patch = 0x10,
        deleted = 0x20,
        modified = 0x40,
        updated = 0x80,
        cleared = 0x100,
        restored_patch = 0x200,
    };

    // Who sent a message in a group chat.
    struct chat_data
    {
        std::string sender;
        archive::person person;
        std::string name;

        // False (and nothing kept) unless "sender" is a string.
        bool unserialize(const rapidjson::Value& _node);
        // The archive records (nested under the message's chat tag).
        void serialize(tools::tlvpack& _pack) const;
        void unserialize(const tools::tlvpack& _pack);
        // The GUI form.
        void serialize(coll_helper& _coll) const;
    };

    // "ext:<set id>:sticker:<sticker id>"
    struct sticker_data
    {
        std::string id;

        // Set and sticker ids for the GUI; both 0 unless the reference splits into exactly four pieces.
        static std::pair<int32_t, int32_t> ids_of(std::string_view _reference);

        // The archive records (nested under the message's sticker tag).
        void serialize(tools::tlvpack& _pack) const;
        void unserialize(const tools::tlvpack& _pack);
        // The GUI form: "set_id" and "sticker_id".
        void serialize(coll_helper& _coll) const;
    };

    struct shared_contact
    {
        std::string name;
        std::string phone;
        std::string sn;
    };

    struct geo
    {
        std::string name;
        double lat = 0;
        double long_ = 0;

        // Always true; takes what the object holds.
        bool unserialize(const rapidjson::Value& _node);
    };

    // The call a message reports.
    struct voip_data : public core::iserializable, public tools::iserializable_tlv
    {
        int32_t type = 0; // 2 missed, 3 ended after a talk, 4 accepted, 5 ended without one
        std::string sid;
        std::string sender_aimid; // the chat the call belongs to
        std::string sender_friendly;
        int32_t duration_sec = -1;
        int32_t is_incoming = -1; // 1, 0, or -1 when not known
        bool is_video = false;
        std::vector<std::string> conf_members;

        // False for a call event this client does not know; the message then drops the record.
        bool unserialize(const rapidjson::Value& _node, std::string_view _owner_aimid);
        // Only the duration: -1 unless 0 to 23 hours.
        void unserialize(const rapidjson::Value& _node) override;
        // The chat's display name, or its id when the map does not know it.
        void apply_persons(const persons_map& _persons);

        // The archive records of the call (nested under the message's call tag).
        void serialize(tools::tlvpack& _pack) const override;
        // False when the type or the chat is missing or invalid; without a display name the chat id stands in.
        bool unserialize(const tools::tlvpack& _pack) override;
        // The GUI form.
        void serialize(coll_helper& _coll) const override;
        // The GUI never sends a call back; accepted as it is.
        bool unserialize(const coll_helper& _coll) override;
    };

    // A link preview under a message.
    struct url_snippet
    {
        std::string url;
        std::string content_type;
        std::string preview_url;
        int32_t preview_width = 0;
        int32_t preview_height = 0;
        std::string title;
        std::string description;
    };

    // One button of a bot's inline keyboard.
    struct inline_button
    {
        std::string text;
        std::string url;
        std::string callback_data;
        std::string style;

        // Reads one button object; members that are missing or not strings stay empty.
        void unserialize(const rapidjson::Value& _node);
        // Each field only when not empty.
        void serialize(coll_helper& _coll) const;
    };

    using inline_buttons = std::vector<std::vector<inline_button>>;

    // One row per element of the array, one button per element of a row; empty when _node is not an array.
    inline_buttons read_inline_buttons(const rapidjson::Value& _node);

    struct scheduled_meta
    {
        int64_t time = 0;
        int64_t id = -1;
        bool is_edited = false;
        bool is_failed = false;
    };

    // Names of service members this client cannot show; a message holding one is marked unsupported.
    using message_features = std::set<std::string>;

    // The two sets the remote configuration lists: top-level members ("messages_features") and
    // members or media types of parts ("message_part_features").
    struct message_feature_sets
    {
        message_features messages;
        message_features parts;
    };

    // Every string of a JSON array text; empty for anything else.
    message_features parse_message_features(std::string_view _json);
    // Both sets as the remote configuration holds them now.
    message_feature_sets load_message_feature_sets();
    // Both sets as loaded on the first use in the process; later configuration changes do not apply.
    const message_feature_sets& process_message_feature_sets();

    // The contact card the GUI sends; false, with _contact untouched, when it has no "phone".
    bool unserialize_shared_contact(const coll_helper& _coll, shared_contact& _contact);

    // One quoted or forwarded message.
    struct quote
    {
        std::string text;
        std::optional<core::data::format> format;
        std::string sender;
        std::string chat_id;
        std::string chat_stamp;
        std::string chat_name;
        std::string sender_friendly;
        std::string url;
        std::string description;
        std::optional<core::data::format> description_format;
        int32_t time = -1;
        int32_t set_id = -1;
        int32_t sticker_id = -1;
        int64_t msg_id = -1;
        bool is_forward = false;
        std::optional<archive::shared_contact> shared_contact;
        std::optional<archive::geo> geo;
        std::optional<archive::poll_data> poll;
        std::optional<core::tasks::task> task;

        // Reads one "quote" or "forward" part of the service's JSON; false when the part holds a member
        // listed in _features (the message then drops the quote and is marked unsupported).
        bool unserialize(const rapidjson::Value& _node, bool _is_forward, const message_features& _features = {});
        // Reads a quote of a message the user sends.
        void unserialize(const coll_helper& _coll);
        // "ext:<set>:sticker:<id>", empty when both ids are -1.
        std::string get_sticker() const;
    };

    // Whether the message has reactions on the service, and the reactions when they came along.
    // The archive keeps only the mark; the reactions themselves live in the chat's reactions store.
    struct message_reactions
    {
        bool exist = false;
        std::optional<reactions_data> data;
    };

    class history_message;
    using history_message_sptr = std::shared_ptr<history_message>;
    using history_block = std::vector<history_message_sptr>;

    // One message of a chat as the core keeps it.
    class history_message
    {
    public:
        history_message() = default;
        // Deep copies: the copy gets its own chat event.
        history_message(const history_message& _other);
        history_message& operator=(const history_message& _other);
        ~history_message();

        // Reads one message object of the service; _owner_aimid is the chat the message belongs to.
        // Always 0: whatever the JSON holds, the message keeps what could be read.
        int32_t unserialize(const rapidjson::Value& _node, std::string_view _owner_aimid);
        // The same with the given feature sets in place of the process-wide ones.
        int32_t unserialize(const rapidjson::Value& _node, std::string_view _owner_aimid, const message_feature_sets& _features);

        // The archive form: one TLV pack appended to the stream; a non-empty companion text is kept
        // beside the message (the call log keeps the call's contact there).
        void serialize(tools::binary_stream& _data) const;
        void serialize(tools::binary_stream& _data, std::string_view _companion) const;
        // Reads one pack (the stream's unread bytes); -1, with the record unchanged, when it cannot be read.
        int32_t unserialize(tools::binary_stream& _data);
        int32_t unserialize(tools::binary_stream& _data, std::string& _companion);

        // The GUI form; _time_offset is the local time minus the server's, in seconds.
        void serialize(icollection* _coll, int64_t _time_offset, bool _with_text = true) const;

        // Display names of the people the message's parts name.
        void apply_persons(const persons_map& _persons);
        // Only the call's display name (recent-call events).
        void apply_persons_to_voip(const persons_map& _persons);

        // Modifications made from the service's patch list.
        static history_message_sptr make_deleted_patch(int64_t _msgid, std::string _internal_id);
        static history_message_sptr make_updated_patch(int64_t _msgid, std::string _internal_id);
        static history_message_sptr make_modified_patch(int64_t _msgid, std::string _internal_id, std::shared_ptr<chat_event_data> _event);
        static history_message_sptr make_cleared_patch(int64_t _msgid, std::string _internal_id);
        static history_message_sptr make_updated(int64_t _msgid, std::string _internal_id);
        // A deletion not yet confirmed by the service: marks the message itself (nothing for null).
        static void to_deleted_patch(const history_message_sptr& _msg);
        static void to_deleted_event(const history_message_sptr& _msg);

        // Folds the bodies of stored edits into this message, in order.
        void apply_modifications(const std::vector<history_message_sptr>& _modifications);
        // Takes the body of a newer copy; ids, flags, time and the data position stay.
        void copy_body_from(const history_message& _other);

        // 5 sticker, 3 file, 6 chat event, 7 call, 2 text.
        int32_t get_content_kind() const;
        bool has_same_content(const history_message& _other) const;
        // The message stands for a deleted one.
        bool is_deleted_event() const { return chat_event_.ptr && chat_event_.ptr->is_type_deleted(); }

        int64_t get_msgid() const { return msgid_; }
        void set_msgid(int64_t _msgid) { msgid_ = _msgid; }
        int64_t get_prev_msgid() const { return prev_msgid_; }
        void set_prev_msgid(int64_t _msgid) { prev_msgid_ = _msgid; }

        uint32_t get_flags() const { return flags_; }
        // A call's own direction decides over the flag; an unknown direction counts as outgoing.
        bool is_outgoing() const { return voip_ ? voip_->is_incoming < 1 : has_flag(message_flags::outgoing); }
        bool is_patch() const { return has_flag(message_flags::patch); }
        bool is_deleted() const { return has_flag(message_flags::deleted); }
        bool is_modified() const { return has_flag(message_flags::modified); }
        bool is_updated() const { return has_flag(message_flags::updated); }
        bool is_cleared() const { return has_flag(message_flags::cleared); }
        bool is_restored_patch() const { return has_flag(message_flags::restored_patch); }
        void set_outgoing(bool _value) { set_flag(message_flags::outgoing, _value); }
        void set_patch(bool _value) { set_flag(message_flags::patch, _value); }
        void set_deleted(bool _value) { set_flag(message_flags::deleted, _value); }
        void set_modified(bool _value) { set_flag(message_flags::modified, _value); }
        void set_updated(bool _value) { set_flag(message_flags::updated, _value); }
        void set_cleared(bool _value) { set_flag(message_flags::cleared, _value); }
        void set_restored_patch(bool _value) { set_flag(message_flags::restored_patch, _value); }

        int64_t get_time() const { return time_; }
        void set_time(int64_t _time) { time_ = _time; }
        bool is_sent_from_scheduled() const { return is_sent_from_scheduled_; }

        const std::string& get_text() const { return text_; }
        void set_text(std::string _text) { text_ = std::move(_text); }
        // The sticker reference for a sticker, else the text.
        const std::string& get_displayed_text() const;
        const std::optional<core::data::format>& get_format() const { return format_; }
        const std::string& get_deeplink() const { return deeplink_; }

        // Where the message data file keeps the body; -1 before it was written.
        int64_t get_data_offset() const { return data_offset_; }
        uint32_t get_data_size() const { return data_size_; }
        void set_data_position(int64_t _offset, uint32_t _size)
        {
            data_offset_ = _offset;
            data_size_ = _size;
        }

        const std::string& get_internal_id() const { return internal_id_; }
        void set_internal_id(std::string _id) { internal_id_ = std::move(_id); }
        const std::string& get_sender_friendly() const { return sender_friendly_; }
        void set_sender_friendly(std::string _name) { sender_friendly_ = std::move(_name); }

        const std::string& get_update_patch_version() const { return update_patch_version_; }
        int32_t get_offline_version() const { return offline_version_; }
        void set_update_patch_version(std::string _version, int32_t _offline_version);

        const std::optional<sticker_data>& get_sticker() const { return sticker_; }
        // The reference moves into a new sticker part that replaces the old one.
        void set_sticker(std::string _reference) { sticker_ = sticker_data{std::move(_reference)}; }
        const std::optional<voip_data>& get_voip() const { return voip_; }
        const std::optional<chat_data>& get_chat_data() const { return chat_; }
        void set_chat_data(const chat_data& _chat) { chat_ = _chat; }

        const std::optional<file_sharing_data>& get_file_sharing_data() const { return file_sharing_; }
        void set_file_sharing_data(const file_sharing_data& _data) { file_sharing_ = _data; }
        // A file already on the service: only its URI.
        void init_file_sharing_from_link(const std::string& _uri);
        // A file still being sent; false, with the message unchanged, when no file exists at the path.
        bool init_file_sharing_from_local_path(const std::string& _local_path, std::optional<int64_t> _duration = std::nullopt,
                                               std::optional<int32_t> _base_content_type = std::nullopt);

        const std::shared_ptr<chat_event_data>& get_chat_event_data() const { return chat_event_.ptr; }
        void set_chat_event_data(std::shared_ptr<chat_event_data> _event) { chat_event_.ptr = std::move(_event); }

        void set_format(const core::data::format& _format) { format_ = _format; }
        void set_description_format(const core::data::format& _format) { description_format_ = _format; }

        const std::vector<quote>& get_quotes() const { return quotes_; }
        void set_quotes(std::vector<quote> _quotes) { quotes_ = std::move(_quotes); }
        const std::map<std::string, std::string>& get_mentions() const { return mentions_; }
        void set_mentions(std::map<std::string, std::string> _mentions) { mentions_ = std::move(_mentions); }

        const std::vector<url_snippet>& get_snippets() const { return snippets_; }
        void set_snippets(std::vector<url_snippet> _snippets) { snippets_ = std::move(_snippets); }

        const std::string& get_description() const { return description_; }
        void set_description(std::string _text) { description_ = std::move(_text); }
        const std::optional<core::data::format>& get_description_format() const { return description_format_; }
        const std::string& get_url() const { return url_; }
        void set_url(std::string _url) { url_ = std::move(_url); }
        const std::optional<shared_contact>& get_shared_contact() const { return shared_contact_; }
        const std::optional<geo>& get_geo() const { return geo_; }
        void set_shared_contact(shared_contact _contact) { shared_contact_ = std::move(_contact); }
        void set_geo(geo _geo) { geo_ = std::move(_geo); }

        const std::optional<poll_data>& get_poll() const { return poll_; }
        void set_poll(std::optional<poll_data> _poll) { poll_ = std::move(_poll); }
        bool has_poll() const { return poll_ && !poll_->id.empty(); }
        // A non-empty id replaces the poll with one that holds only this id.
        void set_poll_id(const std::string& _id);

        const std::optional<core::tasks::task>& get_task() const { return task_; }
        void set_task(std::optional<core::tasks::task> _task) { task_ = std::move(_task); }
        bool has_task() const { return task_ && !task_->id.empty(); }
        // A non-empty id replaces the id of the task, creating a task when there is none.
        void set_task_id(const std::string& _id);

        // The service's JSON of a message with parts this client cannot show, and its chat.
        const std::string& get_raw_json() const { return raw_json_; }
        const std::string& get_raw_json_sender() const { return raw_json_sender_; }
        bool is_unsupported() const { return unsupported_; }

        bool is_hide_edit() const { return hide_edit_; }

        const inline_buttons& get_buttons() const { return buttons_; }
        const std::string& get_buttons_json() const { return buttons_json_; }

        const std::optional<message_reactions>& get_reactions() const { return reactions_; }
        void set_reactions(message_reactions _reactions) { reactions_ = std::move(_reactions); }
        bool has_reactions() const { return reactions_ && reactions_->exist; }

        const std::string& get_thread_id() const { return thread_id_; }
        void set_thread_id(std::string _id) { thread_id_ = std::move(_id); }
        bool is_thread_message() const { return !thread_id_.empty(); }

        // Set for a message of (or sent from) the scheduled list.
        const std::optional<scheduled_meta>& get_scheduled_meta() const { return scheduled_meta_; }
        bool is_scheduled() const { return scheduled_meta_.has_value(); }
        int64_t get_scheduled_time() const { return scheduled_meta_ ? scheduled_meta_->time : 0; }
        void set_scheduled_time(int64_t _time) { ensure_scheduled_meta().time = _time; }
        void set_scheduled_id(int64_t _id) { ensure_scheduled_meta().id = _id; }
        void set_scheduled_edited(bool _value) { ensure_scheduled_meta().is_edited = _value; }
        void set_scheduled_failed(bool _value) { ensure_scheduled_meta().is_failed = _value; }
        void clear_scheduled() { scheduled_meta_.reset(); }

    private:
        // A shared event that a copy of the message clones instead of sharing.
        struct owned_event
        {
            std::shared_ptr<chat_event_data> ptr;
            owned_event() = default;
            owned_event(const owned_event& _other) : ptr(_other.ptr ? std::make_shared<chat_event_data>(*_other.ptr) : nullptr) {}
            owned_event& operator=(const owned_event& _other)
            {
                if (this != &_other)
                    ptr = _other.ptr ? std::make_shared<chat_event_data>(*_other.ptr) : nullptr;
                return *this;
            }
        };

        bool has_flag(message_flags _flag) const { return (flags_ & static_cast<uint32_t>(_flag)) != 0; }
        void set_flag(message_flags _flag, bool _value);
        scheduled_meta& ensure_scheduled_meta();
        void read_text_part(const rapidjson::Value& _part, const rapidjson::Value& _node, std::string_view _owner_aimid,
                            const message_feature_sets& _features);
        // Keeps the whole object so that a later client can read what this one cannot.
        void mark_unsupported(const rapidjson::Value& _node, std::string_view _owner_aimid);
        void clear_body_parts();
        void read_reactions(const rapidjson::Value& _node);

        std::optional<scheduled_meta> scheduled_meta_;
        int64_t msgid_ = -1;
        int64_t prev_msgid_ = -1;
        uint32_t flags_ = 0;
        int64_t time_ = 0;
        bool is_sent_from_scheduled_ = false;
        std::string text_;
        std::string deeplink_;
        std::optional<core::data::format> format_;
        int64_t data_offset_ = -1;
        uint32_t data_size_ = 0;
        std::string internal_id_;
        std::string sender_friendly_;
        std::string update_patch_version_;
        int32_t offline_version_ = 0;
        std::optional<sticker_data> sticker_;
        std::optional<voip_data> voip_;
        std::optional<chat_data> chat_;
        std::optional<file_sharing_data> file_sharing_;
        owned_event chat_event_;
        std::vector<quote> quotes_;
        std::map<std::string, std::string> mentions_;
        std::vector<url_snippet> snippets_;
        std::string description_;
        std::optional<core::data::format> description_format_;
        std::string url_;
        std::optional<shared_contact> shared_contact_;
        std::optional<geo> geo_;
        std::optional<poll_data> poll_;
        std::optional<core::tasks::task> task_;
        std::string raw_json_;
        std::string raw_json_sender_;
        bool unsupported_ = false;
        bool hide_edit_ = false;
        inline_buttons buttons_;
        std::string buttons_json_;
        std::optional<message_reactions> reactions_;
        std::string thread_id_;
    };
} // namespace core::archive
