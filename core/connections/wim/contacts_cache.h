#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "core/archive/persons.h"
#include "core/connections/wim/packets/mention_suggest.h"

namespace core::search
{
    struct search_patterns;
}

namespace core::wim
{
    // One contact of a cached list.
    struct cached_contact
    {
        std::string aimid;
        std::optional<archive::person> person;
        // the owner's time stamp for the entry
        std::optional<int64_t> time;

        // {"aimId", "time"?, "friendly"?, "official"?}
        void to_json(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
        // 0, or -1 for a value that is not an object with a string "aimId".
        int32_t from_json(const rapidjson::Value& _node);
    };

    using cached_contacts = std::vector<cached_contact>;

    // A named list of contacts kept on disk (favourites, blocked inviters, one role of a chat's members).
    class contacts_cache
    {
    public:
        contacts_cache() = default;
        explicit contacts_cache(std::string _name) : name_(std::move(_name)) {}

        const std::string& get_name() const { return name_; }
        const cached_contacts& get_contacts() const { return contacts_; }

        bool is_changed() const { return changed_; }
        void set_changed(bool _changed) { changed_ = _changed; }

        bool contains(std::string_view _aimid) const;
        std::optional<int64_t> get_time(std::string_view _aimid) const;
        void remove(std::string_view _aimid);
        void set_contacts(cached_contacts _contacts);
        void update(cached_contact _contact);
        void clear();

        // One person per contact with display data.
        archive::persons_map get_persons() const;

        // Adds the member named by the list's name holding the contacts; nothing for an unnamed list.
        void to_json(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
        // Reads the member named by the list's name; -1 when it is not there as an array or a contact
        // fails (the contacts read before stay).
        int32_t from_json(const rapidjson::Value& _node);

        // The file form, the same as to_json/from_json on the root object.
        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
        int32_t unserialize(const rapidjson::Value& _node);

    private:
        std::string name_;
        cached_contacts contacts_;
        bool changed_ = false;
    };

    // Several named lists in one file (the members of one group chat by role).
    class contacts_multicache
    {
    public:
        // The list of that name, or an empty one.
        const contacts_cache& find(std::string_view _name) const;
        void remove(std::string_view _aimid, std::string_view _name);
        void set_contacts(std::string_view _name, cached_contacts _contacts);
        void clear();

        archive::persons_map get_persons() const;

        bool is_changed() const;
        void set_changed(bool _changed);

        // {"caches": [{<name>: [contact, ...]}, ...]}
        void to_json(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
        // -1 when "caches" is not an array or a list fails; the lists read before the failure stay.
        int32_t from_json(const rapidjson::Value& _node);

        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
        int32_t unserialize(const rapidjson::Value& _node);

        const std::vector<contacts_cache>& get_caches() const { return caches_; }

    private:
        contacts_cache* find_mutable(std::string_view _name);

        std::vector<contacts_cache> caches_;
        // a clear() that emptied the file's lists is a change even when no list is left to carry it
        bool cleared_ = false;
    };

    // The session's multicaches by chat id.
    using contacts_multicache_map = std::unordered_map<std::string, std::shared_ptr<contacts_multicache>>;

    std::shared_ptr<contacts_multicache> find_multicache(const contacts_multicache_map& _map, const std::string& _chat);
    bool has_multicache(const contacts_multicache_map& _map, const std::string& _chat);
    std::shared_ptr<contacts_multicache> get_or_create_multicache(contacts_multicache_map& _map, const std::string& _chat);
    // A copy of the contacts of the named list of a chat; empty when there is none.
    cached_contacts get_multicache_contacts(const contacts_multicache_map& _map, const std::string& _chat, std::string_view _name);
    void remove_from_multicache(contacts_multicache_map& _map, const std::string& _chat, std::string_view _aimid, std::string_view _name);

    // Mention suggestions from the named member list of a chat. Without a pattern every contact is
    // offered in list order; with one, contacts with display data whose upper-case id, friendly name or
    // nick contains a candidate text, ordered by id.
    mention_suggest_vec get_local_mention_suggests(const contacts_multicache_map& _map, const std::string& _chat, std::string_view _name,
                                                   const search::search_patterns& _pattern);
} // namespace core::wim
