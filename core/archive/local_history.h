#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "archive_index.h"
#include "delete_message.h"
#include "dlg_state.h"
#include "draft.h"
#include "gallery_entry_id.h"
#include "gallery_storage.h"
#include "history_message.h"
#include "not_sent_messages.h"
#include "pending_draft_contacts.h"
#include "reactions.h"
#include "scheduled_storage.h"
#include "storage.h"
#include "thread_update.h"

namespace core
{
    class async_executer;
    struct async_task_handlers;
} // namespace core

namespace core::tools
{
    class binary_stream;
}

namespace core::archive
{
    class contact_archive;

    // 1 when an operation loaded the chat's files from disk, 0 when they were in memory.
    using first_load = int32_t;

    // The unread counters of one chat, from its stored dialog state.
    struct unreads
    {
        bool attention = false;
        int32_t unread_count = 0;
        int32_t unreads_mentions = 0;
    };

    // One chat of a raw history read: its id, the next position in its data file (-1 read to the
    // end, -2 nothing could be read) and whether the start in the file is settled (0/1).
    using history_file_chat = std::tuple<std::string, std::shared_ptr<int64_t>, std::shared_ptr<int64_t>>;
    using history_file_chats = std::vector<history_file_chat>;
    // Where each chat's bytes start in the read buffer; an empty id ends the data.
    using history_file_layout = std::vector<std::pair<std::string, int64_t>>;
    using unreadable_ids = std::vector<std::pair<int64_t, int32_t>>;

    // The archive service of one account: the registry of chat archives, the pending stores and
    // the sent messages waiting for their delivery. The facade's thread runs every operation.
    class local_history : public std::enable_shared_from_this<local_history>
    {
    public:
        // Reads the three pending stores at once, on the calling thread.
        explicit local_history(std::filesystem::path _archive_path);
        virtual ~local_history();

        const std::filesystem::path& get_archive_path() const { return archive_path_; }

        // The chat's archive, registered on first use under the id as given; never empty.
        std::shared_ptr<contact_archive> get_contact_archive(const std::string& _contact);
        // The newest stored id of the chat, -1 when none; any thread.
        int64_t get_last_message_id(const std::string& _contact);
        // Held by every facade task while it runs, and by readers on other threads.
        std::mutex& get_mutex() { return mutex_; }

        // 1 when the chat's data file was too large and its history was cleared, else 0 after
        // releasing its memory. Pending messages and deletions always stay.
        int32_t free_dialog(const std::string& _contact);
        // Index and gallery estimates over every registered chat.
        std::pair<int64_t, int64_t> get_memory_usage() const;
        // Clears the chat's history, its pending messages and deletions.
        void drop_history(const std::string& _contact);

        enum class has_older_message_id : int32_t
        {
            no = 0,
            yes = 1,
        };

        // A window of the chat's messages; false when there is no archive.
        bool get_messages(const std::string& _contact, int64_t _from, int64_t _count_early, int64_t _count_later, history_block& _out,
                          bool& _first_load, unreadable_ids& _unreadable);
        // Copies the next part of the chat's data file into _data at _offset, within _budget; the
        // position moves on past what was copied. False when nothing could be copied.
        bool get_history_block(const std::string& _contact, tools::binary_stream& _data, int64_t& _position, int64_t& _budget,
                               int64_t& _offset, int64_t& _mark);

        // A default state for a chat never stored.
        dlg_state get_dlg_state(const std::string& _contact);
        // Merges _state into the stored one; a delivery it shows closes the waiting statistics,
        // measured up to _now, the moment of the update.
        void set_dlg_state(const std::string& _contact, const dlg_state& _state, std::chrono::steady_clock::time_point _now,
                           dlg_state& _stored, dlg_state_changes& _changes);
        int32_t clear_dlg_state(const std::string& _contact);

