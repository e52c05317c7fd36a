#include "peer_credentials.h"

#include <sys/socket.h>
#include <unistd.h>

namespace platform
{
    uint32_t current_uid()
    {
        return static_cast<uint32_t>(::getuid());
    }

    std::optional<uint32_t> socket_peer_uid(intptr_t _descriptor)
    {
        struct ucred credentials
        {
        };
        socklen_t size = sizeof(credentials);
        if (_descriptor < 0 || ::getsockopt(static_cast<int>(_descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
            size != sizeof(credentials))
            return std::nullopt;
        return static_cast<uint32_t>(credentials.uid);
    }
} // namespace platform
