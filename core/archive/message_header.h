#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace core
{
    namespace tools
    {
        class binary_stream;
    } // namespace tools
} // namespace core

namespace core::archive
{
    class history_message;

    // One entry of a chat's index: where a message stands in the history and where its body lies.
    class message_header
    {
    public:
        // The version this program writes; readers accept 0 to this one.
        static constexpr uint8_t current_version = 6;
        // Tag of the index record that carries one entry.
        static constexpr uint32_t record_type = 1;
        // Marks an entry whose body is gone and must be fetched again.
        static constexpr int64_t no_body_offset = std::numeric_limits<int64_t>::max();

        message_header() = default;
        explicit message_header(const history_message& _msg);

        // Folds a newer copy or a patch of the same message into this entry.
        void merge_with(const message_header& _rhs);

        // Appends one index record (type, length, entry bytes) in the current version.
        void serialize(tools::binary_stream& _data) const;
        // The entry bytes alone.
        std::string entry_bytes() const;
        // Reads the entry bytes of one record; false, with the header in an unspecified state, when
        // the version is unknown, the bytes are too few or the id is not positive.
        bool unserialize(std::string_view _entry);

        int64_t get_id() const { return id_; }
        void set_id(int64_t _id) { id_ = _id; }
        uint8_t get_version() const { return version_; }
        uint32_t get_flags() const { return flags_; }
        void set_flags(uint32_t _flags) { flags_ = _flags; }
        int64_t get_time() const { return time_; }
        void set_time(int64_t _time) { time_ = _time; }
        int64_t get_prev_id() const { return prev_id_; }
        void set_prev_id(int64_t _id) { prev_id_ = _id; }
        int64_t get_data_offset() const { return data_offset_; }
        uint32_t get_data_size() const { return data_size_; }
        void set_data_position(int64_t _offset, uint32_t _size)
        {
            data_offset_ = _offset;
            data_size_ = _size;
        }
        bool has_data() const { return data_offset_ != -1 && data_offset_ != no_body_offset; }

        const std::string& get_update_patch_version() const { return update_patch_version_; }
        int32_t get_offline_version() const { return offline_version_; }
        void set_update_patch_version(std::string _version, int32_t _offline_version)
        {
            update_patch_version_ = std::move(_version);
            offline_version_ = _offline_version;
        }

        bool has_shared_contact() const { return has_shared_contact_; }
        bool has_poll() const { return has_poll_; }
        bool has_task() const { return has_task_; }
        bool has_reactions() const { return has_reactions_; }
        bool has_thread() const { return has_thread_; }

        bool is_outgoing() const { return has_flag(0x4); }
        bool is_patch() const { return has_flag(0x10); }
        bool is_deleted() const { return has_flag(0x20); }
        bool is_modified() const { return has_flag(0x40); }
        bool is_updated() const { return has_flag(0x80); }
        bool is_cleared() const { return has_flag(0x100); }
        bool is_restored_patch() const { return has_flag(0x200); }

        // Headers of the modification patches merged into this entry, in arrival order.
        const std::vector<message_header>& get_modifications() const { return modifications_; }

    private:
        bool has_flag(uint32_t _bit) const { return (flags_ & _bit) != 0; }

        int64_t id_ = -1;
        uint8_t version_ = current_version;
        uint32_t flags_ = 0;
        int64_t time_ = 0;
        int64_t prev_id_ = -1;
        int64_t data_offset_ = -1;
        uint32_t data_size_ = 0;
        std::string update_patch_version_;
        int32_t offline_version_ = 0;
        bool has_shared_contact_ = false;
        bool has_poll_ = false;
        bool has_task_ = false;
        bool has_reactions_ = false;
        bool has_thread_ = false;
        std::vector<message_header> modifications_;
    };

    // Patch versions order by length first, then byte by byte as signed characters.
    bool patch_version_less(std::string_view _lhs, std::string_view _rhs);
} // namespace core::archive
