#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "common.shared/config/config.h"
#include "host_config.h"

namespace core
{
    // The result handed to external-configuration download callbacks.
    enum class ext_url_config_error : int32_t
    {
        ok = 0,
        request_failed = 1,
        bad_status = 2,
        bad_config = 3,
        bad_json = 4,
        empty_body = 5,
    };
} // namespace core

namespace config::hosts
{
    // Drops one trailing "/", a leading scheme and surrounding blanks.
    std::string normalize_host(std::string_view _host);

    // The member of the document's "apps" and "updates" objects that belongs to this build.
    std::string_view platform_key();

    // The organisation's external URL configuration: downloaded at sign-in, cached in
    // "brixel-config.json" and installed over the built-in hosts, features and values.
    class external_url_config
    {
    public:
        struct host_record
        {
            host_url_type type;
            std::string host;
        };

        struct config_p
        {
            // main hosts in the order read; look-ups take the first of a type
            std::vector<host_record> hosts;
            // further hosts of a type, in the order read
            std::multimap<host_url_type, std::string> supplementary_hosts;
            // template-domain name -> its hosts (ascending)
            std::map<std::string, std::set<std::string>> template_domains;
            // the first entry of an id wins
            std::vector<std::pair<config::features, bool>> feature_overrides;
            std::vector<std::pair<config::values, config::typed_value>> value_overrides;

            // False when a required member is missing; nothing of a rejected document is used.
            bool unserialize(const rapidjson::Value& _root);
        };

        using load_callback = std::function<void(core::ext_url_config_error, std::string)>;

        static external_url_config& instance();

        // Downloads, checks, installs and caches the document. The callback runs on the core thread.
        void load_async(std::string_view _url, load_callback _callback, int32_t _retries);
        // Installs the cached document; false when it is missing, unreadable or rejected.
        bool load_from_file();
        // Installs a parsed document and its overrides; a rejected one changes nothing.
        bool apply(const rapidjson::Value& _document);
        // Replaces the installed document without touching the overrides.
        void install(std::shared_ptr<const config_p> _config);
        // Drops the document and its overrides and deletes the cache file.
        void clear();

        bool is_loaded() const;
        bool is_downloaded() const { return downloaded_.load(std::memory_order_acquire); }
        std::string get_host(host_url_type _type) const;
        std::vector<std::string> get_hosts(host_url_type _type) const;
        std::vector<host_record> get_main_hosts() const;
        std::map<std::string, std::set<std::string>> get_template_domains() const;

        static std::filesystem::path cache_file_path();

    private:
        std::shared_ptr<const config_p> current() const;
        void lock() const;
        void unlock() const;

        mutable std::atomic_flag lock_ = ATOMIC_FLAG_INIT;
        std::shared_ptr<const config_p> config_;
        std::atomic<bool> downloaded_ = false;
    };

    // True for letters, digits, hyphens and dots with an optional ":port".
    bool is_valid_host_text(std::string_view _host);

    // "https://<host>/brixel-config.json?domain=<d>&email=<e>" with the query values percent-encoded;
    // empty when the host, domain or e-mail is not acceptable.
    std::string make_external_config_url(std::string_view _host, std::string_view _domain, std::string_view _email);
    std::string make_preset_external_config_url(std::string_view _domain, std::string_view _email);
    std::string make_external_config_url_or_preset(std::string_view _domain, std::string_view _email, std::string_view _host);

    // The URLs to try for a login "user@domain" or "user@domain#host", in the order they are tried
    // (load_external_config_from_list takes them from the back). _email receives the login without "#host".
    std::vector<std::string> make_external_config_candidates(std::string_view _login, std::string& _email);

    // Turns a stored address into a download URL: https URLs pass, a bare host gets the download path,
    // anything else (another scheme, a bad host) gives the empty string.
    std::string to_external_config_url(std::string_view _address);

    // The sign-in step for a login with "@": tries the candidates; on success stores the URL that worked
    // and posts the hosts, on failure posts "external_url_config/error". The callback gets the result.
    void load_external_config_for_login(std::string_view _login, external_url_config::load_callback _callback);

    void load_external_config(std::string_view _url, external_url_config::load_callback _callback);
    void load_external_config_from_list(std::vector<std::string> _urls, external_url_config::load_callback _callback);
    bool load_cached_external_config();
    bool is_external_config_loaded();
    void reset_external_config();
} // namespace config::hosts