        // Pending messages and deletions; what comes back to the caller are copies.
        bool insert_not_sent_message(const std::string& _contact, const not_sent_message_sptr& _message);
        bool update_if_exist_not_sent_message(const std::string& _contact, const not_sent_message_sptr& _message);
        // Confirmed messages leave the store; the created-to-sent statistic is taken for them, and
        // the ones not yet delivered wait for the created-to-delivered one.
        void remove_messages_from_not_sent(const std::string& _contact, bool _force, const history_block& _messages,
                                           std::chrono::steady_clock::time_point _now);
        not_sent_message_sptr update_pending_messages_by_imstate(const std::string& _iid, int64_t _message_id,
                                                                 std::chrono::steady_clock::time_point _now);
        void failed_pending_message(const std::string& _iid);
        void refused_pending_message(const std::string& _iid);
        void update_message_post_time(const std::string& _iid, int64_t _time);
        not_sent_message_sptr get_not_sent_message_by_iid(const std::string& _iid) const;
        not_sent_message_sptr get_pending_message_by_aimid(const std::string& _contact) const;
        void get_not_sent_messages(const std::string& _contact, bool _is_scheduled, history_block& _out) const;
        bool has_not_sent_messages(const std::string& _contact, bool _is_scheduled) const;
        // Every pending message, all chats in id order, whose file is still to be uploaded.
        void get_pending_file_sharing(std::list<not_sent_message_sptr>& _out) const;
        std::vector<std::string> get_pending_contacts() const;
        int32_t insert_pending_delete_message(const std::string& _contact, const delete_message& _message);
        int32_t remove_pending_delete_message(const std::string& _contact, const delete_message& _message);
        bool get_pending_delete_messages(std::string& _contact, std::vector<delete_message>& _out) const;

        // Sent messages whose delivery the chat's state does not show yet.
        const std::vector<message_stat_time>& get_delivery_wait_list() const { return delivery_wait_list_; }

        // Holes of the index as it is in memory; nothing is loaded for them.
        std::shared_ptr<archive_hole> get_next_hole(const std::string& _contact, int64_t _from, int64_t _depth, archive_hole_error& _error);
        int64_t validate_hole_request(const std::string& _contact, const archive_hole& _hole, int32_t _count);
        bool has_hole_in_range(const std::string& _contact, int64_t _id, int32_t _count, int32_t _depth);
        void make_holes(const std::string& _contact);

        // Drafts: one file per chat, "_draft1" in the chat's folder.
        draft get_draft(const std::string& _contact);
        // Keeps the newer of the stored draft and _draft.
        void set_draft(const std::string& _contact, const draft& _draft);
        // Chats whose drafts the service does not have yet, each with the local time of its draft.
        void add_pending_draft_contact(const std::string& _contact, int64_t _local_timestamp);
        // The chat with the oldest draft left pending by an earlier run; empty when none.
        std::string get_next_pending_draft_contact();
        // A newer draft of the chat (a later local time) stays pending.
        void remove_pending_draft_contact(const std::string& _contact, int64_t _local_timestamp);

    private:
        void add_to_delivery_wait_list(const message_stat_time& _record);
        // Drops the records no longer tracked and those older than an hour.
        void prune_delivery_wait_list();
        // The chat's records stop waiting; the list is pruned when any matched.
        void stop_waiting_for(const std::string& _contact);

        std::mutex mutex_;
        std::unordered_map<std::string, std::shared_ptr<contact_archive>> archives_;
        std::filesystem::path archive_path_;
        std::unique_ptr<pending_operations> pending_operations_;
        std::unique_ptr<pending_draft_contacts> pending_drafts_;
        std::vector<message_stat_time> delivery_wait_list_;
    };

    // The delivery-time statistics of sent messages.
    namespace message_statistics
    {
        inline constexpr int32_t created_to_sent_event = 40000;
        inline constexpr int32_t created_to_delivered_event = 40001;

        // The "time" value: milliseconds rounded up to a multiple of 50, "1000+" above a second.
        std::string time_value(int64_t _ms);
        // Records the core event (and the metric) for one message; nothing for a negative duration.
        void send(int32_t _event, int64_t _ms);

        using sink_function = std::function<void(int32_t _event, std::vector<std::pair<std::string, std::string>> _props)>;
        // Tests: where the events go instead of the core; empty restores the core.
        void set_sink_for_testing(sink_function _sink);
    } // namespace message_statistics

