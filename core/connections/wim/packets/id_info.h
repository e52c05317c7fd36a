#pragma once

#include <cstdint>
#include <string>

#include <rapidjson/document.h>

namespace core
{
    class coll_helper;
}

namespace core::wim
{
    // Who or what an id (a nick, a link) stands for, as "getIdInfo" resolves it.
    struct id_info
    {
        enum class kind : int32_t
        {
            none = 0,
            chat = 1,
            user = 2,
        };

        kind type = kind::none;
        std::string sn;
        // a user's friendly name or a chat's name
        std::string name;
        std::string first_name;
        std::string middle_name;
        std::string last_name;
        std::string description;
        std::string nick;
        bool bot = false;
        std::string stamp;
        int64_t member_count = 0;

        // "user" wins over "chat"; either needs a non-empty "sn", else nothing is taken.
        void unserialize(const rapidjson::Value& _results);
        // "user" or "chat" for the GUI; nothing when nothing was found.
        void serialize(coll_helper& _coll) const;
    };
} // namespace core::wim
