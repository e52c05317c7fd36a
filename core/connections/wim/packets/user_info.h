#pragma once

#include <cstdint>
#include <string>

#include <rapidjson/document.h>

#include "lastseen.h"

namespace core
{
    class coll_helper;
}

namespace core::wim
{
    // A contact's profile as "getUserInfo" gives it.
    struct user_info
    {
        std::string first_name;
        std::string middle_name;
        std::string last_name;
        std::string friendly;
        std::string nick;
        std::string about;
        std::string phone;
        std::string avatar_id;
        lastseen lastseen_;
        int32_t common_chats = 0;
        bool official = false;
        bool mute = false;
        bool counter_enabled = true;
        bool bot = false;

        // Members missing or of another type keep their field.
        void unserialize(const rapidjson::Value& _node);
        // The GUI form; the avatar id stays out.
        void serialize(coll_helper& _coll) const;
    };
} // namespace core::wim
