#include "config.h"

#include <array>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_set>

#include <rapidjson/document.h>

#include "product_config_text.h"

namespace config
{
    namespace
    {
        enum class value_kind
        {
            integer,
            text
        };

        struct value_key
        {
            std::string_view key; // empty: no key is read
            value_kind kind;
        };

        constexpr std::array<std::string_view, url_count> url_keys = {
            "base",
            "base_binary",
            "files_parser_url",
            "profile",
            "profile_hollis",
            "auth_ostwen",
            "oauth_url",
            "token_url",
            "redirect_uri",
            "r_ostwen",
            "win_ostwen",
            "read_msg",
            "stickerpack_share",
            "partner_web",
            "update_win_alpha",
            "update_win_beta",
            "update_win_release",
            "update_mac_alpha",
            "update_mac_beta",
            "update_mac_release",
            "update_linux_alpha_32",
            "update_linux_alpha_64",
            "update_linux_beta_32",
            "update_linux_beta_64",
            "update_linux_release_32",
            "update_linux_release_64",
            "quorix",
            "stat_base",
            "feedback",
            "legal_terms",
            "legal_privacy_policy",
            "installer_help",
            "data_visibility",
            "password_recovery",
            "zstd_request_dict",
            "zstd_response_dict",
            "attach_phone_url",
            "update_app_url",
            "vcs_room",
            "dns_cache",
            "external_emoji",
            "privacy_policy_url",
            "terms_of_use_url",
            "restriction",
            "processing_of_personal_data",
            "delete_account_url",
            "delete_account_url_email",
            "updates_custom_landing_url",
            "updates_saas_landing_url",
            "tracer_url",
        };

        constexpr std::array<std::string_view, feature_count> feature_keys = {
            "feedback_selected",
            "new_avatar_rapi",
            "ptt_recognition",
            "snippet_in_chat",
            "add_contact",
            "remove_contact",
            "force_avatar_update",
            "call_quality_stat",
            "show_data_visibility_link",
            "show_security_call_link",
            "contact_us_via_mail_default",
            "searchable_recents_placeholder",
            "auto_accepted_gdpr",
            "phone_allowed",
            "show_attach_phone_number_popup",
            "attach_phone_number_popup_modal",
            "login_by_phone_allowed",
            "login_by_mail_default",
            "login_by_uin_allowed",
            "login_by_oauth2_allowed",
            "forgot_password",
            "explained_forgot_password",
            "unknown_contacts",
            "stranger_contacts",
            "otp_login",
            "hiding_message_text_enabled",
            "hiding_message_info_enabled",
            "changeable_name",
            "allow_contacts_rename",
            "avatar_change_allowed",
            "beta_update",
            "ssl_verify",
            "profile_hollis_as_domain_url",
            "need_gdpr_window",
            "need_introduce_window",
            "has_nicknames",
            "zstd_request_enabled",
            "zstd_response_enabled",
            "external_phone_attachment",
            "external_url_config",
            "quorix_enabled",
            "sticker_suggests",
            "sticker_suggests_server",
            "smartreplies",
            "spell_check",
            "favorites_message_onpremise",
            "info_change_allowed",
            "call_link_v2_enabled",
            "vcs_call_by_link_enabled",
            "vcs_webinar_enabled",
            "statuses_enabled",
            "global_contact_search_allowed",
            "show_reactions",
            "open_vuxcom_link",
            "statistics",
            "statistics_statlyn",
            "force_update_check_allowed",
            "call_room_info_enabled",
            "store_version",
            "otp_login_open_mail_link",
            "dns_workaround_enabled",
            "external_emoji",
            "show_your_invites_to_group_enabled",
            "group_invite_blacklist_enabled",
            "contact_us_via_backend",
            "invite_by_sms",
            "show_sms_notify_setting",
            "silent_message_delete",
            "remove_deleted_from_notifications",
            "long_path_tooltip_enabled",
            "installer_crash_send",
            "custom_statuses_enabled",
            "formatting_in_bubbles",
            "formatting_in_input",
            "need_contacts_tab",
            "need_mail_tab",
            "need_mention_description",
            "apps_bar_enabled",
            "status_in_apps_bar",
            "threads_enabled",
            "support_shared_federation_stickerpacks",
            "url_ftp_protocols_allowed",
            "url_smb_protocol_allowed",
            "draft_enabled",
            "message_corner_menu",
            "task_creation_in_chat_enabled",
            "smartreply_suggests_feature_enabled",
            "smartreply_suggests_text",
            "smartreply_suggests_stickers",
            "smartreply_suggests_for_quotes",
            "compact_mode_by_default",
            "expanded_gallery",
            "restricted_files_enabled",
            "antivirus_check_enabled",
            "antivirus_check_progress_visible",
            "external_user_agreement",
            "user_agreement_enabled",
            "delete_account_enabled",
            "delete_account_via_admin",
            "has_registry_about",
            "calendar_self_auth",
            "mail_self_auth",
            "cloud_self_auth",
            "digital_assistant_search_positioning",
            "leading_last_name",
            "report_messages_enabled",
            "about_extra_title",
            "save_to_cloud_enabled",
            "livechat_deeplink_enabled",
            "compose_email_from_profile_enabled",
            "create_calendar_event_from_profile_enabled",
            "voip_network_quality_notification_enabled",
            "voip_call_recording_enabled",
            "voip_blur_background_enabled",
            "voip_moderation_enabled",
            "voip_webinar_mode_enabled",
            "voip_chats_enabled",
            "voip_preview_enabled",
            "default_call_start_confirmation_disabled",
            "abort_call_on_lock",
            "user_agreement_first",
            "force_use_external_config_preset_url",
            "enable_as_mail_client",
            "temporary_mute",
            "enable-user-state-subscribe",
            "mute_counter_split",
            "about_based_on",
            "login_by_oauth2_no_usersn",
            "archive_enabled",
            "glenta_enabled",
            "folders-enabled",
            "scheduled_messages_enabled",
            "group_policy_enabled",
            "force_update_enabled",
            "pin-chats-enabled",
            "personal-messaging-pins-enabled",
            "tracer_enabled",
        };

