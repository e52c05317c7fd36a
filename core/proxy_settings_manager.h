#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include <QString>

#include "proxy_settings.h"

namespace core
{
    class core_settings;

    // Keeps the proxy candidates: the user's own settings, the direct connection the user's "auto"
    // stands for and the system proxy, and which one is in force. Any thread may read the current one.
    class proxy_settings_manager
    {
    public:
        using store_function = std::function<void(const proxy_settings&)>;

        // Imports "proxy.ini" once, then reads the user's settings from the store and the system proxy
        // from the environment. The store must outlive the manager; it keeps every new user setting.
        explicit proxy_settings_manager(core_settings& _settings);
        // The same without a settings store: _system stands for the environment (none: not in use).
        proxy_settings_manager(proxy_settings _user, std::optional<proxy_settings> _system, store_function _store = {});

        proxy_settings get_current_settings() const;
        // New settings of the user; the type "auto" only takes the use-system-proxy flag and picks the
        // direct connection. The settings are stored in any case.
        void update_settings(const proxy_settings& _settings);
        // From the direct connection to the system proxy, once, when the user allows it.
        bool try_to_apply_alternative_settings();

        // "proxy.ini" in the user's own configuration folder; empty when there is none.
        static QString proxy_ini_path();
        // Reads the import file into _out and deletes it; false (file kept) when it is missing, names an
        // unknown type or method, or cannot be deleted.
        static bool try_load_from_ini(proxy_settings& _out);
        static bool try_load_from_ini(const QString& _path, proxy_settings& _out);
        // The proxy of the environment: "https_proxy", "http_proxy", "all_proxy" (first usable wins),
        // with "no_proxy" as its bypass list.
        static proxy_settings load_system_settings();

    private:
        enum candidate : size_t
        {
            user = 0,
            direct = 1,
            system = 2,
        };

        void init(proxy_settings _user, proxy_settings _system);

        mutable std::mutex mutex_;
        std::vector<proxy_settings> candidates_;
        size_t current_ = direct;
        store_function store_;
    };
} // namespace core
