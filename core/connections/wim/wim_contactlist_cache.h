#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <rapidjson/document.h>

#include "core/archive/persons.h"
#include "core/connections/wim/cl_presence.h"

namespace core
{
    class coll_helper;
}

namespace core::search
{
    struct search_patterns;
}

namespace core::wim
{
    struct cl_buddy
    {
        std::string aimid;
        // Never empty.
        std::shared_ptr<cl_presence> presence = std::make_shared<cl_presence>();
    };

    struct cl_group
    {
        int32_t id = 0;
        std::string name;
        std::vector<std::shared_ptr<cl_buddy>> buddies;
        // Only in a diff: the group itself comes or goes.
        bool added = false;
        bool removed = false;
    };

    // One hit of the local contact search.
    struct search_result
    {
        std::string aimid;
        std::set<std::string> highlights;
    };

    // The session's copy of the user's contact list: groups with their buddies, the ignore list and
    // an index of the buddies by id. Core thread only.
    class contactlist
    {
    public:
        // What must be written: everything, presence data only, or nothing.
        enum class changed_status : int32_t
        {
            full = 0,
            presence = 1,
            none = 2,
        };

        using buddies_map = std::map<std::string, std::shared_ptr<cl_buddy>, std::less<>>;

        contactlist();

        // Setting presence while a full write is due is ignored.
        changed_status get_changed_status() const { return changed_status_; }
        void set_changed_status(changed_status _status);

        bool is_search_cache_dirty() const { return search_cache_dirty_; }
        bool is_avatar_changed() const { return avatar_changed_; }
        void set_avatar_changed(bool _changed) { avatar_changed_ = _changed; }

        // Cache file form.
        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
        // Fills the list from the cache file or a "buddylist" event; adds to what is there and
        // skips what it does not recognise. Always 0.
        int32_t unserialize(const rapidjson::Value& _node);
        // Fills the list from the array a "diff" event carries for one change type. Always 0.
        int32_t unserialize_from_diff(const rapidjson::Value& _node);

        // GUI forms.
        void serialize(coll_helper& _coll, std::string_view _type) const;
        void serialize_contact(std::string_view _aimid, coll_helper& _coll) const;
        void serialize_ignorelist(coll_helper& _coll) const;

        // Takes the groups and buddies of a freshly received full list; returns the ids whose avatars
        // must be reloaded. Outgoing counts of surviving ids are kept.
        std::vector<std::string> update_cl(const contactlist& _other);
        // Applies one change type ("created", "updated", "deleted") of a diff; ids that left the list
        // are appended to _removed.
        void merge_from_diff(std::string_view _type, const std::shared_ptr<contactlist>& _diff, std::vector<std::string>& _removed);
        void update_presence(std::string_view _aimid, const std::shared_ptr<cl_presence>& _presence);

        void add_to_ignorelist(std::string_view _aimid);
        void remove_from_ignorelist(std::string_view _aimid);
        void set_ignorelist(const std::unordered_set<std::string>& _ignorelist);
        std::vector<std::string> get_ignore_list() const;
        bool is_ignored(std::string_view _aimid) const { return ignorelist_.count(std::string(_aimid)) != 0; }

        std::shared_ptr<cl_presence> get_presence(std::string_view _aimid) const;
        bool exist(std::string_view _aimid) const { return buddies_.find(_aimid) != buddies_.end(); }
        bool is_empty() const { return buddies_.empty(); }
        std::vector<std::string> get_aimids() const;
        std::string get_contact_friendly_name(std::string_view _aimid) const;
        std::shared_ptr<cl_group> get_first_group() const;
        // -1 means unknown and changes nothing.
        void set_outgoing_count(std::string_view _aimid, int32_t _count);

        // Contacts met in dialogs but not in the list; only the search looks at them.
        void update_dialog_contact(std::string_view _aimid, std::string_view _friendly, std::string_view _nick, bool _add);

        const std::vector<std::shared_ptr<cl_group>>& get_groups() const { return groups_; }
        const buddies_map& get_buddies() const { return buddies_; }
        const archive::persons_map& get_persons() const { return persons_; }

        // Local contact search; the caller has counted the search as pending.
        std::vector<search_result> search(const search::search_patterns& _patterns);
        int32_t get_search_priority(const search_result& _result) const;
        // The time a contact was pinned at (-1 when the pin carries none), or nothing when it is not pinned.
        using pinned_time_lookup = std::function<std::optional<int64_t>(std::string_view _aimid)>;
        // "results" of "contacts/search/local/result": per hit "contact", "is_chat", "priority",
        // "pinned_time" (pinned contacts only) and "highlights" (ascending, only when there are some).
        void serialize_search_results(const std::vector<search_result>& _results, coll_helper& _coll,
                                      const pinned_time_lookup& _pinned_time) const;

    private:
        // Shared by both readers: one group element with its buddies.
        std::shared_ptr<cl_group> read_group(const rapidjson::Value& _group, bool _diff);
        void write_person(const cl_buddy& _buddy);
        void mark_presence_changed();

        void serialize_buddies(coll_helper& _coll,
                               const std::vector<std::pair<const cl_group*, std::vector<const cl_buddy*>>>& _groups) const;

        // Search passes.
        void rebuild_search_base();
        // Counts the buddy as met by the pass and, when the highlights fit the pattern, as a result.
        void add_hit(const std::shared_ptr<cl_buddy>& _buddy, std::set<std::string> _highlights, int32_t _priority);
        void search_by_pattern(const std::string& _pattern, bool _first_run);
        void search_by_symbols(const std::vector<std::vector<std::string>>& _symbols, size_t _fixed_count);

        changed_status changed_status_ = changed_status::none;
        bool search_cache_dirty_ = false;
        bool avatar_changed_ = false;
        std::vector<std::shared_ptr<cl_group>> groups_;
        std::unordered_set<std::string> ignorelist_;
        archive::persons_map persons_;
        buddies_map buddies_;
        buddies_map dialog_contacts_;

        // State of the local search.
        std::map<std::string, int32_t, std::less<>> search_priorities_;
        buddies_map last_hits_;
        buddies_map search_base_;
        std::string last_pattern_;
        std::vector<search_result> search_results_;
        // What the running pass met, and the word count of its pattern.
        buddies_map pass_hits_;
        size_t search_word_count_ = 0;
    };
} // namespace core::wim
