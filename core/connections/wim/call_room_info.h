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
    // The state of a call room the GUI has subscribed to ("callRoomInfo").
    struct call_room_info
    {
        bool failed = false;
        std::string room_id;
        int64_t members_count = 0;

        // True only when both "roomId" and "membersCount" were read; "error" of any value marks it failed.
        bool unserialize(const rapidjson::Value& _node);
        void serialize(coll_helper& _coll) const;
    };
} // namespace core::wim
