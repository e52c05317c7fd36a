#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The core's switchable features and tunable numbers: each a value of the remote configuration with
// a built-in default, so every accessor answers before, without or after the remote service.
// Any thread.
namespace core::features
{
    // Integer value of the remote configuration under _key; nothing while no remote configuration
    // is loaded or when it holds no integer there.
    std::optional<int64_t> remote_int_value(std::string_view _key);

    // Minutes between cache clean-ups: "cleanup_period_sec" / 60, 10 when that gives 0.
    int64_t cleanup_period();
    // Hours after which a cached file is deleted: "delete_files_older_sec" / 3600, 168 when that gives 0.
    int64_t delete_files_older();
    int64_t max_delete_files();
    int32_t draft_max_len();
    int64_t link_metainfo_repeat_interval();
    int32_t max_parallel_sticker_downloads();
    int64_t metainfo_repeat_interval();
    // Seconds.
    int64_t oauth2_refresh_interval();
    int64_t preview_repeat_interval();
    int32_t zstd_compression_level();
    // Where the dictionaries come from: "https://" and the product URL, or the built-in dictionary's name.
    std::string zstd_dict_request();
    std::string zstd_dict_response();
    // Older names of the two above.
    inline std::string zstd_request_dict_url()
    {
        return zstd_dict_request();
    }
    inline std::string zstd_response_dict_url()
    {
        return zstd_dict_response();
    }

    bool antivirus_check_enabled();
    bool dns_workaround_enabled();
    bool draft_enabled();
    bool encryption_enabled();
    bool fallback_to_ip_mode_enabled();
    bool fetch_hotstart_enabled();
    bool group_policy_enabled();
    bool notify_network_change();
    bool login_by_oauth2_allowed();
    bool pin_chats_enabled();
    bool glenta_enabled();
    bool restricted_files_enabled();
    bool restricted_files_disabled();
    bool save_to_cloud_enabled();
    bool scheduled_messages_enabled();
    bool silent_message_delete();
    bool statistics_statlyn();
    bool threads_enabled();
    bool url_ftp_protocols_allowed();
    bool url_smb_protocol_allowed();
    bool user_state_subscribe_enabled();
    bool call_link_v2_enabled();
    bool webp_original_accepted();
    bool webp_preview_accepted();
    bool zstd_dict_request_enabled();
    bool zstd_dict_response_enabled();
    int64_t maximum_history_file_size();
    bool show_sms_notify_setting();
    bool smartreply_suggests_stickers();
    bool smartreply_suggests_text();
    // Seconds.
    int64_t task_cache_lifetime();
    int64_t voip_api_version();
    // Packets the send thread runs at once; the curl handler allows twice as many transfers.
    int32_t wim_parallel_packets_count();
} // namespace core::features