    struct request_dlg_state_handler
    {
        std::function<void(const dlg_state&)> on_result = [](const dlg_state&) {};
    };

    struct set_dlg_state_handler
    {
        std::function<void(const dlg_state&, const dlg_state_changes&)> on_result = [](const dlg_state&, const dlg_state_changes&) {};
    };

    struct pending_messages_handler
    {
        std::function<void(const std::list<not_sent_message_sptr>&)> on_result = [](const std::list<not_sent_message_sptr>&) {};
    };

    struct not_sent_messages_handler
    {
        std::function<void(not_sent_message_sptr)> on_result = [](not_sent_message_sptr) {};
    };

    struct has_not_sent_handler
    {
        std::function<void(bool)> on_result = [](bool) {};
    };

    struct insert_pending_delete_message_handler
    {
        std::function<void(int64_t, std::string_view)> on_result;
    };

    struct pending_contacts_handler
    {
        std::function<void(const std::vector<std::string>&)> on_result;
    };

    struct request_buddies_handler
    {
        std::function<void(std::shared_ptr<history_block>, first_load, std::shared_ptr<std::vector<std::pair<int64_t, int32_t>>>)>
            on_result = [](std::shared_ptr<history_block>, first_load, std::shared_ptr<std::vector<std::pair<int64_t, int32_t>>>) {};
    };

    struct memory_usage
    {
        std::function<void(int64_t, int64_t)> on_result = [](int64_t, int64_t) {};
    };

    struct get_reactions_handler
    {
        std::function<void(std::shared_ptr<reactions_vector> _found, std::shared_ptr<std::vector<int64_t>> _missing)> on_result =
            [](std::shared_ptr<reactions_vector>, std::shared_ptr<std::vector<int64_t>>) {};
    };

    struct request_dlg_states_handler
    {
        std::function<void(const std::vector<dlg_state>&)> on_result = [](const std::vector<dlg_state>&) {};
    };

    struct get_unreads_handler
    {
        std::function<void(unreads)> on_result;
    };

    struct set_draft_handler
    {
        std::function<void()> on_result;
    };

    struct get_mentions_handler
    {
        std::function<void(std::shared_ptr<history_block>, first_load)> on_result = [](std::shared_ptr<history_block>, first_load) {};
    };

    struct get_thread_updates_handler
    {
        std::function<void(const std::vector<thread_update>& _found, const std::vector<int64_t>& _missing)> on_result;
    };

    struct get_scheduled_state_handler
    {
        std::function<void(scheduled_state)> on_result;
    };

    struct set_scheduled_state_handler
    {
        std::function<void()> on_result;
    };

    struct update_history_handler
    {
        std::function<void(std::shared_ptr<headers_list>, const dlg_state&, const dlg_state_changes&, storage::result_type)> on_result;
    };

    struct request_msg_ids_handler
    {
        std::function<void(std::shared_ptr<std::vector<int64_t>>)> on_result = [](std::shared_ptr<std::vector<int64_t>>) {};
    };

    struct filter_deleted_handler
    {
        std::function<void(const std::vector<int64_t>&, first_load)> on_result = [](const std::vector<int64_t>&, first_load) {};
    };

    struct get_locale_handler
    {
        std::function<void(std::optional<std::string>)> on_result;
    };

    struct request_history_file_handler
    {
        std::function<void(std::shared_ptr<history_file_layout>, std::shared_ptr<history_file_chats>,
                           std::shared_ptr<tools::binary_stream>)>
            on_result =
                [](std::shared_ptr<history_file_layout>, std::shared_ptr<history_file_chats>, std::shared_ptr<tools::binary_stream>) {};
    };

    struct request_next_hole_handler
    {
        std::function<void(std::shared_ptr<archive_hole>, archive_hole_error)> on_result = [](std::shared_ptr<archive_hole>,
                                                                                              archive_hole_error) {};
    };

    struct validate_hole_request_handler
    {
        std::function<void(int64_t)> on_result = [](int64_t) {};
    };

