#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <QString>

// The built-in product configuration: names, endpoints, limits and feature switches, read by id.
namespace config
{
    enum class urls : int32_t
    {
        base = 0,
        base_binary = 1,
        files_parser_url = 2,
        profile = 3,
        profile_hollis = 4,
        auth_ostwen = 5,
        oauth_url = 6,
        token_url = 7,
        redirect_uri = 8,
        r_ostwen = 9,
        win_ostwen = 10,
        read_msg = 11,
        stickerpack_share = 12,
        partner_web = 13, // the web host of a sibling product: deployment data
        update_win_alpha = 14,
        update_win_beta = 15,
        update_win_release = 16,
        update_mac_alpha = 17,
        update_mac_beta = 18,
        update_mac_release = 19,
        update_linux_alpha_32 = 20,
        update_linux_alpha_64 = 21,
        update_linux_beta_32 = 22,
        update_linux_beta_64 = 23,
        update_linux_release_32 = 24,
        update_linux_release_64 = 25,
        quorix = 26,
        stat_base = 27,
        feedback = 28,
        legal_terms = 29,
        legal_privacy_policy = 30,
        installer_help = 31,
        data_visibility = 32,
        password_recovery = 33,
        zstd_request_dict = 34,
        zstd_response_dict = 35,
        attach_phone_url = 36,
        update_app_url = 37,
        vcs_room = 38,
        dns_cache = 39,
        external_emoji = 40,
        privacy_policy_url = 41,
        terms_of_use_url = 42,
        restriction = 43,
        processing_of_personal_data = 44,
        delete_account_url = 45,
        delete_account_url_email = 46,
        updates_custom_landing_url = 47,
        updates_saas_landing_url = 48,
        tracer_url = 49,
    };

    enum class features : int32_t
    {
        feedback_selected = 0,
        new_avatar_rapi = 1,
        ptt_recognition = 2,
        snippet_in_chat = 3,
        add_contact = 4,
        remove_contact = 5,
        force_avatar_update = 6,
        call_quality_stat = 7,
        show_data_visibility_link = 8,
        show_security_call_link = 9,
        contact_us_via_mail_default = 10,
        searchable_recents_placeholder = 11,
        auto_accepted_gdpr = 12,
        phone_allowed = 13,
        show_attach_phone_number_popup = 14,
        attach_phone_number_popup_modal = 15,
        login_by_phone_allowed = 16,
        login_by_mail_default = 17,
        login_by_uin_allowed = 18,
        login_by_oauth2_allowed = 19,
        forgot_password = 20,
        explained_forgot_password = 21,
        unknown_contacts = 22,
        stranger_contacts = 23,
        otp_login = 24,
        hiding_message_text_enabled = 25,
        hiding_message_info_enabled = 26,
        changeable_name = 27,
        allow_contacts_rename = 28,
        avatar_change_allowed = 29,
        beta_update = 30,
        ssl_verify = 31,
        profile_hollis_as_domain_url = 32,
        need_gdpr_window = 33,
        need_introduce_window = 34,
        has_nicknames = 35,
        zstd_request_enabled = 36,
        zstd_response_enabled = 37,
        external_phone_attachment = 38,
        external_url_config = 39,
        quorix_enabled = 40,
        sticker_suggests = 41,
        sticker_suggests_server = 42,
        smartreplies = 43,
        spell_check = 44,
        favorites_message_onpremise = 45,
        info_change_allowed = 46,
        call_link_v2_enabled = 47,
        vcs_call_by_link_enabled = 48,
        vcs_webinar_enabled = 49,
        statuses_enabled = 50,
        global_contact_search_allowed = 51,
        show_reactions = 52,
        open_vuxcom_link = 53,
        statistics = 54,
        statistics_statlyn = 55,
        force_update_check_allowed = 56,
        call_room_info_enabled = 57,
        store_version = 58,
        otp_login_open_mail_link = 59,
        dns_workaround_enabled = 60,
        external_emoji = 61,
        show_your_invites_to_group_enabled = 62,
        group_invite_blacklist_enabled = 63,
        contact_us_via_backend = 64,
        invite_by_sms = 65,
        show_sms_notify_setting = 66,
        silent_message_delete = 67,
        remove_deleted_from_notifications = 68,
        long_path_tooltip_enabled = 69,
        installer_crash_send = 70,
        custom_statuses_enabled = 71,
        formatting_in_bubbles = 72,
        formatting_in_input = 73,
        need_contacts_tab = 74,
        need_mail_tab = 75,
        need_mention_description = 76,
        apps_bar_enabled = 77,
        status_in_apps_bar = 78,
        threads_enabled = 79,
        support_shared_federation_stickerpacks = 80,
        url_ftp_protocols_allowed = 81,
        url_smb_protocol_allowed = 82,
        draft_enabled = 83,
        message_corner_menu = 84,
        task_creation_in_chat_enabled = 85,
        smartreply_suggests_feature_enabled = 86,
        smartreply_suggests_text = 87,
        smartreply_suggests_stickers = 88,
        smartreply_suggests_for_quotes = 89,
        compact_mode_by_default = 90,
        expanded_gallery = 91,
        restricted_files_enabled = 92,
        antivirus_check_enabled = 93,
        antivirus_check_progress_visible = 94,
        external_user_agreement = 95,
        user_agreement_enabled = 96,
        delete_account_enabled = 97,
        delete_account_via_admin = 98,
        has_registry_about = 99,
        calendar_self_auth = 100,
        mail_self_auth = 101,
        cloud_self_auth = 102,
        digital_assistant_search_positioning = 103,
        leading_last_name = 104,
        report_messages_enabled = 105,
        about_extra_title = 106,
        save_to_cloud_enabled = 107,
        livechat_deeplink_enabled = 108,
        compose_email_from_profile_enabled = 109,
        create_calendar_event_from_profile_enabled = 110,
        voip_network_quality_notification_enabled = 111,
        voip_call_recording_enabled = 112,
        voip_blur_background_enabled = 113,
        voip_moderation_enabled = 114,
        voip_webinar_mode_enabled = 115,
        voip_chats_enabled = 116,
        voip_preview_enabled = 117,
        default_call_start_confirmation_disabled = 118,
        abort_call_on_lock = 119,
        user_agreement_first = 120,
        force_use_external_config_preset_url = 121,
        enable_as_mail_client = 122,
        temporary_mute = 123,
        enable_user_state_subscribe = 124,
        mute_counter_split = 125,
        about_based_on = 126,
        login_by_oauth2_no_usersn = 127,
        archive_enabled = 128,
        glenta_enabled = 129,
        folders_enabled = 130,
        scheduled_messages_enabled = 131,
        group_policy_enabled = 132,
        force_update_enabled = 133,
        pin_chats_enabled = 134,
        personal_messaging_pins_enabled = 135,
        tracer_enabled = 136,
    };

