#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include <rapidjson/document.h>

namespace core::archive
{
    // A position in a chat's media gallery; both numbers 0 is the zero id (none).
    struct gallery_entry_id
    {
        int64_t msg_id = 0;
        int64_t seq = 0;

        gallery_entry_id() = default;
        gallery_entry_id(int64_t _msg_id, int64_t _seq) : msg_id(_msg_id), seq(_seq) {}

        bool empty() const { return msg_id == 0 && seq == 0; }
        bool operator==(const gallery_entry_id& _other) const { return msg_id == _other.msg_id && seq == _other.seq; }
        bool operator!=(const gallery_entry_id& _other) const { return !(*this == _other); }
    };

    // One medium of one message.
    struct gallery_item
    {
        gallery_entry_id id;
        // The following item while the cache knows the gallery to be continuous; zero when none.
        gallery_entry_id next_id;
        std::string url;
        std::string caption;
        std::string type;
        std::string sender;
        bool outgoing = false;
        int64_t time = 0;
    };

    struct gallery_state
    {
        // The oldest cached entry; (-1, -1) until something has been merged.
        gallery_entry_id first_entry_id = {-1, -1};
        // The newest entry; zero for an empty gallery.
        gallery_entry_id last_entry_id;
    };

    // The media gallery of one chat: its state and its items from oldest to newest.
    class gallery_storage
    {
    public:
        gallery_storage() = default;
        explicit gallery_storage(std::string _my_aimid) : my_aimid_(std::move(_my_aimid)) {}

        // Appends the items of the answer's "entries" array.
        void read_entries(const rapidjson::Value& _answer);

        bool contains(const gallery_entry_id& _id) const;
        // Removes the item and mends its neighbour's link; _marker is the caller's view of the newest entry.
        void remove(const gallery_entry_id& _marker, const gallery_entry_id& _id);

        const std::deque<gallery_item>& items() const { return items_; }
        const gallery_state& state() const { return state_; }
        void set_state(const gallery_state& _state) { state_ = _state; }

        // The list changed since the last save and must be written again.
        bool is_changed() const { return changed_; }
        void reset_changed() { changed_ = false; }

    private:
        void on_list_changed() { changed_ = true; }

        std::string my_aimid_;
        gallery_state state_;
        std::deque<gallery_item> items_;
        bool changed_ = false;
    };
} // namespace core::archive
