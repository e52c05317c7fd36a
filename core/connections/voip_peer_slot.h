#pragma once

#include <cstdint>
#include <string>

namespace core
{
    // One peer of a "voip_change_slots" request: whose video goes into which slot size.
    struct voip_peer_slot
    {
        std::string user_id;
        int32_t width = 0;
        int32_t height = 0;
        int32_t media_id = 0;

        bool operator==(const voip_peer_slot& _other) const
        {
            return user_id == _other.user_id && width == _other.width && height == _other.height && media_id == _other.media_id;
        }
    };
} // namespace core