        constexpr std::array<value_key, value_count> value_keys = {{
            {"product_path", value_kind::text},
            {"product_path_mac", value_kind::text},
            {"app_name_win", value_kind::text},
            {"app_name_mac", value_kind::text},
            {"app_name_linux", value_kind::text},
            {"user_agent_app_name", value_kind::text},
            {"client_b64", value_kind::text},
            {"client_id", value_kind::text},
            {"client_rapi", value_kind::text},
            {"oauth_type", value_kind::text},
            {"oauth_scope", value_kind::text},
            {"product_name", value_kind::text},
            {"product_name_short", value_kind::text},
            {"product_name_full", value_kind::text},
            {"main_instance_mutex_linux", value_kind::text},
            {"main_instance_mutex_win", value_kind::text},
            {"crossprocess_pipe", value_kind::text},
            {"register_url_scheme_csv", value_kind::text},
            {"installer_shortcut_win", value_kind::text},
            {"installer_menu_folder_win", value_kind::text},
            {"installer_product_exe_win", value_kind::text},
            {"installer_exe_win", value_kind::text},
            {"installer_exe_win_old", value_kind::text},
            {"installer_hkey_class_win", value_kind::text},
            {"installer_main_instance_mutex_win", value_kind::text},
            {"company_name", value_kind::text},
            {"app_user_model_win", value_kind::text},
            {"feedback_version_id", value_kind::text},
            {"feedback_platform_id", value_kind::text},
            {"feedback_aimid_id", value_kind::text},
            {"feedback_selected_id", value_kind::text},
            {"quorix_dev_id_win", value_kind::text},
            {"quorix_dev_id_mac", value_kind::text},
            {"quorix_dev_id_linux", value_kind::text},
            {"dev_id_win", value_kind::text},
            {"dev_id_mac", value_kind::text},
            {"dev_id_linux", value_kind::text},
            {"additional_fs_parser_urls_csv", value_kind::text},
            {"uins_for_send_log_csv", value_kind::text},
            {"zstd_compression_level", value_kind::integer},
            {"server_search_messages_min_symbols", value_kind::integer},
            {"server_search_contacts_min_symbols", value_kind::integer},
            {"voip_call_user_limit", value_kind::integer},
            {"voip_video_user_limit", value_kind::integer},
            {"voip_big_conference_boundary", value_kind::integer},
            {"maximum_history_file_size", value_kind::integer},
            {"external_config_preset_url", value_kind::text},
            {"client_api_version", value_kind::integer},
            {"client_api_version", value_kind::integer},
            {"server_mention_timeout", value_kind::integer},
            {"support_uin", value_kind::text},
            {"statlyn_app_id_win", value_kind::text},
            {"statlyn_app_id_mac", value_kind::text},
            {"statlyn_app_id_linux", value_kind::text},
            {"status_banner_emoji_csv", value_kind::text},
            {"draft_timeout", value_kind::integer},
            {"draft_max_len", value_kind::integer},
            {"smartreply_suggests_click_hide_timeout", value_kind::integer},
            {"smartreply_suggests_msgid_cache_size", value_kind::integer},
            {"base_retry_interval_sec", value_kind::integer},
            {"product_path_old", value_kind::text},
            {"product_name_old", value_kind::text},
            {"crossprocess_pipe_old", value_kind::text},
            {"main_instance_mutex_win_old", value_kind::text},
            {"bots_commands_disabled", value_kind::text},
            {{}, value_kind::text},
            {"service-apps-config", value_kind::text},
            {"service-apps-desktop", value_kind::text},
            {"custom-miniapps", value_kind::text},
            {"wim_parallel_packets_count", value_kind::integer},
            {"digital_assistant_bot_aimid", value_kind::text},
            {"additional_theme", value_kind::text},
            {"max_delete_files", value_kind::integer},
            {"delete_files_older_sec", value_kind::integer},
            {"cleanup_period_sec", value_kind::integer},
            {"miniapp_storage_key_max_size", value_kind::integer},
            {"miniapp_storage_value_max_size", value_kind::integer},
            {"avatar_update_interval_sec", value_kind::integer},
            {"voip-api-version", value_kind::integer},
            {"voip-config", value_kind::text},
            {"temporary_mute_max_duration", value_kind::integer},
            {"lastseen_subscription_lifetime_sec", value_kind::integer},
            {"app_download_path", value_kind::text},
            {"product_name_header", value_kind::text},
            {"custom-folders-limit", value_kind::integer},
            {"folders-refresh-timeout-secs", value_kind::integer},
            {"min_supported_version", value_kind::text},
            {"update_version", value_kind::text},
        }};

