#include "features.h"

#include <variant>

#include <rapidjson/document.h>

#include "common.shared/config/config.h"
#include "configuration/app_config.h"
#include "connections/wim/wim_packet.h"
#include "libquorix/src/quorix.h"
#include "zdicts/builtin_dicts.h"

namespace
{
    using flag = config::features;

    constexpr int32_t scheduled_messages_min_api_version = 118;

    int64_t product_int(config::values _id, int64_t _fallback)
    {
        const auto value = config::get().value(_id);
        if (const auto number = std::get_if<int64_t>(&value))
            return *number;
        return _fallback;
    }

    bool product_flag(flag _id)
    {
        return config::get().is_on(_id);
    }

    // The remote value with the product flag as default.
    bool rule_r(const char* _key, bool _default)
    {
        return quorixlib::value_bool(_key, _default);
    }

    // An organisation that sets the flag in its external configuration fixes a lower bound:
    // the remote service may switch the feature on in addition, not off.
    bool rule_c(const char* _key, flag _flag, bool _flag_value)
    {
        const bool remote = quorixlib::value_bool(_key, _flag_value);
        return config::is_feature_overridden(_flag) ? (_flag_value || remote) : remote;
    }

    bool rule_c(const char* _key, flag _flag)
    {
        return rule_c(_key, _flag, product_flag(_flag));
    }

    bool net_compression_enabled()
    {
        const auto options = core::configuration::get_app_config();
        return options ? options->is_net_compression_enabled() : true;
    }

    std::string dict_default(config::urls _url, std::string_view _builtin_name)
    {
        const auto url = config::get().url(_url);
        return url.empty() ? std::string(_builtin_name) : "https://" + std::string(url);
    }
} // namespace

namespace core::features
{
    std::optional<int64_t> remote_int_value(std::string_view _key)
    {
        const std::string key(_key);
        // two different defaults tell a present integer from an absent one
        const auto a = quorixlib::value_int64(key.c_str(), 0);
        const auto b = quorixlib::value_int64(key.c_str(), 1);
        if (a == b)
            return a;
        return std::nullopt;
    }

    int64_t cleanup_period()
    {
        const auto minutes = quorixlib::value_int64("cleanup_period_sec", product_int(config::values::cleanup_period_sec, 600)) / 60;
        return minutes == 0 ? 10 : minutes;
    }

    int64_t delete_files_older()
    {
        const auto hours =
            quorixlib::value_int64("delete_files_older_sec", product_int(config::values::delete_files_older_sec, 604800)) / 3600;
        return hours == 0 ? 168 : hours;
    }

    int64_t max_delete_files()
    {
        return quorixlib::value_int64("max_delete_files", product_int(config::values::max_delete_files, 100));
    }

    int32_t draft_max_len()
    {
        return int32_t(quorixlib::value_int64("draft_max_len", product_int(config::values::draft_max_len, 10000)));
    }

    int64_t link_metainfo_repeat_interval()
    {
        return quorixlib::value_int("link_metainfo_repeat_interval", 60);
    }

    int32_t max_parallel_sticker_downloads()
    {
        return quorixlib::value_int("max_parallel_sticker_downloads", 10);
    }

    int64_t metainfo_repeat_interval()
    {
        return quorixlib::value_int("metainfo_repeat_interval", 1000);
    }

    int64_t oauth2_refresh_interval()
    {
        return quorixlib::value_int("oauth2_refresh_interval", 604800);
    }

    int64_t preview_repeat_interval()
    {
        return quorixlib::value_int("preview_repeat_interval", 1000);
    }

    int32_t zstd_compression_level()
    {
        static const int64_t default_level = product_int(config::values::zstd_compression_level, 3);
        return int32_t(quorixlib::value_int64("im-zstd-compression-level", default_level));
    }

    std::string zstd_dict_request()
    {
        static const std::string default_url = dict_default(config::urls::zstd_request_dict, zdicts::builtin_request_dict_name);
        return quorixlib::value_string("im-zstd-dict-request", default_url);
    }

    std::string zstd_dict_response()
    {
        static const std::string default_url = dict_default(config::urls::zstd_response_dict, zdicts::builtin_response_dict_name);
        return quorixlib::value_string("im-zstd-dict-response", default_url);
    }

    bool antivirus_check_enabled()
    {
        return rule_c("antivirus_check_enabled", flag::antivirus_check_enabled);
    }

    bool dns_workaround_enabled()
    {
        static const bool flag = product_flag(flag::dns_workaround_enabled);
        return rule_r("dns_workaround_enabled", flag);
    }

    bool draft_enabled()
    {
        return rule_r("draft_enabled", product_flag(flag::draft_enabled));
    }

    bool encryption_enabled()
    {
        return rule_r("encryption_enabled", true);
    }

