#include "ip_helpers.h"

#include <sys/socket.h>

#include "core/network/network_interface.h"

namespace core::tools
{
    int32_t get_ip_version(const ip_address& _address)
    {
        if (_address.length == 4)
            return 1;
        if (_address.length == 16)
            return 2;
        return 0;
    }

    int32_t ip_version_to_family(int32_t _version)
    {
        switch (_version)
        {
        case 1:
            return AF_INET;
        case 2:
            return AF_INET6;
        default:
            return AF_UNSPEC;
        }
    }
} // namespace core::tools
