#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include <QMap>
#include <QString>
#include <QVariant>

#include "app_config_options.h"

namespace core
{
    class coll_helper;
}

namespace core::configuration
{
    // The application options of "app.ini". Any thread may read them; changes come from the core thread.
    class app_config
    {
    public:
        using options_map = std::map<Options, QVariant>;

        // Takes the options as given; a forced DPI outside the accepted values is logged.
        explicit app_config(options_map _options);
        // From the keys and values of the ini file: every option, missing ones at their defaults,
        // a forced DPI outside the accepted values as 0. Keys that are no option are ignored.
        explicit app_config(const QMap<QString, QVariant>& _ini_values);

        app_config(const app_config&) = delete;
        app_config& operator=(const app_config&) = delete;

        bool is_server_history_disabled() const;
        int32_t get_forced_dpi() const;
        bool is_crash_enabled() const;
        bool is_testing_enabled() const;
        bool is_full_log_enabled() const;
        bool unlock_context_menu_features() const;
        bool is_show_message_ids_enabled() const;
        bool is_save_rtp_dumps_enabled() const;
        bool gdpr_user_has_agreed() const;
        int32_t gdpr_agreement_reported_to_server() const;
        bool gdpr_user_has_logged_in_ever() const;
        int32_t cache_history_pages_secs() const;
        bool is_server_search_enabled() const;
        bool is_updateble() const;
        std::string device_id() const;
        uint32_t update_interval() const;
        bool is_curl_log_enabled() const;
        bool is_task_trace_enabled() const;
        bool is_hide_keyword_pattern() const;
        bool show_hidden_themes() const;
        bool is_sys_crash_handler_enabled() const;
        bool is_watch_gui_memory_enabled() const;
        uint32_t app_update_interval_secs() const;
        bool is_net_compression_enabled() const;
        int32_t cache_history_pages_check_interval_secs() const;
        bool is_webview_ssl_check_enabled() const;
        int64_t curl_timeout() const;
        int64_t curl_connection_timeout() const;
        uint32_t mini_app_update_interval_secs() const;
        double recents_scrolling_scale() const;
        bool is_ruvavivuv_plugin_enabled() const;

        // Stores the value, converted to the option's type.
        void set_option(Options _option, const QVariant& _value);
        QVariant get_option(Options _option) const;
        options_map get_options() const;

        // Key -> value (of the option's type) for every option held.
        QMap<QString, QVariant> as_qmap() const;

        // The body of the "app_config" message.
        void serialize(core::coll_helper& _collection) const;

    private:
        QVariant value(Options _option) const;

        mutable std::mutex mutex_;
        options_map options_;
    };

    // The current option set; null before the first load.
    std::shared_ptr<app_config> get_app_config();

    // Installs the options of the file (all defaults when it is missing or unreadable).
    void load_app_config(const QString& _path);

    // Writes every option into the file, keeping its other keys. False when there is no option set
    // or the file cannot be written.
    bool save_app_config(const QString& _path);

    // Change one option of the current set (nothing before the first load); the file is not written.
    void set_app_option(Options _option, int32_t _value);
    void set_app_option(Options _option, uint32_t _value);
    void set_app_option(Options _option, double _value);
    void set_app_option(Options _option, bool _value);
    void set_app_option(Options _option, std::string_view _value);
    inline void set_app_option(Options _option, const char* _value)
    {
        set_app_option(_option, std::string_view(_value ? _value : ""));
    }

    // The forced interface scales the GUI accepts (0: not forced).
    bool is_valid_dpi(int32_t _dpi);
} // namespace core::configuration
