#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "gallery_entry_id.h"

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
    class storage;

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
        // Set only on changes handed to the GUI: "add" or the type of a patch.
        std::string action;

        // The archive pack; reading fails only when no pack can be read.
        void serialize(tools::binary_stream& _out) const;
        bool unserialize(tools::binary_stream& _in);
        // The GUI form.
        void serialize(icollection* _coll) const;
        // What the item takes in memory, for the memory report.
        uint64_t memory_usage() const { return 57 + url.size() + type.size() + sender.size() + action.size(); }
    };

    // One change of the gallery the service announced; "del" closes the gap it leaves.
    struct gallery_patch
    {
        int64_t msg_id = 0;
        std::string type;
    };

    struct gallery_state
    {
        // The service's version of the chat's gallery.
        std::string patch_version;
        int32_t images = 0;
        int32_t videos = 0;
        int32_t files = 0;
        int32_t links = 0;
        int32_t ptt = 0;
        int32_t audio = 0;
        // The cache is older than the service's patch version.
        bool outdated = false;

        // The GUI form, with the chat id when there is one.
        void serialize(icollection* _coll, const std::string& _aimid) const;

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
        // The persistent cache of a chat on its "_gc4" and "_gs4" files; nothing is opened yet.
        gallery_storage(std::filesystem::path _cache_file, std::filesystem::path _state_file);

        // The files stay with the original: a copy is a transient object.
        gallery_storage(const gallery_storage& _other);
        gallery_storage& operator=(const gallery_storage&) = delete;

        // Reads both files once.
        void load();
        bool load_state();
        bool load_cache();
        // Each replaces its file whole; false without files or when a write fails.
        bool save_state();
        bool save_cache();
        // Forgets everything in memory; the next load reads the files again.
        void clear();
        uint64_t get_memory_usage() const;

        gallery_state get_gallery_state() const { return state_; }
        // Takes the service's state; without _force a cache that knows its start keeps its patch version.
        bool set_gallery_state(const gallery_state& _state, bool _force);
        // A page for the GUI of up to |_count| items of _types: older than _from for a positive count, else newer.
        std::vector<gallery_item> get_gallery_entries(const gallery_entry_id& _from, const std::vector<std::string>& _types, int _count,
                                                      bool& _exhausted) const;
        // The items of one message, with the number of older qualifying items and the total.
        std::vector<gallery_item> get_gallery_entries_by_msg(int64_t _msg_id, const std::vector<std::string>& _types, int& _index,
                                                             int& _total) const;
        // Forgets the items between the till message and the from message so that they are fetched again.
        bool make_gallery_hole(int64_t _from, int64_t _till);
        bool is_loaded() const { return loaded_; }

        // Appends the items of the answer's "entries" array.
        void read_entries(const rapidjson::Value& _answer);
        // A gallery answer of the service: 0, or 1 without "galleryState".
        int32_t unserialize(const rapidjson::Value& _answer, bool _read_patches);

        // The next range to fetch (from the newer bound to the older, zero ids for open ends); false when none.
        bool get_gallery_holes(gallery_entry_id& _from, gallery_entry_id& _till);
        bool is_gallery_hole_requested() const { return gallery_hole_requested_; }
        void clear_hole_request() { gallery_hole_requested_ = false; }
        // Merges one answer fetched for (_from, _till), zero ids for an event; _changes gets the GUI's change list.
        bool merge_gallery_from_server(const gallery_storage& _answer, const gallery_entry_id& _from, const gallery_entry_id& _till,
                                       std::vector<gallery_item>& _changes);
        // False when the cached items drifted too far from the service's counters.
        bool check_consistency();
        // Removes the item and keeps the links and the state right.
        void erase_item(const gallery_entry_id& _id);
        // Moves the clock of the daily consistency check, for tests.
        void set_last_consistency_check(int64_t _ticks) { last_consistency_check_ = _ticks; }

        static constexpr size_t max_items = 20000;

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
        // Only the persistent cache has files.
        std::filesystem::path cache_file_;
        std::filesystem::path state_file_;
        bool loaded_ = false;
        bool top_hole_pending_ = false;
        bool gallery_hole_requested_ = false;
        std::vector<gallery_patch> patches_;
        gallery_entry_id older_entry_id_;
        bool include_start_ = false;
        int64_t del_up_to_ = -1;
        // 100-nanosecond ticks; a day back, so the first check can run at once.
        int64_t last_consistency_check_ = now_ticks() - day_ticks;

        static constexpr int64_t day_ticks = 864000000000;
        static int64_t now_ticks();
        gallery_state state_;
        std::deque<gallery_item> items_;
        bool changed_ = false;
    };
} // namespace core::archive
