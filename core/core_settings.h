#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "tools/settings.h"

namespace core
{
    struct proxy_settings;

    // Ids of "core.stg"; their numbers are part of the file format.
    enum class core_settings_values : int32_t
    {
        device_id = 1,
        user_proxy = 2,
        locale = 3,
        themes_meta_marker = 10,
        locale_changed = 20,
        last_stat_send_time = 22,
        local_pin_enabled = 23,
        local_pin_salt = 24,
        local_pin_hash = 25,
        install_beta_updates = 26,
        external_config_host = 27,
        encryption_enabled = 28,
    };

    namespace tools
    {
        // The last 32 hex digits of the SHA-256 of the machine fingerprint.
        std::string make_device_id();
    } // namespace tools

    // The core's own settings ("core.stg"). Writers save explicitly; a save writes the whole store
    // through a temporary file, encrypted with the master key when one is set.
    class core_settings : public tools::settings
    {
    public:
        core_settings(std::filesystem::path _settings_file, std::filesystem::path _exported_file);

        // False when the file is missing, unreadable or damaged and there is no readable export file.
        bool load();
        // False when nothing could be written (also for an empty store); the store then stays changed.
        bool save();
        // Fills a missing or short device id and a missing language; true when anything changed.
        bool init_default();

        std::string get_locale() const;
        void set_locale(const std::string& _locale);
        bool get_locale_changed() const;
        void set_locale_changed(bool _changed);
        proxy_settings get_user_proxy_settings() const;
        void set_user_proxy_settings(const proxy_settings& _settings);

        using tools::settings::is_changed;

        // Shorthands by id for the dispatcher's accessors.
        bool has_value(core_settings_values _id) const { return value_exists(int32_t(_id)); }
        void remove_value(core_settings_values _id) { tools::settings::remove_value(int32_t(_id)); }
        void set_string(core_settings_values _id, std::string_view _value) { set_value(int32_t(_id), _value); }
        void set_bool(core_settings_values _id, bool _value) { set_value(int32_t(_id), _value); }
        void set_int64(core_settings_values _id, int64_t _value) { set_value(int32_t(_id), _value); }
        // The stored bytes as they are (also when empty); nothing when absent.
        std::optional<std::string> get_string(core_settings_values _id) const;
        bool get_bool(core_settings_values _id, bool _default) const { return get_value(int32_t(_id), _default); }
        int64_t get_int64(core_settings_values _id, int64_t _default) const { return get_value(int32_t(_id), _default); }

        const std::filesystem::path& file() const { return settings_file_; }

    private:
        bool import_exported();

        const std::filesystem::path settings_file_;
        const std::filesystem::path exported_file_;
    };
} // namespace core
