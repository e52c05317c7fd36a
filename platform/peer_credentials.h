#pragma once

#include <cstdint>
#include <optional>

namespace platform
{
    // The real user id of this process.
    uint32_t current_uid();

    // The user id of the process at the other end of a connected local (Unix) socket;
    // none when the descriptor is not such a socket.
    std::optional<uint32_t> socket_peer_uid(intptr_t _descriptor);
} // namespace platform
