#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core
{
    class coll_helper;

    namespace tools
    {
        class binary_stream;
    }

    // curl's proxy type numbers, handed to curl unchanged; the texts are those of "proxy.ini".
    enum class proxy_type : int32_t
    {
        auto_proxy = -1, // "auto"
        http = 0,        // "http"
        socks4 = 4,      // "socks4"
        socks5 = 5,      // "socks5"
    };

    // Proxy authentication methods ("basic", "digest", "negotiate", "ntlm" in "proxy.ini").
    enum class proxy_auth : int32_t
    {
        basic = 0,
        digest = 1,
        negotiate = 2,
        ntlm = 3,
    };

    // Lower-case texts of "proxy.ini"; nothing for a text outside the table.
    std::optional<proxy_type> proxy_type_from_text(std::string_view _text);
    std::optional<proxy_auth> proxy_auth_from_text(std::string_view _text);

    // Key names of "proxy.ini".
    namespace proxy_ini_keys
    {
        inline constexpr const char* proxy_type = "proxy_type";
        inline constexpr const char* host = "host";
        inline constexpr const char* port = "port";
        inline constexpr const char* need_auth = "need_auth";
        inline constexpr const char* username = "username";
        inline constexpr const char* password = "password";
        inline constexpr const char* auth_type = "auth_type";
        inline constexpr const char* use_system = "use_system";
    } // namespace proxy_ini_keys

    // One proxy configuration; every transfer carries a copy of the one in force.
    struct proxy_settings
    {
        std::string server;
        std::string username;
        std::string password;
        std::vector<std::string> bypass_domains;          // exact host match
        std::vector<std::string> bypass_domain_suffixes;  // ".example.com": the host ends with it
        std::vector<std::string> bypass_addresses;        // full dotted IPv4 addresses
        std::vector<std::string> bypass_address_prefixes; // "10.1.": the address begins with it
        int32_t port = -1;                                // -1: none given
        int32_t proxy_type = -1;                          // core::proxy_type
        int32_t auth_type = 0;                            // core::proxy_auth
        bool use_proxy = false;
        bool need_auth = false;
        bool is_system = false;
        bool use_system_proxy = true; // with "auto", the system proxy may be tried as the alternative

        // Whether a transfer to _url (whose host may be pinned to _pinned_address) goes through the proxy.
        bool need_use_proxy(std::string_view _url, std::string_view _pinned_address) const;

        // For logs: the password shows as ":****@"; empty when no proxy is used.
        std::string to_string() const;

        // A ';'-separated bypass list in the system settings' form.
        void add_bypass_list(std::string_view _list);
        // The "no_proxy" environment list (',' separated): host names bypass that host and its subdomains,
        // addresses and address prefixes bypass pinned and literal addresses.
        void add_no_proxy_list(std::string_view _list);

        // The GUI's form ("proxy_change").
        void serialize(coll_helper& _collection) const;
        // The stored form: a pack holding one record 0 with the fields' pack.
        void serialize(tools::binary_stream& _stream) const;
        // False, and nothing changed, when the stored form does not read.
        bool unserialize(const tools::binary_stream& _stream);
    };

    namespace proxy_detail
    {
        // The dotted IPv4 scan of bypass entries: the full form accepts exactly four parts, the prefix
        // form any start of an address.
        bool scan_dotted_address(std::string_view _text, bool _full);
    } // namespace proxy_detail
} // namespace core
