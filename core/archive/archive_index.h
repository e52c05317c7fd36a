#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "history_message.h"
#include "message_header.h"
#include "storage.h"

namespace core::archive
{
    // A gap in the local history: between the real message `from` (newer side, -1 newer than
    // anything stored) and `to` (older side, -1 older than anything stored).
    struct archive_hole
    {
        int64_t from = -1;
        int64_t to = -1;
        int64_t depth = 0;
    };

    enum class archive_hole_error : int32_t
    {
        ok = 0,
        no_hole = 1,
        depth_reached = 2,
        not_found = 3,
    };

    // The session's request for a hole; the first two fields are what the index looks at.
    struct hole_request
    {
        int64_t from = -1;
        int64_t depth = -1;
    };

    using headers_list = std::list<message_header>;

    // Where the chats' outgoing counts go: (chat id, count, -1 when unknown). The core connects it and
    // passes the counts on to the protocol session on its own thread; the receiver is called on the
    // archive thread and must only queue its work. Without a receiver the counts are dropped.
    using outgoing_count_receiver = std::function<void(const std::string& _contact, int32_t _count)>;
    void set_outgoing_count_receiver(outgoing_count_receiver _receiver);

    // The message index of one chat, ordered by message id, kept in the chat's "_idx6" file.
    class archive_index
    {
    public:
        enum include_from_id : int32_t
        {
            exclude = 0,
            include = 1,
        };

        // Entries whose outgoing messages are at most this old count for the outgoing count.
        static constexpr int64_t outgoing_span_s = 1814400;
        static constexpr size_t max_entries = 30000;
        static constexpr size_t kept_entries = 25000;

        archive_index(std::filesystem::path _file_name, std::string _contact);
        ~archive_index();

        bool load_from_local();
        bool save_all();
        storage::result_type append(const headers_list& _headers);
        storage::result_type update(const history_block& _messages, headers_list& _headers_out);

        void merge_header(message_header& _header, int64_t _now);
        void merge_headers(headers_list& _headers);

        bool get_header(int64_t _id, message_header& _out) const;
        bool has_header(int64_t _id) const { return headers_.count(_id) != 0; }
        void erase_header(int64_t _id) { headers_.erase(_id); }
        int64_t first_id() const { return headers_.empty() ? -1 : headers_.begin()->first; }
        int64_t last_id() const { return headers_.empty() ? -1 : headers_.rbegin()->first; }
        size_t size() const { return headers_.size(); }

        bool serialize_from(int64_t _from, int64_t _count_early, int64_t _count_later, headers_list& _out, include_from_id _mode) const;
        archive_hole_error get_next_hole(int64_t _from, archive_hole& _hole, int64_t _depth) const;
        bool has_hole_in_range(int64_t _id, int32_t _count_older, int32_t _count_newer) const;
        int64_t validate_hole_request(const hole_request& _request, int32_t _count) const;

        void filter_deleted_messages(std::vector<int64_t>& _ids) const;
        std::vector<int64_t> get_messages_for_update() const;
        void invalidate_message_data(int64_t _id, bool _mark_updated);
        void invalidate_message_data(int64_t _id, int64_t _count_before, int64_t _count_after);
        void delete_up_to(int64_t _id);
        void clear();
        void make_end_hole();
        void make_holes();

        bool needs_optimize() const;
        void optimize();

        int64_t memory_usage() const;
        int32_t get_outgoing_count() const { return loaded_from_local_ ? outgoing_count_ : -1; }
        void notify_outgoing_count() const;
        int32_t last_error() const { return last_error_; }

    private:
        using map_type = std::map<int64_t, message_header>;

        // The nearest real entry before _pos, or end() when none.
        map_type::const_iterator nearest_real_below(map_type::const_iterator _pos) const;
        static bool is_real(const message_header& _header) { return !_header.is_patch() && !_header.is_deleted(); }
        bool counts_outgoing(const message_header& _header, int64_t _now) const;
        void old_format_check(int64_t _now);

        int32_t last_error_ = 0;
        map_type headers_;
        std::unique_ptr<storage> storage_;
        std::filesystem::path file_name_;
        int32_t outgoing_count_ = 0;
        bool loaded_from_local_ = false;
        std::string contact_;
        int32_t merged_count_ = 0;
    };
} // namespace core::archive
