#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace core
{
    // Keys of "core.stg"; their numbers are part of the file format.
    enum class core_settings_values : uint32_t
    {
        device_id = 1,
        locale = 3,
        themes_settings_etag = 10,
        locale_was_changed = 20,
        last_stat_send_time = 22,
        localpin_enabled = 23,
        localpin_salt = 24,
        localpin_hash = 25,
        install_beta_updates = 26,
        external_config_url = 27,
        encryption_enabled = 28,
    };

    // The core's own settings: a TLV file of typed values. Writers save explicitly; a save writes the
    // whole store through a temporary file. Any thread.
    class core_settings
    {
    public:
        core_settings(std::filesystem::path _file, std::filesystem::path _export_file);

        // False when the file is missing or does not parse (then logged, and the store stays empty).
        bool load();
        bool save() const;

        // Fills a missing device id and interface language; true when anything changed.
        bool end_init_default();

        bool has_value(core_settings_values _key) const;
        void remove_value(core_settings_values _key);

        void set_string(core_settings_values _key, std::string_view _value);
        void set_bool(core_settings_values _key, bool _value);
        void set_int64(core_settings_values _key, int64_t _value);

        std::optional<std::string> get_string(core_settings_values _key) const;
        bool get_bool(core_settings_values _key, bool _default) const;
        int64_t get_int64(core_settings_values _key, int64_t _default) const;

        const std::filesystem::path& file() const { return file_; }

    private:
        const std::filesystem::path file_;
        const std::filesystem::path export_file_;
        mutable std::mutex mutex_;
        std::map<uint32_t, std::string> values_;
    };
} // namespace core