    struct has_hole_in_range_handler
    {
        std::function<void(bool)> on_result;
    };

    struct request_gallery_entries_page
    {
        std::function<void(const std::vector<gallery_item>&, bool)> on_result = [](const std::vector<gallery_item>&, bool) {};
    };

    struct request_gallery_entries
    {
        std::function<void(const std::vector<gallery_item>&, int, int)> on_result = [](const std::vector<gallery_item>&, int, int) {};
    };

    struct request_gallery_holes
    {
        std::function<void(bool, const gallery_entry_id&, const gallery_entry_id&)> on_result = [](bool, const gallery_entry_id&,
                                                                                                   const gallery_entry_id&) {};
    };

    struct request_gallery_state_handler
    {
        std::function<void(const gallery_state&)> on_result = [](const gallery_state&) {};
    };

    struct request_gallery_is_hole_requested
    {
        std::function<void(bool)> on_result = [](bool) {};
    };

    struct request_merge_gallery_from_server
    {
        std::function<void(const std::vector<gallery_item>&)> on_result = [](const std::vector<gallery_item>&) {};
    };

    struct get_draft_handler
    {
        std::function<void(draft)> on_result;
    };

    struct get_pending_draft_contact_handler
    {
        std::function<void(const std::string&)> on_result;
    };

    // The session's door to the archive: every operation runs as a "face::" task on the facade's
    // own thread and answers on the core thread, in posting order, through the handler it
    // returns. Call it on the core thread only.
    class face : public std::enable_shared_from_this<face>
    {
    public:
        explicit face(const std::filesystem::path& _archive_path);
        ~face();

        std::shared_ptr<request_dlg_state_handler> get_dlg_state(const std::string& _contact, bool _debug = false);
        // One state per id, in order.
        std::shared_ptr<request_dlg_states_handler> get_dlg_states(const std::vector<std::string>& _contacts);
        std::shared_ptr<set_dlg_state_handler> set_dlg_state(const std::string& _contact, const dlg_state& _state);
        std::shared_ptr<async_task_handlers> clear_dlg_state(const std::string& _contact);
        std::shared_ptr<get_unreads_handler> get_unreads(const std::string& _contact);
        std::shared_ptr<async_task_handlers> update_attention_attribute(const std::string& _contact, bool _attention);

        std::shared_ptr<get_mentions_handler> get_mentions(const std::string& _contact);
        // Only a message with a positive id not stored yet is added.
        std::shared_ptr<async_task_handlers> add_mention(const std::string& _contact, const history_message_sptr& _message);
        std::shared_ptr<get_thread_updates_handler> get_thread_updates(const std::string& _contact,
                                                                       const std::shared_ptr<std::vector<int64_t>>& _ids);
        std::shared_ptr<async_task_handlers> insert_thread_updates(const std::string& _contact,
                                                                   const std::shared_ptr<std::vector<thread_update>>& _updates);
        std::shared_ptr<get_scheduled_state_handler> get_scheduled_state(const std::string& _contact);
        std::shared_ptr<set_scheduled_state_handler> set_scheduled_state(const std::string& _contact, const scheduled_state& _state);

