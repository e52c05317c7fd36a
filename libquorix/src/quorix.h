#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

// The remote-configuration client: fetches the feature values of the service, keeps the last
// accepted answer in memory and in a cache file, and answers typed look-ups by key. One client per
// process; the free functions below work on it.
namespace quorixlib
{
    enum build_type : int32_t
    {
        alpha = 0,
        beta = 1,
        release = 2,
        develop = 3,
    };

    // The name sent as "app_env"; "Unknown" for any other value.
    const char* build_type_name(int32_t _type);

    enum update_status : int32_t
    {
        success = 0,
        not_configured = 1,
        request_failed = 3,
        no_download_function = 4,
        wrong_data = 5,
        running = 6,
        already_running = 7,
    };

    struct proxy_settings
    {
        bool use_proxy = false;
        std::string server;
        int32_t port = 0;
        int32_t proxy_type = 0; // curl's proxy-type codes
        bool need_auth = false;
        std::string login;
        std::string password;
    };

    using string_map = std::map<std::string, std::string>;

    class quorix_config
    {
    public:
        using download_function =
            std::function<bool(const proxy_settings& _proxy, const std::string& _url, std::string& _body, int32_t& _status)>;
        using log_function = std::function<void(const std::string& _text)>;
        using update_function = std::function<void(const std::string& _json)>;
        using proxy_provider_function = std::function<proxy_settings()>;
        using save_cache_function = std::function<bool(const std::wstring& _path, const std::string& _text)>;
        using load_cache_function = std::function<std::string(const std::wstring& _path)>;

        quorix_config(std::string _url, std::string _dev_id, int32_t _build_type, int64_t _update_interval_ms);

        void set_download(download_function _f) { download = std::move(_f); }
        void set_log(log_function _f) { log = std::move(_f); }
        void set_on_update(update_function _f) { on_update = std::move(_f); }
        void set_proxy_provider(proxy_provider_function _f) { proxy_provider = std::move(_f); }
        void set_save_cache(save_cache_function _f) { save_cache = std::move(_f); }
        void set_load_cache(load_cache_function _f) { load_cache = std::move(_f); }
        void set_proxy(proxy_settings _proxy) { proxy = std::move(_proxy); }

        // Stored only when both are non-empty; an existing key gets the new value.
        void set_param(const std::string& _key, const std::string& _value);
        void set_config_v(int32_t _version) { config_v = std::to_string(_version); }
        void set_cond_s(std::string _cond_s) { cond_s = std::move(_cond_s); }
        void insert_segment(const std::string& _key, const std::string& _value);
        void clear_segments() { segments.clear(); }

        // The query string this configuration sends, starting with "?".
        std::string query() const;
        // The same with the values of "statlyn_id" and "account" replaced by a mask, for logs.
        std::string masked_query() const;

        std::string url;
        std::string dev_id;
        proxy_settings proxy;
        int64_t update_interval = 0; // milliseconds
        int32_t build_type = release;
        string_map params;
        download_function download;
        log_function log;
        update_function on_update;
        proxy_provider_function proxy_provider;
        save_cache_function save_cache;
        load_cache_function load_cache;
        std::string config_v;
        std::string cond_s;
        string_map segments;
    };

    // Replaces the values of the query items "statlyn_id" and "account" in a text (URLs, log lines) with a mask.
    std::string mask_secrets(std::string_view _text);

    // Stores the configuration, loads the cache (notifying when it was accepted) and starts an update.
    // Without a download function the built-in transport is used.
    void init(const quorix_config& _config, const std::wstring& _cache_path);
    // 0 when an update thread was started, 7 when one was already running.
    int32_t update_now();
    // Starts the periodic check; true when the scheduler thread runs.
    bool start_scheduler();
    // Ends the scheduler, drops the configuration and the values.
    void stop();
    void set_param(const std::string& _key, const std::string& _value);

    // Typed look-ups: the caller's default until values are loaded, and whenever the loaded values
    // lack the key or hold another kind of value there (no conversion between kinds).
    std::string value_string(const char* _key, const char* _default);
    std::string value_string(const char* _key, const std::string& _default);
    std::string value_json(const char* _key, const std::string& _default);
    int32_t value_int(const char* _key, int32_t _default);
    uint32_t value_uint(const char* _key, uint32_t _default);
    int64_t value_int64(const char* _key, int64_t _default);
    uint64_t value_uint64(const char* _key, uint64_t _default);
    double value_double(const char* _key, double _default);
    bool value_bool(const char* _key, bool _default);

    int32_t status();
    // Seconds since 1970 of the last update's start or end.
    int64_t last_update_time();

    namespace testing
    {
        // Installs the members of a JSON object as the loaded values, the way an accepted
        // answer does. False (nothing changed) when the text is not an object.
        bool set_values(std::string_view _config_object_json);
        // Back to "nothing loaded": every look-up answers its default.
        void clear_values();
    } // namespace testing
} // namespace quorixlib