        constexpr std::array<std::string_view, translation_count> translation_keys = {
            "installer_title_win", "installer_failed_win", "installer_welcome_win", "app_title",
            "app_install_mobile",  "gdpr_welcome",         "gdpr_button",
        };

        template <typename Table> constexpr bool has_no_empty_key(const Table& _table)
        {
            for (const auto& key : _table)
            {
                if (key.empty())
                    return false;
            }
            return true;
        }
        static_assert(has_no_empty_key(url_keys) && has_no_empty_key(feature_keys) && has_no_empty_key(translation_keys));
        static_assert(value_keys[static_cast<size_t>(values::service_apps_order)].key.empty());
        static_assert(static_cast<size_t>(urls::tracer_url) + 1 == url_count);
        static_assert(static_cast<size_t>(features::tracer_enabled) + 1 == feature_count);
        static_assert(static_cast<size_t>(values::update_version) + 1 == value_count);
        static_assert(static_cast<size_t>(translations::gdpr_button) + 1 == translation_count);

        using json_value = rapidjson::Value;

        // The first member with exactly this name; null when the section is not an object or lacks it.
        const json_value* find_key(const json_value& _section, std::string_view _key)
        {
            if (!_section.IsObject() || _key.empty())
                return nullptr;
            for (auto it = _section.MemberBegin(); it != _section.MemberEnd(); ++it)
            {
                const auto& name = it->name;
                if (std::string_view(name.GetString(), name.GetStringLength()) == _key)
                    return &it->value;
            }
            return nullptr;
        }

        std::string read_text(const json_value& _section, std::string_view _key)
        {
            const auto v = find_key(_section, _key);
            if (v && v->IsString())
                return std::string(v->GetString(), v->GetStringLength());
            return {};
        }

        int64_t read_integer(const json_value& _section, std::string_view _key)
        {
            const auto v = find_key(_section, _key);
            if (v && v->IsInt64())
                return v->GetInt64();
            return 0;
        }

        bool read_bool(const json_value& _section, std::string_view _key)
        {
            const auto v = find_key(_section, _key);
            if (!v)
                return false;
            if (v->IsBool())
                return v->GetBool();
            if (v->IsInt())
                return v->GetInt() != 0;
            if (v->IsUint())
                return v->GetUint() != 0;
            return false;
        }

        template <typename Id, typename Entry> const Entry* find_first(const std::vector<std::pair<Id, Entry>>& _list, Id _id)
        {
            for (const auto& [id, entry] : _list)
            {
                if (id == _id)
                    return &entry;
            }
            return nullptr;
        }

        constexpr size_t index(urls _id)
        {
            return static_cast<size_t>(_id);
        }
        constexpr size_t index(features _id)
        {
            return static_cast<size_t>(_id);
        }
        constexpr size_t index(values _id)
        {
            return static_cast<size_t>(_id);
        }
        constexpr size_t index(translations _id)
        {
            return static_cast<size_t>(_id);
        }

