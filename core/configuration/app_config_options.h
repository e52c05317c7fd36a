#pragma once

#include <cstdint>

namespace core::configuration
{
    // The application options of "app.ini"; the numbers are stable.
    enum class Options : int32_t
    {
        disable_server_history = 0,
        force_dpi = 1,
        enable_crash = 2,
        enable_testing = 3,
        full_log = 4,
        unlock_context_menu_features = 5,
        show_message_ids = 6,
        save_rtp_dumps = 7,
        gdpr_user_has_agreed = 8,
        gdpr_agreement_reported_to_server = 9,
        gdpr_user_has_logged_in_ever = 10,
        cache_history_pages_secs = 11,
        server_search = 12,
        updateble = 13,
        dev_id = 14,
        update_interval = 15,
        curl_log = 16,
        task_trace = 17,
        hide_keyword_pattern = 18,
        show_hidden_themes = 19,
        sys_crash_handler_enabled = 20,
        watch_gui_memory = 21,
        app_update_interval_secs = 22,
        net_compression = 23,
        cache_history_pages_check_interval_secs = 24,
        webview_ssl_check = 25,
        curl_timeout = 26,
        curl_connection_timeout = 27,
        mini_app_update_interval_secs = 28,
        recents_scrolling_scale = 29,
        ruvavivuv_plugin_enabled = 30,
    };

    inline constexpr int32_t options_count = 31;

    // The option's key in the file, in the GUI's map and in GUI messages; "" (with a warning) for an unknown value.
    const char* option_name(Options _option);
} // namespace core::configuration
