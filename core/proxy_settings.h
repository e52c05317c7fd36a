#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core
{
    // One proxy configuration; every transfer carries a copy of the one in force.
    struct proxy_settings
    {
        std::string server;
        std::string username;
        std::string password;
        std::vector<std::string> bypass_domains;
        std::vector<std::string> bypass_domain_suffixes;
        std::vector<std::string> bypass_addresses;
        std::vector<std::string> bypass_address_prefixes;
        int32_t port = -1;
        int32_t proxy_type = -1; // curl's proxy type numbers; -1: automatic
        int32_t auth_type = 0;   // 0 basic, 1 digest, 2 negotiate, 3 NTLM
        bool use_proxy = false;
        bool need_auth = false;
        bool is_system = false;
        bool use_system_proxy = true;

        // Whether a transfer to _url (whose host may be pinned to _pinned_address) goes through the proxy.
        bool need_use_proxy(std::string_view _url, std::string_view _pinned_address) const;
    };
} // namespace core