        std::mutex instance_mutex;
        std::atomic<configuration*> instance{nullptr};
    } // namespace

    struct configuration::kept_texts
    {
        std::mutex mutex;
        std::unordered_set<std::string> texts; // nodes never move: views into them stay valid
    };

    configuration::configuration(const char* _text, std::size_t _length, bool _is_debug)
        : urls_(url_count), features_(feature_count, false), values_(value_count), translations_(translation_count),
          spin_(std::make_unique<std::atomic<int32_t>>(0)), is_debug_(_is_debug), kept_texts_(std::make_unique<kept_texts>())
    {
        rapidjson::Document doc;
        if (!_text || doc.Parse(_text, _length).HasParseError() || !doc.IsObject())
            return;

        const auto section = [&doc](const char* _name) -> const json_value*
        {
            const auto it = doc.FindMember(_name);
            return it == doc.MemberEnd() ? nullptr : &it->value;
        };

        const auto url_section = section("urls");
        if (!url_section)
            return;
        for (size_t i = 0; i < url_count; ++i)
            urls_[i] = read_text(*url_section, url_keys[i]);

        const auto value_section = section("values");
        if (!value_section)
            return;
        for (size_t i = 0; i < value_count; ++i)
        {
            const auto& key = value_keys[i];
            if (key.kind == value_kind::integer)
                values_[i] = read_integer(*value_section, key.key);
            else
                values_[i] = read_text(*value_section, key.key);
        }

        const auto feature_section = section("features");
        if (!feature_section)
            return;
        for (size_t i = 0; i < feature_count; ++i)
            features_[i] = read_bool(*feature_section, feature_keys[i]);
#ifdef PALVEX_TESTS
        // Test builds: the service-host override ("127.0.0.1:PORT;otp_login=0;...") also switches
        // product features, so that an end-to-end run chooses its sign-in flow.
        if (const char* over = std::getenv("PALVEX_SERVICE_HOST"))
        {
            std::string_view rest(over);
            for (auto at = rest.find(';'); at != std::string_view::npos; at = rest.find(';'))
            {
                rest.remove_prefix(at + 1);
                const auto field = rest.substr(0, rest.find(';'));
                const auto eq = field.find('=');
                if (eq == std::string_view::npos)
                    continue;
                const auto name = field.substr(0, eq);
                const auto value = field.substr(eq + 1);
                for (size_t i = 0; i < feature_count; ++i)
                {
                    if (feature_keys[i] == name)
                        features_[i] = value == "1" || value == "true";
                }
            }
        }
#endif

        const auto translation_section = section("translations");
        if (!translation_section)
            return;
        for (size_t i = 0; i < translation_count; ++i)
            translations_[i] = read_text(*translation_section, translation_keys[i]);

        if (features_[index(features::external_url_config)])
            override_ = std::make_shared<external_configuration>();
    }

    configuration::~configuration() = default;

    void configuration::lock() const noexcept
    {
        while (spin_->exchange(1, std::memory_order_acquire) != 0)
            std::this_thread::yield();
    }

    void configuration::unlock() const noexcept
    {
        spin_->store(0, std::memory_order_release);
    }

    bool configuration::overrides_count() const noexcept
    {
        return features_[index(features::external_url_config)];
    }

    std::shared_ptr<const external_configuration> configuration::current_override() const
    {
        lock();
        auto copy = override_;
        unlock();
        return copy;
    }

    bool configuration::is_on(features _id) const
    {
        if (!overrides_count() || _id == features::external_url_config)
            return features_[index(_id)];
        if (const auto current = current_override())
        {
            if (const auto on = find_first(current->feature_overrides, _id))
                return *on;
        }
        return features_[index(_id)];
    }

    typed_value configuration::value(values _id) const
    {
        if (overrides_count())
        {
            if (const auto current = current_override())
            {
                if (const auto v = find_first(current->value_overrides, _id))
                    return *v;
            }
        }
        return values_[index(_id)];
    }

    typed_value configuration::builtin_value(values _id) const
    {
        return values_[index(_id)];
    }

    std::string_view configuration::keep_text(const std::string& _text) const
    {
        // An override may be replaced while a caller still holds a view of its text, so overridden texts
        // are kept (once per distinct text) for the life of the configuration.
        std::scoped_lock lock(kept_texts_->mutex);
        return *kept_texts_->texts.insert(_text).first;
    }

