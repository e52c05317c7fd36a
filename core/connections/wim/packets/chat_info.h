#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "core/archive/persons.h"
#include "lastseen.h"

namespace core
{
    class coll_helper;
}

namespace core::wim
{
    // A group chat's or channel's description with a first page of its members.
    class chat_info
    {
    public:
        struct member
        {
            std::string aimid;
            std::string role;
            lastseen lastseen_;
            std::optional<int64_t> can_remove_till;
            std::string nick;
            std::string friendly;
            bool friend_ = false;
            bool no_avatar = false;
        };

        chat_info();

        // Never fails; members that are missing or of another type leave their field. Always 0.
        int32_t unserialize(const rapidjson::Value& _node);
        // The GUI form.
        void serialize(coll_helper& _coll) const;

        std::string aimid_;
        std::string name_;
        std::string about_;
        std::string rules_;
        std::string your_role_;
        std::string owner_;
        std::string members_version_;
        std::string info_version_;
        std::string location_;
        std::string stamp_;
        std::string creator_;
        std::string default_role_;
        std::string inviter_;
        int32_t create_time_ = 0;
        int32_t admins_count_ = 0;
        int32_t members_count_ = 0;
        int32_t friend_count_ = 0;
        int32_t blocked_count_ = 0;
        int32_t pending_count_ = 0;
        int32_t your_invites_count_ = 0;
        bool you_blocked_ = false;
        bool you_pending_ = false;
        bool you_member_ = false;
        bool public_ = false;
        bool live_ = false;
        bool controlled_ = false;
        bool join_moderation_ = false;
        bool trust_required_ = false;
        bool threads_enabled_ = false;
        bool threads_auto_subscribe_ = false;
        bool threads_auto_subscribe_with_existing_ = false;
        bool fed_users_ = false;
        std::vector<member> members_;
        // the chat itself and the members that came with a profile
        archive::persons_map persons_;
    };
} // namespace core::wim
