#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "proxy_settings.h"

namespace core
{
    class coll_helper;

    // Keeps the proxy candidates: the user's own settings, the automatic choice and the system proxy,
    // and which one is in force. Any thread may read the current one.
    class proxy_settings_manager
    {
    public:
        using store_function = std::function<void(const proxy_settings&)>;

        // _user: the user's stored settings; _system: the system proxy, when there is one; _store keeps
        // the user's settings whenever they change.
        proxy_settings_manager(proxy_settings _user, std::optional<proxy_settings> _system, store_function _store = {});

        // The proxy of the environment ("https_proxy", "http_proxy", "all_proxy", first set wins).
        static std::optional<proxy_settings> read_system_proxy();

        proxy_settings get_current_settings() const;
        // New settings of the user; a type of -1 only takes the use-system-proxy flag and picks the
        // automatic choice. Restarts the fallback sequence.
        void update(const proxy_settings& _settings);
        // From the automatic choice to the system proxy, once, when there is a system proxy.
        bool try_to_apply_alternative_settings();

    private:
        enum candidate : size_t
        {
            user = 0,
            automatic = 1,
            system = 2,
        };

        mutable std::mutex mutex_;
        std::vector<proxy_settings> candidates_;
        bool has_system_ = false;
        size_t current_ = automatic;
        store_function store_;
    };

    // The settings for logs; the password shows as "****".
    std::string to_log_text(const proxy_settings& _settings);
    // The settings' fields as the GUI reads them.
    void serialize_proxy_settings(const proxy_settings& _settings, coll_helper& _collection);
} // namespace core
