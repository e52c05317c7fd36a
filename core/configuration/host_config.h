#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace config::hosts
{
    // The kinds of service host; 19-26 are unused.
    enum class host_url_type : int32_t
    {
        base = 0,
        base_binary = 1,
        files_parsing = 2,
        stickerpack_sharing = 3,
        miniapp_sharing = 4,
        survey = 5,
        profile = 6,
        vcs_room = 7,
        web_view = 8,
        mail_auth = 9,
        mail_redirect = 10,
        mail_win = 11,
        mail_read = 12,
        app_update = 13,
        privacy_policy = 14,
        terms_of_use = 15,
        oauth_auth = 16,
        oauth_token = 17,
        oauth_redirect = 18,
        updates_custom_landing = 27,
        glenta_api = 28,
    };

    struct builtin_host
    {
        host_url_type type;
        std::string host;
    };

    // The 15 hosts of the product configuration, built once.
    const std::vector<builtin_host>& builtin_hosts();

    // With the external URL configuration on (feature 39): its host of that type, empty without one
    // (no fall-back to the built-in table); otherwise the built-in host.
    // The environment variable that points every service host at a loopback address and port.
    inline constexpr const char* service_host_env = "PALVEX_SERVICE_HOST";
    // Its host and port, or empty when it is unset or names anything but loopback.
    std::string service_host_override();

    std::string get_host_url(host_url_type _type);
    std::vector<std::string> get_host_urls(host_url_type _type);

    // The compact hosts JSON that "external_url_config/hosts" carries.
    std::string make_hosts_json();
    void post_hosts_to_gui();

    enum class host_mode : uint8_t
    {
        dns = 0,
        ip = 1,
    };

    struct dns_entry
    {
        std::string ip;
        host_mode mode = host_mode::ip;

        bool operator==(const dns_entry& _other) const { return ip == _other.ip && mode == _other.mode; }
    };

    // The host address map: pins service hosts to known addresses while name resolution fails.
    void set_dns_entry(const std::string& _host, std::string_view _ip, std::optional<host_mode> _mode = std::nullopt);
    std::optional<dns_entry> find_dns_entry(const std::string& _host);
    // The curl resolve-list text for the host ("host:443:addr", or "-host:443" to drop a pinning);
    // empty while the workaround has never been on.
    std::string make_resolve_entry(const std::string& _host, const dns_entry& _entry);

    // Called with the URL of a failed request: every mapped host that occurs in it is switched.
    void switch_to_dns_mode(std::string_view _url, int32_t _code);
    void switch_to_ip_mode(std::string_view _url, int32_t _code);

    // Resolves every mapped host again in the background and refreshes its address.
    void resolve_hosts(int32_t _at_start);

    // "host:addr;host2:addr2" in map order, and back (parsed entries are set to IP mode).
    std::string dns_list_to_string();
    void parse_dns_list(std::string_view _text);

    // "<data folder>/cache/dns_.cache".
    std::filesystem::path dns_cache_file_path();

    // Statistics event with the property "error" = "Error(Domain=<host>, Code=<code>)".
    void report_dns_event(int32_t _event, const std::string& _host, int32_t _code);

    // The event ids.
    inline constexpr int32_t event_fallback_to_auto_dns_resolve = 80000;
    inline constexpr int32_t event_dns_resolve_err_during_manual_resolving = 80001;
    inline constexpr int32_t event_dns_resolve_err_during_auto_resolving = 80002;
    inline constexpr int32_t event_dns_resolve_err_during_workaround = 80003;

    // The bodies of the save and load tasks; they run on the core's async executer.
    void save_dns_cache_task();
    void load_dns_cache_task();

    // The core's resolver; (host, callback(address, code)). Without one every resolution fails with code 6.
    using resolver_function = std::function<void(const std::string&, std::function<void(const std::string&, int32_t)>)>;

    namespace testing
    {
        // Empties the host address map and forgets that the workaround was seen.
        void reset_dns_state();
        // Replaces where statistics events go (the dispatcher's insert_event by default); empty restores it.
        void set_event_sink(std::function<void(int32_t, std::vector<std::pair<std::string, std::string>>)> _sink);
        // Replaces the resolver (the curl handler's by default); empty restores it.
        void set_resolver(resolver_function _resolver);
    } // namespace testing

    // Queue the save or load task on the core's async executer and return.
    void save_dns_cache();
    void load_dns_cache();
} // namespace config::hosts
