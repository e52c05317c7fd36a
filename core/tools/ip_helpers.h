#pragma once

#include <cstdint>

namespace core
{
    struct ip_address;
}

namespace core::tools
{
    // 1 for an IPv4 address, 2 for IPv6, 0 for none.
    int32_t get_ip_version(const ip_address& _address);
    // 1 -> AF_INET, 2 -> AF_INET6, else AF_UNSPEC.
    int32_t ip_version_to_family(int32_t _version);
} // namespace core::tools