        // Stores a block of service messages; the vector is shared with the task, not copied.
        std::shared_ptr<update_history_handler> update_history(const std::string& _contact, const std::shared_ptr<history_block>& _messages,
                                                               int64_t _from, local_history::has_older_message_id _has_older);
        // A window around _from (-1: the newest); not delivered once the facade is gone.
        std::shared_ptr<request_buddies_handler> get_messages(const std::string& _contact, int64_t _from, int64_t _count_early,
                                                              int64_t _count_later);
        std::shared_ptr<request_buddies_handler> get_messages_buddies(const std::string& _contact,
                                                                      const std::shared_ptr<std::vector<int64_t>>& _ids);
        // Ids whose stored bodies must be fetched again.
        std::shared_ptr<request_msg_ids_handler> get_messages_for_update(const std::string& _contact);
        // Keeps the ids stored and neither patched, deleted nor modified.
        std::shared_ptr<filter_deleted_handler> filter_deleted_messages(const std::string& _contact, std::vector<int64_t> _ids);
        std::shared_ptr<get_locale_handler> get_locale(const std::string& _contact);
        // Fills up to 4 MiB of _data (already that large) with raw data of _chats, in order; the
        // chats it did not get to move to _rest. _is_cancelled runs on the facade's thread.
        // Not delivered once the facade is gone.
        std::shared_ptr<request_history_file_handler> get_history_block(const std::shared_ptr<history_file_chats>& _chats,
                                                                        const std::shared_ptr<history_file_chats>& _rest,
                                                                        const std::shared_ptr<tools::binary_stream>& _data,
                                                                        std::function<bool()> _is_cancelled);
        std::shared_ptr<async_task_handlers> delete_messages_up_to(const std::string& _contact, int64_t _id);
        std::shared_ptr<async_task_handlers> invalidate_history(const std::string& _contact);
        std::shared_ptr<async_task_handlers> invalidate_message_data(const std::string& _contact, std::vector<int64_t> _ids);
        std::shared_ptr<async_task_handlers> invalidate_message_data(const std::string& _contact, int64_t _id, int64_t _older,
                                                                     int64_t _newer);
        // Not delivered once the facade is gone.
        std::shared_ptr<async_task_handlers> update_message_data(const std::string& _contact, const history_message& _message);

        std::shared_ptr<request_next_hole_handler> get_next_hole(const std::string& _contact, int64_t _from, int64_t _depth);
        std::shared_ptr<validate_hole_request_handler> validate_hole_request(const std::string& _contact, const archive_hole& _hole,
                                                                             int32_t _count);
        std::shared_ptr<has_hole_in_range_handler> has_hole_in_range(const std::string& _contact, int64_t _id, int32_t _count,
                                                                     int32_t _depth);
        // Developer commands: they only run in "--develop" mode.
        std::shared_ptr<async_task_handlers> make_holes(const std::string& _contact);
        std::shared_ptr<async_task_handlers> make_gallery_hole(const std::string& _contact, int64_t _from, int64_t _till);

        std::shared_ptr<request_gallery_entries_page> get_gallery_entries(const std::string& _contact, const gallery_entry_id& _from,
                                                                          std::vector<std::string> _types, int _page_size);
        std::shared_ptr<request_gallery_entries> get_gallery_entries_by_msg(const std::string& _contact, std::vector<std::string> _types,
                                                                            int64_t _msg_id);
        std::shared_ptr<request_gallery_holes> get_gallery_holes(const std::string& _contact);
        std::shared_ptr<request_gallery_state_handler> get_gallery_state(const std::string& _contact);
        std::shared_ptr<async_task_handlers> set_gallery_state(const std::string& _contact, const gallery_state& _state, bool _store_patch);
        std::shared_ptr<request_gallery_is_hole_requested> is_gallery_hole_requested(const std::string& _contact);
        std::shared_ptr<async_task_handlers> clear_hole_request(const std::string& _contact);
        std::shared_ptr<request_merge_gallery_from_server> merge_gallery_from_server(const std::string& _contact,
                                                                                     const gallery_storage& _answer,
                                                                                     const gallery_entry_id& _from,
                                                                                     const gallery_entry_id& _till);

        // The executer's own handlers: 1 when the history was dropped as too large, 0 when freed.
        std::shared_ptr<async_task_handlers> free_dialog(const std::string& _contact);
        std::shared_ptr<memory_usage> get_memory_usage();
        // Not delivered once the facade is gone.
        std::shared_ptr<async_task_handlers> drop_history(const std::string& _contact);
        // Answers at once, on the calling thread.
        int64_t get_last_message_id(const std::string& _contact);