    enum class values : int32_t
    {
        product_path = 0,
        product_path_mac = 1,
        app_name_win = 2,
        app_name_mac = 3,
        app_name_linux = 4,
        user_agent_app_name = 5,
        client_b64 = 6,
        client_id = 7,
        client_rapi = 8,
        oauth_type = 9,
        oauth_scope = 10,
        product_name = 11,
        product_name_short = 12,
        product_name_full = 13,
        main_instance_mutex_linux = 14,
        main_instance_mutex_win = 15,
        crossprocess_pipe = 16,
        register_url_scheme_csv = 17,
        installer_shortcut_win = 18,
        installer_menu_folder_win = 19,
        installer_product_exe_win = 20,
        installer_exe_win = 21,
        installer_exe_win_old = 22,
        installer_hkey_class_win = 23,
        installer_main_instance_mutex_win = 24,
        company_name = 25,
        app_user_model_win = 26,
        feedback_version_id = 27,
        feedback_platform_id = 28,
        feedback_aimid_id = 29,
        feedback_selected_id = 30,
        quorix_dev_id_win = 31,
        quorix_dev_id_mac = 32,
        quorix_dev_id_linux = 33,
        dev_id_win = 34,
        dev_id_mac = 35,
        dev_id_linux = 36,
        additional_fs_parser_urls_csv = 37,
        uins_for_send_log_csv = 38,
        zstd_compression_level = 39,
        server_search_messages_min_symbols = 40,
        server_search_contacts_min_symbols = 41,
        voip_call_user_limit = 42,
        voip_video_user_limit = 43,
        voip_big_conference_boundary = 44,
        maximum_history_file_size = 45,
        external_config_preset_url = 46,
        client_api_version = 47, // 47 and 48 read the same key; only the external configuration changes 48
        server_api_version = 48,
        server_mention_timeout = 49,
        support_uin = 50,
        statlyn_app_id_win = 51,
        statlyn_app_id_mac = 52,
        statlyn_app_id_linux = 53,
        status_banner_emoji_csv = 54,
        draft_timeout = 55,
        draft_max_len = 56,
        smartreply_suggests_click_hide_timeout = 57,
        smartreply_suggests_msgid_cache_size = 58,
        base_retry_interval_sec = 59,
        product_path_old = 60,
        product_name_old = 61,
        crossprocess_pipe_old = 62,
        main_instance_mutex_win_old = 63,
        bots_commands_disabled = 64,
        service_apps_order = 65, // no key in the text: only an override gives it a text
        service_apps_config = 66,
        service_apps_desktop = 67,
        custom_miniapps = 68,
        wim_parallel_packets_count = 69,
        digital_assistant_bot_aimid = 70,
        additional_theme = 71,
        max_delete_files = 72,
        delete_files_older_sec = 73,
        cleanup_period_sec = 74,
        miniapp_storage_key_max_size = 75,
        miniapp_storage_value_max_size = 76,
        avatar_update_interval_sec = 77,
        voip_api_version = 78,
        voip_config = 79,
        temporary_mute_max_duration = 80,
        lastseen_subscription_lifetime_sec = 81,
        app_download_path = 82,
        product_name_header = 83,
        custom_folders_limit = 84,
        folders_refresh_timeout_secs = 85,
        min_supported_version = 86,
        update_version = 87,
    };

