#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive_index.h"
#include "dlg_state.h"
#include "gallery_storage.h"
#include "history_message.h"
#include "messages_data.h"
#include "reactions.h"
#include "scheduled_storage.h"
#include "storage.h"

namespace core::archive
{
    class mentions_storage;
    template <typename Record> class message_records_storage;
    class thread_update;
    class draft_storage;
    struct draft;

    // Unread counters of one chat as the chat list needs them.
    struct archive_unreads
    {
        bool attention = false;
        uint32_t unreads = 0;
        uint32_t unread_mentions = 0;
    };

    // The archive of one chat: the files in its folder and the objects that read and write them.
    // Used from the archive thread only, one operation at a time.
    class contact_archive
    {
    public:
        contact_archive(std::filesystem::path _path, std::string _contact);
        ~contact_archive();

        // The chat's folder under the archive root: "|" becomes "_", then the id is escaped into one
        // path component. Empty when the id cannot name a folder below the root.
        static std::filesystem::path chat_folder(const std::filesystem::path& _archive_root, const std::string& _contact);

        static const std::string& get_index_filename();
        static const std::string& get_db_filename();
        static const std::string& get_state_filename();
        static const std::string& get_mentions_filename();
        static const std::string& get_gallery_cache_filename();
        static const std::string& get_gallery_state_filename();
        static const std::string& get_reactions_index_filename();
        static const std::string& get_reactions_db_filename();
        static const std::string& get_threads_index_filename();
        static const std::string& get_threads_db_filename();
        static const std::string& get_draft_filename();
        static const std::string& get_scheduled_filename();
        static const std::string& get_cache_filename();

        // The first load; true only for the call that ran it.
        bool load();

        dlg_state get_dlg_state();
        void set_dlg_state(const dlg_state& _state, dlg_state_changes& _changes);
        bool clear_dlg_state();
        void update_attention_attribute(bool _value);
        archive_unreads get_unreads();

        // Stores a block of service messages (ascending ids); the messages are changed in place.
        void insert_history_block(const history_block& _messages, headers_list& _headers_out, dlg_state& _state_out,
                                  dlg_state_changes& _changes, storage::result_type& _result_out, int64_t _older_msg_id,
                                  bool _has_older_msg_id);
        void update_message_data(const history_message& _message);

        void get_history_block(int64_t _from, int64_t _count_early, int64_t _count_later, history_block& _out, int32_t _mode);
        bool get_messages(const headers_list& _headers, history_block& _out);
        // The same, listing the bodies that could not be used as (id, reason); (-1, -1) when the file cannot be opened.
        bool get_messages(const headers_list& _headers, history_block& _out, message_data_problems& _unreadable);
        bool get_messages_buddies(const std::vector<int64_t>& _ids, history_block& _out);
        bool get_messages_buddies(const std::vector<int64_t>& _ids, history_block& _out, message_data_problems& _unreadable);
        bool serialize_from(int64_t _from, int64_t _count_early, int64_t _count_later, headers_list& _out) const;

        std::vector<int64_t> get_messages_for_update() const;
        void filter_deleted_messages(std::vector<int64_t>& _ids);
        bool has_hole_in_range(int64_t _id, int32_t _count_older, int32_t _count_newer) const;
        archive_hole_error get_next_hole(int64_t _from, archive_hole& _hole, int64_t _depth) const;
        int64_t validate_hole_request(const hole_request& _request, int32_t _count) const;
        bool needs_optimize() const;
        void optimize();

        void delete_messages_up_to(int64_t _id);
        void invalidate_history();
        void invalidate_message_data(const std::vector<int64_t>& _ids);
        void invalidate_message_data(int64_t _id, int64_t _before, int64_t _after);
        void make_holes();
        void drop_history();
        void free_dialog();
        bool is_data_file_too_big() const;
        int64_t get_memory_usage() const;
        // The two halves of the estimate: the loaded message index and the gallery cache.
        int64_t get_index_memory_usage() const;
        int64_t get_gallery_memory_usage() const;
        std::optional<std::string> get_locale();
        std::string get_load_metrics() const;
        int64_t last_id() const;

        void add_mention(const history_message_sptr& _message);
        history_block get_mentions();

        void insert_reactions(const reactions_vector& _reactions);
        void get_reactions(const std::vector<int64_t>& _ids, reactions_vector& _found, std::vector<int64_t>& _missing);

        // Thread records, kept under the message each thread hangs off.
        void insert_thread_updates(const std::vector<thread_update>& _updates);
        void get_thread_updates(const std::vector<int64_t>& _ids, std::vector<thread_update>& _found, std::vector<int64_t>& _missing);

        draft get_draft();
        void set_draft(const draft& _draft);

        scheduled_state get_scheduled_state() const { return load_scheduled_state(scheduled_path_); }
        void set_scheduled_state(const scheduled_state& _state) { save_scheduled_state(scheduled_path_, _state); }

        // Passes a local search of one chat's raw data to the message data search.
        static void search_in_archive(const std::vector<search_window>& _windows, const std::vector<std::shared_ptr<int64_t>>& _cursors,
                                      const search_pattern& _pattern, const tools::binary_stream& _data, int64_t _id_bound,
                                      std::unordered_map<std::string, history_block>& _results);

        // The chat's gallery; the state operations load only the gallery, the others the whole chat first.
        gallery_state get_gallery_state();
        bool set_gallery_state(const gallery_state& _state, bool _force);
        bool get_gallery_holes(gallery_entry_id& _from, gallery_entry_id& _till);
        bool is_gallery_hole_requested() const;
        void clear_hole_request();
        bool merge_gallery_from_server(const gallery_storage& _answer, const gallery_entry_id& _from, const gallery_entry_id& _till,
                                       std::vector<gallery_item>& _changes);
        std::vector<gallery_item> get_gallery_entries(const gallery_entry_id& _from, const std::vector<std::string>& _types, int _count,
                                                      bool& _exhausted);
        std::vector<gallery_item> get_gallery_entries_by_msg(int64_t _msg_id, const std::vector<std::string>& _types, int& _index,
                                                             int& _total);
        bool make_gallery_hole(int64_t _from, int64_t _till);

        const std::filesystem::path& get_path() const { return path_; }

    private:
        // Reads the bodies of _headers; entries whose bodies cannot be used are marked for fetching again.
        bool read_and_mark(const headers_list& _headers, history_block& _out, message_data_problems& _problems);
        draft_storage& drafts();

        std::filesystem::path path_;
        std::string contact_;
        std::unique_ptr<archive_index> index_;
        std::unique_ptr<messages_data> data_;
        std::unique_ptr<archive_state> state_;
        std::unique_ptr<mentions_storage> mentions_;
        std::unique_ptr<gallery_storage> gallery_;
        std::unique_ptr<message_records_storage<reactions_data>> reactions_;
        std::unique_ptr<message_records_storage<thread_update>> threads_;
        std::unique_ptr<draft_storage> drafts_;
        bool drafts_loaded_ = false;
        std::filesystem::path scheduled_path_;
        bool loaded_ = false;
        int64_t index_load_ms_ = 0;
        int64_t mentions_load_ms_ = 0;
        int64_t gallery_load_ms_ = 0;
    };
} // namespace core::archive