        std::shared_ptr<async_task_handlers> insert_not_sent_message(const std::string& _contact, const not_sent_message_sptr& _message);
        std::shared_ptr<async_task_handlers> update_if_exist_not_sent_message(const std::string& _contact,
                                                                              const not_sent_message_sptr& _message);
        std::shared_ptr<async_task_handlers> remove_messages_from_not_sent(const std::string& _contact, bool _force,
                                                                           const history_block& _messages);
        std::shared_ptr<async_task_handlers> remove_messages_from_not_sent(const std::string& _contact, bool _force,
                                                                           const history_message_sptr& _message);
        std::shared_ptr<async_task_handlers> remove_messages_from_not_sent2(const std::string& _contact, bool _force,
                                                                            const history_block& _messages,
                                                                            const history_block& _more_messages);
        std::shared_ptr<not_sent_messages_handler> update_pending_messages_by_imstate(const std::string& _iid, int64_t _message_id,
                                                                                      int64_t _second_id);
        // The request failed: the message may be sent again.
        std::shared_ptr<async_task_handlers> failed_pending_message(const std::string& _iid);
        // The service refused the message for good: it stays in the store, marked, and is not sent again.
        std::shared_ptr<async_task_handlers> refused_pending_message(const std::string& _iid);
        std::shared_ptr<async_task_handlers> update_message_post_time(const std::string& _iid, int64_t _time);
        std::shared_ptr<not_sent_messages_handler> get_not_sent_message_by_iid(const std::string& _iid);
        // The first message of the chat that is ready to be sent.
        std::shared_ptr<not_sent_messages_handler> get_pending_message_by_aimid(const std::string& _contact);
        std::shared_ptr<request_buddies_handler> get_not_sent_messages(const std::string& _contact, bool _is_scheduled,
                                                                       bool _debug = false);
        std::shared_ptr<has_not_sent_handler> has_not_sent_messages(const std::string& _contact, bool _is_scheduled);
        std::shared_ptr<pending_messages_handler> get_pending_file_sharing();
        std::shared_ptr<pending_contacts_handler> get_pending_contacts();
        std::shared_ptr<insert_pending_delete_message_handler> insert_pending_delete_message(const std::string& _contact,
                                                                                             const delete_message& _message);
        void remove_pending_delete_message(const std::string& _contact, const delete_message& _message);
        // _on_result(nothing pending, contact, records) on the core thread.
        void get_pending_delete_message(std::function<void(bool, const std::string&, const std::vector<delete_message>&)> _on_result);

        // The executer's own handlers.
        std::shared_ptr<async_task_handlers> insert_reactions(const std::string& _contact,
                                                              const std::shared_ptr<reactions_vector>& _reactions);
        std::shared_ptr<get_reactions_handler> get_reactions(const std::string& _contact,
                                                             const std::shared_ptr<std::vector<int64_t>>& _ids);
        std::shared_ptr<get_draft_handler> get_draft(const std::string& _contact);
        std::shared_ptr<set_draft_handler> set_draft(const std::string& _contact, const draft& _draft);
        std::shared_ptr<async_task_handlers> add_pending_draft_contact(const std::string& _contact, int64_t _local_timestamp);
        // Answers an empty id when no draft is pending.
        std::shared_ptr<get_pending_draft_contact_handler> get_next_pending_draft_contact();
        std::shared_ptr<async_task_handlers> remove_pending_draft_contact(const std::string& _contact, int64_t _local_timestamp);

        // Completes after every operation posted before it.
        std::shared_ptr<async_task_handlers> sync_with_history();

        // Blocks until every operation posted before it has run on the facade's thread; the
        // encryption switch rewrites the files only once nothing can still write the old mode.
        void wait_idle();

    private:
        // Posts _work under _name; the executer's handlers hear its result on the core thread.
        std::shared_ptr<async_task_handlers> post(std::function<int32_t(local_history&)> _work, const char* _name);
        // Runs _work; the handlers hear its result on the core thread.
        std::shared_ptr<async_task_handlers> run(std::function<int32_t(local_history&)> _work, const char* _name);
        // The same, but nothing is delivered once the facade is gone.
        std::shared_ptr<async_task_handlers> run_guarded(std::function<int32_t(local_history&)> _work, const char* _name);

        std::shared_ptr<local_history> history_;
        std::shared_ptr<async_executer> thread_;
    };
} // namespace core::archive