    bool fallback_to_ip_mode_enabled()
    {
        return rule_r("fallback_to_ip_mode_enabled", true);
    }

    bool fetch_hotstart_enabled()
    {
        return rule_r("fetch_hotstart_enabled", true);
    }

    bool group_policy_enabled()
    {
        return product_flag(flag::group_policy_enabled);
    }

    bool notify_network_change()
    {
        return rule_r("notify_network_change", true);
    }

    bool login_by_oauth2_allowed()
    {
        return rule_r("login_by_oauth2_allowed", product_flag(flag::login_by_oauth2_allowed));
    }

    bool pin_chats_enabled()
    {
        return product_flag(flag::pin_chats_enabled);
    }

    bool glenta_enabled()
    {
        return product_flag(flag::glenta_enabled);
    }

    bool restricted_files_enabled()
    {
        return rule_c("restricted_files_enabled", flag::restricted_files_enabled);
    }

    bool restricted_files_disabled()
    {
        return !restricted_files_enabled();
    }

    bool save_to_cloud_enabled()
    {
        return product_flag(flag::save_to_cloud_enabled);
    }

    bool scheduled_messages_enabled()
    {
        bool remote = false;
        const auto text = quorixlib::value_json("scheduled-messages", std::string());
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        if (!doc.HasParseError() && doc.IsObject())
        {
            const auto enabled = doc.FindMember("enabled");
            const auto cfg = doc.FindMember("config");
            if (enabled != doc.MemberEnd() && enabled->value.IsTrue() && cfg != doc.MemberEnd() && cfg->value.IsObject())
            {
                const auto options = cfg->value.FindMember("options");
                remote = options != cfg->value.MemberEnd() && options->value.IsArray() && !options->value.Empty();
            }
        }
        return (product_flag(flag::scheduled_messages_enabled) || remote) &&
               core::wim::effective_api_version() >= scheduled_messages_min_api_version;
    }

    bool silent_message_delete()
    {
        return rule_c("silent_message_delete", flag::silent_message_delete);
    }

    bool statistics_statlyn()
    {
        return rule_r("statistics_statlyn", product_flag(flag::statistics_statlyn));
    }

    bool threads_enabled()
    {
        return rule_c("threads_enabled", flag::threads_enabled);
    }

    bool url_ftp_protocols_allowed()
    {
        static const bool flag = product_flag(flag::url_ftp_protocols_allowed);
        return rule_r("url_ftp_protocols_allowed", flag);
    }

    bool url_smb_protocol_allowed()
    {
        static const bool flag = product_flag(flag::url_smb_protocol_allowed);
        return rule_r("url_smb_protocol_allowed", flag);
    }

    bool user_state_subscribe_enabled()
    {
        return rule_c("enable-user-state-subscribe", flag::enable_user_state_subscribe);
    }

    bool call_link_v2_enabled()
    {
        return rule_r("call_link_v2_enabled", product_flag(flag::call_link_v2_enabled));
    }

    bool webp_original_accepted()
    {
        return rule_r("webp_original_accepted", true);
    }

    bool webp_preview_accepted()
    {
        return rule_r("webp_preview_accepted", true);
    }

    bool zstd_dict_request_enabled()
    {
        const bool b = product_flag(flag::zstd_request_enabled) && net_compression_enabled();
        return rule_c("im-zstd-dict-request-enabled", flag::zstd_request_enabled, b);
    }

    bool zstd_dict_response_enabled()
    {
        const bool b = product_flag(flag::zstd_response_enabled) && net_compression_enabled();
        return rule_c("im-zstd-dict-response-enabled", flag::zstd_response_enabled, b);
    }

    int64_t maximum_history_file_size()
    {
        return quorixlib::value_int64("maximum_history_file_size", product_int(config::values::maximum_history_file_size, 10485760));
    }

    bool show_sms_notify_setting()
    {
        return rule_r("show_sms_notify_setting", product_flag(flag::show_sms_notify_setting));
    }

    bool smartreply_suggests_stickers()
    {
        return rule_c("smartreply_suggests_stickers", flag::smartreply_suggests_stickers);
    }

    bool smartreply_suggests_text()
    {
        return rule_c("smartreply_suggests_text", flag::smartreply_suggests_text);
    }

    int64_t task_cache_lifetime()
    {
        return quorixlib::value_int64("task_cache_lifetime", 604800);
    }

    int64_t voip_api_version()
    {
        // the product configuration answers 0 for a value it lacks; no API version is 0
        const auto product = product_int(config::values::voip_api_version, 1);
        return quorixlib::value_int64("voip_api_version", product > 0 ? product : 1);
    }

    int32_t wim_parallel_packets_count()
    {
        const auto n = quorixlib::value_int64("wim_parallel_packets_count", product_int(config::values::wim_parallel_packets_count, 10));
        return n <= 0 ? 10 : int32_t(n);
    }
} // namespace core::features