    enum class translations : int32_t
    {
        installer_title_win = 0,
        installer_failed_win = 1,
        installer_welcome_win = 2,
        app_title = 3,
        app_install_mobile = 4,
        gdpr_welcome = 5,
        gdpr_button = 6,
    };

    inline constexpr std::size_t url_count = 50;
    inline constexpr std::size_t feature_count = 137;
    inline constexpr std::size_t value_count = 88;
    inline constexpr std::size_t translation_count = 7;

    // Index 0: signed 64-bit integer, 1: double, 2: UTF-8 text. A default value is the integer 0.
    // The built-in text yields integers and texts only; doubles come from an override.
    using typed_value = std::variant<int64_t, double, std::string>;

    // Overrides installed from the external (service) configuration. Neither list is sorted nor unique:
    // lookups take the first entry of an id.
    struct external_configuration
    {
        std::vector<std::pair<config::features, bool>> feature_overrides;
        std::vector<std::pair<config::values, typed_value>> value_overrides;
    };

    class configuration
    {
    public:
        // Builds the tables from a JSON text; a text that does not parse leaves every table at its defaults.
        configuration(const char* _text, std::size_t _length, bool _is_debug);
        configuration(std::string_view _text, bool _is_debug) : configuration(_text.data(), _text.size(), _is_debug) {}
        ~configuration();

        configuration(const configuration&) = delete;
        configuration& operator=(const configuration&) = delete;

        bool is_on(features _id) const;

        typed_value value(values _id) const;
        // The entry of the built-in text, whatever the overrides say.
        typed_value builtin_value(values _id) const;
        // Empty unless the value holds a text. A view of an overridden text stays valid as long as this object.
        std::string_view string_value(values _id) const;
        QString qstring_value(values _id) const;

        // Never overridden.
        std::string_view url(urls _id) const;
        std::string_view translation(translations _id) const;

        bool is_feature_overridden(features _id) const;
        bool is_value_overridden(values _id) const;
        bool is_overridden(features _id) const { return is_feature_overridden(_id); }

        bool is_debug() const noexcept { return is_debug_; }
        bool is_debug_config() const noexcept { return is_debug_; }
        // The "--develop" switch of the messenger: a data folder and single-instance key of its own.
        bool is_develop() const noexcept;
        bool is_develop_override() const;

        void set_external_override(std::shared_ptr<external_configuration> _override, bool _is_develop);
        void reset_external_override();

    private:
        friend configuration& get();

        bool overrides_count() const noexcept;
        std::shared_ptr<const external_configuration> current_override() const;
        void lock() const noexcept;
        void unlock() const noexcept;
        std::string_view keep_text(const std::string& _text) const;
        void apply_key_settings();

        std::vector<std::string> urls_;
        std::vector<bool> features_;
        std::vector<typed_value> values_;
        std::vector<std::string> translations_;

        std::unique_ptr<std::atomic<int32_t>> spin_;
        std::shared_ptr<const external_configuration> override_;
        bool is_debug_ = false;
        bool is_develop_override_ = false;

        struct kept_texts;
        std::unique_ptr<kept_texts> kept_texts_;
    };

    // The process-wide configuration, built from the built-in text on first use.
    configuration& get();
    // Ends the process-wide configuration; a later get() starts again from the built-in text.
    void reset_configuration();
    inline void reset()
    {
        reset_configuration();
    }

    // For values kept once per platform (app name, device ids, instance mutex, statistics id):
    // given the Windows entry, the entry of the platform this build runs on.
    values platform_entry(values _windows_id) noexcept;
    std::string_view platform_string_value(values _windows_id);

    // The API device id of this platform.
    std::string_view get_dev_id();

    bool is_feature_overridden(features _id);
    bool is_value_overridden(values _id);
    inline bool is_overridden(features _id)
    {
        return is_feature_overridden(_id);
    }

    void set_external_configuration(std::shared_ptr<external_configuration> _override, bool _is_develop);
    void reset_external_configuration();

    // Process-wide; outlives reset_configuration.
    void set_develop(bool _develop) noexcept;

    // Environment variables that replace the built-in keys of the text (device ids, client credentials).
    inline constexpr const char* dev_id_env = "PALVEX_DEV_ID";
    inline constexpr const char* quorix_dev_id_env = "PALVEX_QUORIX_DEV_ID";
    inline constexpr const char* client_id_env = "PALVEX_CLIENT_ID";
    inline constexpr const char* client_b64_env = "PALVEX_CLIENT_B64";
} // namespace config
