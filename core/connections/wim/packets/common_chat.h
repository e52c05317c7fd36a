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
    // One chat the user shares with a contact.
    class common_chat
    {
    public:
        // Never fails; "membersCount" is taken only as an integer that fits 32 bits. Always 0.
        int32_t unserialize(const rapidjson::Value& _node);
        void serialize(coll_helper& _coll) const;

        const std::string& get_aimid() const { return aimid_; }
        const std::string& get_friendly() const { return friendly_; }
        int32_t get_members_count() const { return members_count_; }

    private:
        std::string aimid_;
        std::string friendly_;
        int32_t members_count_ = 0;
    };

    using common_chat_info = common_chat;
} // namespace core::wim