    std::string_view configuration::string_value(values _id) const
    {
        if (overrides_count())
        {
            if (const auto current = current_override())
            {
                if (const auto v = find_first(current->value_overrides, _id))
                {
                    const auto text = std::get_if<std::string>(v);
                    return text ? keep_text(*text) : std::string_view();
                }
            }
        }
        const auto text = std::get_if<std::string>(&values_[index(_id)]);
        return text ? std::string_view(*text) : std::string_view();
    }

    QString configuration::qstring_value(values _id) const
    {
        const auto v = value(_id);
        if (const auto text = std::get_if<std::string>(&v))
            return QString::fromUtf8(text->data(), static_cast<int>(text->size()));
        return {};
    }

    std::string_view configuration::url(urls _id) const
    {
        return urls_[index(_id)];
    }

    std::string_view configuration::translation(translations _id) const
    {
        return translations_[index(_id)];
    }

    bool configuration::is_feature_overridden(features _id) const
    {
        if (!overrides_count() || _id == features::external_url_config)
            return false;
        const auto current = current_override();
        return current && find_first(current->feature_overrides, _id);
    }

    bool configuration::is_value_overridden(values _id) const
    {
        if (!overrides_count())
            return false;
        const auto current = current_override();
        return current && find_first(current->value_overrides, _id);
    }

    namespace config_develop_detail
    {
        std::atomic<bool> develop_switch{false};
    }

    bool configuration::is_develop() const noexcept
    {
        return config_develop_detail::develop_switch.load();
    }

    void set_develop(bool _develop) noexcept
    {
        config_develop_detail::develop_switch.store(_develop);
    }

    bool configuration::is_develop_override() const
    {
        lock();
        const auto flag = is_develop_override_;
        unlock();
        return flag;
    }

    void configuration::set_external_override(std::shared_ptr<external_configuration> _override, bool _is_develop)
    {
        std::shared_ptr<const external_configuration> previous = std::move(_override);
        lock();
        override_.swap(previous);
        is_develop_override_ = _is_develop;
        unlock();
        // the previous override is released here, outside the spin flag
    }

    void configuration::reset_external_override()
    {
        set_external_override(nullptr, false);
    }

    void configuration::apply_key_settings()
    {
        // Keys built into the text are defaults: a deployment replaces them through the environment.
        const auto replace = [this](const char* _env, values _id)
        {
            const auto setting = qgetenv(_env);
            if (!setting.isEmpty())
                values_[index(_id)] = setting.toStdString();
        };
        replace(dev_id_env, platform_entry(values::dev_id_win));
        replace(quorix_dev_id_env, platform_entry(values::quorix_dev_id_win));
        replace(client_id_env, values::client_id);
        replace(client_b64_env, values::client_b64);
    }

    configuration& get()
    {
        if (const auto existing = instance.load(std::memory_order_acquire))
            return *existing;

        std::scoped_lock lock(instance_mutex);
        if (const auto existing = instance.load(std::memory_order_relaxed))
            return *existing;

        auto created = std::make_unique<configuration>(product_config_text, false);
        created->apply_key_settings();
        instance.store(created.get(), std::memory_order_release);
        return *created.release();
    }

    void reset_configuration()
    {
        std::scoped_lock lock(instance_mutex);
        delete instance.exchange(nullptr, std::memory_order_acq_rel);
    }

    values platform_entry(values _windows_id) noexcept
    {
#if defined(__linux__)
        switch (_windows_id)
        {
        case values::app_name_win:
            return values::app_name_linux;
        case values::main_instance_mutex_win:
            return values::main_instance_mutex_linux;
        case values::quorix_dev_id_win:
            return values::quorix_dev_id_linux;
        case values::dev_id_win:
            return values::dev_id_linux;
        case values::statlyn_app_id_win:
            return values::statlyn_app_id_linux;
        default:
            break;
        }
#endif
        return _windows_id;
    }

    std::string_view platform_string_value(values _windows_id)
    {
        return get().string_value(platform_entry(_windows_id));
    }

    std::string_view get_dev_id()
    {
        return platform_string_value(values::dev_id_win);
    }

    bool is_feature_overridden(features _id)
    {
        return get().is_feature_overridden(_id);
    }

    bool is_value_overridden(values _id)
    {
        return get().is_value_overridden(_id);
    }

    void set_external_configuration(std::shared_ptr<external_configuration> _override, bool _is_develop)
    {
        get().set_external_override(std::move(_override), _is_develop);
    }

    void reset_external_configuration()
    {
        get().reset_external_override();
    }
} // namespace config
