#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "core/connections/wim/packets/lastseen.h"
#include "core/connections/wim/user_status.h"

namespace core
{
    class coll_helper;
}

namespace core::wim
{
    // What the core knows of one contact apart from its id.
    class cl_presence
    {
    public:
        // Upper-cased texts the local search matches against, filled on first use. Word lists are
        // (start, length) pairs into the upper-cased names, so a copy of the record stays valid.
        struct search_cache
        {
            using word = std::pair<size_t, size_t>;

            std::string aimid;
            std::string friendly;
            std::string nick;
            std::string ab_contact_name;
            std::string sms_number;
            std::vector<word> friendly_words;
            std::vector<word> ab_contact_name_words;

            bool is_filled() const { return !aimid.empty(); }
            void clear();

            static std::string_view get_word(const std::string& _text, const word& _word)
            {
                return std::string_view(_text).substr(_word.first, _word.second);
            }
        };

        std::string user_type;
        std::string chat_type;
        std::string status_msg;
        std::string other_number;
        std::string sms_number;
        std::set<std::string> capabilities;
        std::string ab_contact_name;
        std::string friendly;
        std::string nick;
        lastseen user_state;
        user_status status;
        int32_t outgoing_count = 0;
        bool is_chat = false;
        bool muted = false;
        bool is_live_chat = false;
        bool official = false;
        bool is_public = false;
        bool is_channel = false;
        bool auto_added = false;
        bool deleted = false;
        bool is_counter_enabled = true;
        bool is_bot = false;
        bool fed_users = false;
        std::string icon_id;
        std::string big_icon_id;
        std::string large_icon_id;
        search_cache search;

        // Reads a buddy object of a buddy list, a diff, a presence event or the cache file. Members
        // that are absent or of another type keep their values; the search cache is cleared.
        void unserialize(const rapidjson::Value& _node);

        // Cache form, appended to a buddy object after its "aimId"; "counterEnabled" follows the
        // client API version in use.
        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a, int32_t _api_version) const;

        // GUI form.
        void serialize(coll_helper& _coll) const;

        // Fills the search cache unless it is filled already.
        void fill_search_cache(std::string_view _aimid);
        void clear_search_cache() { search.clear(); }

        // Same avatar: all three icon ids are equal.
        static bool icons_equal(const cl_presence& _a, const cl_presence& _b);
    };
} // namespace core::wim
