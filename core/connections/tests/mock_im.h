#pragma once

#include <gmock/gmock.h>

#include "core/connections/null_im.h"
#include "core/archive/thread_parent_topic.h"
#include "core/connections/voip_peer_slot.h"
#include "core/connections/wim/conference_params.h"
#include "core/privacy_settings.h"
#include "core/tasks/task.h"
#include "core/memory_stats/memory_stats_report.h"
#include "core/search/search_patterns.h"

namespace core_testing
{
    // The session operations that the container's handlers call, as gmock methods; every other
    // operation does nothing.
    class mock_im : public core::null_im
    {
    public:
        // Out of line: the vtable and all mock methods are then instantiated once, in mock_im.cpp,
        // not in every test that includes this header.
        mock_im();
        ~mock_im() override;

        // Sign-in and account.
        MOCK_METHOD(void, connect, (), (override));
        MOCK_METHOD(void, login, (int64_t, const core::login_info&), (override));
        MOCK_METHOD(void, login_get_sms_code, (int64_t, const std::string&, const std::string&, const std::string&, bool), (override));
        MOCK_METHOD(void, login_by_phone, (int64_t, const core::phone_info&), (override));
        MOCK_METHOD(void, login_by_oauth2, (int64_t, std::string_view), (override));
        MOCK_METHOD(void, login_by_token, (int64_t, std::string_view), (override));
        MOCK_METHOD(void, attach_phone, (int64_t, const core::phone_info&), (override));
        MOCK_METHOD(std::string, get_login, (), (const, override));
        MOCK_METHOD(void, erase_auth_data, (), (override));
        MOCK_METHOD(void, logout, (completion), (override));
        MOCK_METHOD(void, phoneinfo, (int64_t, const std::string&, const std::string&), (override));
        MOCK_METHOD(void, restart_session, (bool), (override));
        MOCK_METHOD(void, get_ostim_key, (int64_t, const std::string&), (override));
        MOCK_METHOD(void, send_notify_sms, (std::string_view), (override));
        MOCK_METHOD(bool, has_valid_login, (), (const, override));
        MOCK_METHOD(void, get_code_by_phone_call, (const std::string&), (override));
        MOCK_METHOD(void, set_local_pin, (const std::string&), (override));
        MOCK_METHOD(void, enter_local_pin, (int64_t, const std::string&), (override));
        MOCK_METHOD(void, disable_local_pin, (int64_t), (override));
        MOCK_METHOD(void, get_silent_token, (int64_t, const std::string&), (override));
        MOCK_METHOD(void, get_sessions, (), (override));
        MOCK_METHOD(void, reset_session, (std::string_view), (override));
        MOCK_METHOD(void, get_providers_list, (int64_t), (override));
        MOCK_METHOD(void, provider_auth_callback, (int64_t, const std::string&, const std::string&), (override));
        MOCK_METHOD(void, provider_edit_auth_callback,
                    (int64_t, const std::string&, const std::string&, const std::string&, const std::string&), (override));

        // Messages and history.
        MOCK_METHOD(void, send_message, (int64_t, core::coll_helper&), (override));
        MOCK_METHOD(void, update_message, (int64_t, core::coll_helper&), (override));
        MOCK_METHOD(void, send_message_typing, (int64_t, const std::string&, const int32_t&, const std::string&), (override));
        MOCK_METHOD(void, get_archive_messages_buddies, (int64_t, const std::string&, std::shared_ptr<std::vector<int64_t>>, bool),
                    (override));
        MOCK_METHOD(void, get_archive_messages, (int64_t, const std::string&, int64_t, int64_t, int64_t, bool, bool, bool), (override));
        MOCK_METHOD(void, get_mentions, (int64_t, std::string_view), (override));
        MOCK_METHOD(void, get_message_context, (int64_t, const std::string&, int64_t), (override));
        MOCK_METHOD(void, delete_archive_messages, (int64_t, const std::string&, const std::vector<core::archive::delete_message>&),
                    (override));
        MOCK_METHOD(void, delete_archive_messages_from, (int64_t, const std::string&, int64_t), (override));
        MOCK_METHOD(void, delete_archive_all_messages, (int64_t, std::string_view), (override));
        MOCK_METHOD(void, make_archive_holes, (int64_t, const std::string&), (override));
        MOCK_METHOD(void, invalidate_archive_history, (int64_t, const std::string&), (override));
        MOCK_METHOD(void, invalidate_message_data, (int64_t, const std::string&, std::vector<int64_t>), (override));
        MOCK_METHOD(void, invalidate_message_data, (int64_t, const std::string&, int64_t, int64_t, int64_t), (override));
        MOCK_METHOD(void, scheduled_messages_get, (int64_t, const std::string&, bool), (override));
        MOCK_METHOD(void, scheduled_messages_flush, (int64_t, const std::string&, const std::vector<int64_t>&), (override));
        MOCK_METHOD(void, scheduled_messages_cancel, (int64_t, const std::string&, bool, const std::vector<int64_t>&), (override));
        MOCK_METHOD(void, set_last_read, (const std::string&, int64_t, int32_t), (override));
        MOCK_METHOD(void, set_last_read_mention, (const std::string&, int64_t), (override));
        MOCK_METHOD(void, set_last_read_partial, (const std::string&, int64_t), (override));
        MOCK_METHOD(void, close_stranger, (const std::string&), (override));
        MOCK_METHOD(void, hide_dlg_state, (const std::string&), (override));
        MOCK_METHOD(void, get_dialog_gallery,
                    (int64_t, const std::string&, const std::vector<std::string>&, core::archive::gallery_entry_id, int32_t, bool),
                    (override));
        MOCK_METHOD(void, get_dialog_gallery_by_msg, (int64_t, const std::string&, const std::vector<std::string>&, int64_t), (override));
        MOCK_METHOD(void, request_gallery_state, (const std::string&), (override));
        MOCK_METHOD(void, get_gallery_index, (const std::string&, const std::vector<std::string>&, int64_t, int64_t), (override));
        MOCK_METHOD(void, make_gallery_hole, (const std::string&, int64_t, int64_t), (override));
        MOCK_METHOD(void, stop_gallery_holes_downloading, (const std::string&), (override));
        MOCK_METHOD(void, set_draft, (core::coll_helper&), (override));
        MOCK_METHOD(void, get_draft, (const std::string&), (override));
        MOCK_METHOD(void, get_unreads, (const std::string&), (override));

        // Application.
        MOCK_METHOD(void, set_last_user_activity, (int64_t), (override));

        // Application, search, threads, chats, folders, files, users and stickers.
        MOCK_METHOD(void, remove_members, (std::string, std::vector<std::string>), (override));
        MOCK_METHOD(void, add_members, (std::string, std::vector<std::string>, bool), (override));
        MOCK_METHOD(void, get_contact_avatar, (int64_t, const std::string&, int32_t, bool), (override));
        MOCK_METHOD(void, show_contact_avatar, (int64_t, const std::string&, int32_t), (override));
        MOCK_METHOD(void, remove_contact_avatars, (int64_t, const std::string&), (override));
        MOCK_METHOD(void, add_opened_dialog, (const std::string&), (override));
        MOCK_METHOD(void, remove_opened_dialog, (const std::string&), (override));
        MOCK_METHOD(void, get_stickers_meta, (int64_t, std::string_view), (override));
        MOCK_METHOD(void, get_sticker, (int64_t, int32_t, int32_t, const core::tools::filesharing_id&, int32_t), (override));
        MOCK_METHOD(void, get_sticker_cancel, (std::vector<core::tools::filesharing_id>, int32_t), (override));
        MOCK_METHOD(void, get_stickers_pack_info, (int64_t, int32_t, const std::string&, const core::tools::filesharing_id&), (override));
        MOCK_METHOD(void, add_stickers_pack, (int64_t, std::string), (override));
        MOCK_METHOD(void, remove_stickers_pack, (int64_t, int32_t, std::string), (override));
        MOCK_METHOD(void, get_stickers_store, (int64_t), (override));
        MOCK_METHOD(void, search_stickers_store, (int64_t, const std::string&), (override));
        MOCK_METHOD(void, get_set_icon_big, (int64_t, int32_t), (override));
        MOCK_METHOD(void, clean_set_icon_big, (int64_t, int32_t), (override));
        MOCK_METHOD(void, set_sticker_order, (int64_t, const std::vector<int32_t>&), (override));
        MOCK_METHOD(void, get_fs_stickers_by_ids, (int64_t, (std::vector<std::pair<int32_t, int32_t>>)), (override));
        MOCK_METHOD(void, get_stickers_suggests, (std::string, std::string), (override));
        MOCK_METHOD(void, get_smartreplies, (std::string, int64_t, std::vector<int32_t>), (override));
        MOCK_METHOD(void, clear_smartreply_suggests, (std::string_view), (override));
        MOCK_METHOD(void, clear_smartreply_suggests_for_message, (std::string_view, int64_t), (override));
        MOCK_METHOD(void, load_smartreply_suggests, (std::string_view), (override));
        MOCK_METHOD(void, get_chat_home, (int64_t, const std::string&), (override));
        MOCK_METHOD(void, get_chat_info, (int64_t, const std::string&, const std::string&, int32_t), (override));
        MOCK_METHOD(void, get_chat_member_info, (int64_t, const std::string&, const std::vector<std::string>&), (override));
        MOCK_METHOD(void, get_chat_members_by_role, (int64_t, std::string_view, std::string_view, uint32_t), (override));
        MOCK_METHOD(void, get_chat_members_next_page, (int64_t, std::string_view, std::string_view, uint32_t), (override));
        MOCK_METHOD(void, search_chat_members, (int64_t, std::string_view, std::string_view, std::string_view, uint32_t), (override));
        MOCK_METHOD(void, search_chat_members_next_page, (int64_t, std::string_view, std::string_view, uint32_t), (override));
        MOCK_METHOD(void, get_chat_contacts, (int64_t, const std::string&, const std::string&, uint32_t), (override));
        MOCK_METHOD(void, get_thread_subscribers, (int64_t, std::string_view, std::string_view, uint32_t), (override));
        MOCK_METHOD(void, get_thread_subscribers_next_page, (int64_t, std::string_view, std::string_view, uint32_t), (override));
        MOCK_METHOD(void, search_thread_subscribers, (int64_t, std::string_view, std::string_view, std::string_view, uint32_t), (override));
        MOCK_METHOD(void, search_thread_subscribers_next_page, (int64_t, std::string_view, std::string_view, uint32_t), (override));
        MOCK_METHOD(void, set_thread_autosubscribe, (int64_t, const std::string&, bool), (override));
        MOCK_METHOD(void, check_themes_meta_updates, (int64_t), (override));
        MOCK_METHOD(void, get_theme_wallpaper, (std::string_view), (override));
        MOCK_METHOD(void, get_theme_wallpaper_preview, (std::string_view), (override));
        MOCK_METHOD(void, set_user_wallpaper, (std::string_view, core::tools::binary_stream), (override));
        MOCK_METHOD(void, resolve_pending, (int64_t, const std::string&, const std::vector<std::string>&, bool), (override));
        MOCK_METHOD(void, create_chat, (int64_t, const std::string&, const std::string&, std::vector<std::string>, core::wim::chat_params),
                    (override));
        MOCK_METHOD(void, mod_chat_params, (int64_t, const std::string&, core::wim::chat_params), (override));
        MOCK_METHOD(void, mod_chat_name, (int64_t, const std::string&, const std::string&), (override));
        MOCK_METHOD(void, mod_chat_about, (int64_t, const std::string&, const std::string&), (override));
        MOCK_METHOD(void, mod_chat_rules, (int64_t, const std::string&, const std::string&), (override));
        MOCK_METHOD(void, set_attention_attribute, (int64_t, std::string, bool, bool), (override));
        MOCK_METHOD(void, block_chat_member, (int64_t, const std::string&, const std::string&, bool, bool), (override));
        MOCK_METHOD(void, set_chat_member_role, (int64_t, const std::string&, const std::string&, const std::string&), (override));
        MOCK_METHOD(void, pin_chat_message, (int64_t, const std::string&, int64_t, bool), (override));
        MOCK_METHOD(void, get_mentions_suggests, (int64_t, const std::string&, const std::string&), (override));
        MOCK_METHOD(void, search_dialogs_local, (const std::string&, const std::vector<std::string>&), (override));
        MOCK_METHOD(void, search_thread_feed_local, (const std::string&, const std::string&), (override));
        MOCK_METHOD(void, search_threads_local, (const std::string&, const std::string&), (override));
        MOCK_METHOD(void, search_contacts_local, (int64_t, const core::search::search_patterns&), (override));
        MOCK_METHOD(void, get_mentions_suggests_local,
                    (int64_t, const std::string&, const std::string&, const core::search::search_patterns&), (override));
        MOCK_METHOD(void, setup_search_params, (int64_t, int32_t), (override));
        MOCK_METHOD(void, clear_search_params, (int32_t), (override));
        MOCK_METHOD(void, add_search_pattern, (std::string_view, std::string_view), (override));
        MOCK_METHOD(void, remove_search_pattern, (std::string_view, std::string_view), (override));
        MOCK_METHOD(void, hide_dialog, (const std::string&), (override));
        MOCK_METHOD(void, mute_dialog, (const std::string&, bool), (override));
        MOCK_METHOD(void, add_contact, (int64_t, const std::string&, const std::string&, const std::string&), (override));
        MOCK_METHOD(void, remove_contact, (int64_t, const std::string&), (override));
        MOCK_METHOD(void, rename_contact, (int64_t, const std::string&, const std::string&), (override));
        MOCK_METHOD(void, ignore_contact, (int64_t, const std::string&, bool), (override));
        MOCK_METHOD(void, get_ignore_list, (int64_t), (override));
        MOCK_METHOD(void, mute_contact, (int64_t, const std::string&, int64_t, bool, bool), (override));
        MOCK_METHOD(void, set_contact_counter, (int64_t, const std::string&, bool), (override));
        MOCK_METHOD(void, pin_chat, (const std::string&), (override));
        MOCK_METHOD(void, unpin_chat, (const std::string&), (override));
        MOCK_METHOD(void, voip_call_start, (const std::vector<std::string>&, const core::voip_call_start_flags&), (override));
        MOCK_METHOD(void, voip_call_create, (const std::string&, const std::string&), (override));
        MOCK_METHOD(void, voip_call_start_created, (const std::string&, const std::string&), (override));
        MOCK_METHOD(void, voip_add_window, (intptr_t, const std::string&), (override));
        MOCK_METHOD(void, voip_remove_window, (intptr_t), (override));
        MOCK_METHOD(void, voip_call_decline, (const core::voip_call_peer&, bool, bool), (override));
        MOCK_METHOD(void, voip_call_accept, (const std::string&, bool), (override));
        MOCK_METHOD(void, voip_call_stop, (), (override));
        MOCK_METHOD(void, on_voip_proto_msg, (const std::string&, bool, const char*, size_t, proto_completion), (override));
        MOCK_METHOD(void, voip_update, (), (override));
        MOCK_METHOD(void, voip_reset, (), (override));
        MOCK_METHOD(void, voip_hand_raised, (bool), (override));
        MOCK_METHOD(void, voip_max_slots, (int32_t), (override));
        MOCK_METHOD(void, voip_local_audio, (bool), (override));
        MOCK_METHOD(void, voip_local_video, (bool), (override));
        MOCK_METHOD(void, voip_audio_playback_mute, (bool), (override));
        MOCK_METHOD(void, voip_moderate_command, (const std::vector<std::string>&, int32_t), (override));
        MOCK_METHOD(void, voip_sounds_mute, (bool), (override));
        MOCK_METHOD(void, voip_virtual_background, (bool, bool, const std::string&, const std::string&, const std::string&), (override));
        MOCK_METHOD(void, voip_change_slots, (const std::vector<core::voip_peer_slot>&), (override));
        MOCK_METHOD(void, send_voip_calls_quality_report,
                    (int32_t, const std::string&, const std::vector<std::string>&, const std::string&), (override));
        MOCK_METHOD(void, upload_file_sharing, (int64_t, core::coll_helper&), (override));
        MOCK_METHOD(void, get_file_sharing_preview_size, (int64_t, const std::string&, int32_t), (override));
        MOCK_METHOD(void, download_file_sharing_metainfo, (int64_t, const core::tools::filesharing_id&), (override));
        MOCK_METHOD(void, download_mini_app_icon, (int64_t, core::coll_helper&), (override));
        MOCK_METHOD(void, download_file_sharing,
                    (int64_t, const std::string&, const std::string&, bool, const std::string&, const std::string&, bool), (override));
        MOCK_METHOD(void, download_image, (int64_t, const std::string&, const std::string&, bool, int32_t, int32_t, bool, bool),
                    (override));
        MOCK_METHOD(void, download_link_metainfo, (int64_t, const std::string&, int32_t, int32_t, bool, const std::string&), (override));
        MOCK_METHOD(void, cancel_loader_task, (const std::string&, std::optional<int64_t>), (override));
        MOCK_METHOD(void, abort_file_sharing_download, (const std::string&, std::optional<int64_t>), (override));
        MOCK_METHOD(void, abort_file_sharing_upload, (int64_t, const std::string&, const std::string&), (override));
        MOCK_METHOD(void, raise_download_priority, (int64_t), (override));
        MOCK_METHOD(void, get_external_file_path, (int64_t, const std::string&), (override));
        MOCK_METHOD(void, on_contact_switched, (const std::string&), (override));
        MOCK_METHOD(void, speech_to_text, (int64_t, const std::string&, const std::string&), (override));
        MOCK_METHOD(void, search_contacts_server, (int64_t, std::string_view, std::string_view), (override));
        MOCK_METHOD(void, sync_address_book, (int64_t, const std::string&, const std::vector<std::string>&), (override));
        MOCK_METHOD(void, search_in_dialog_server, (int64_t, std::string_view, std::string_view), (override));
        MOCK_METHOD(void, search_dialogs_server, (int64_t, std::string_view), (override));
        MOCK_METHOD(void, search_dialogs_server_next_page, (int64_t, std::string_view, std::string_view), (override));
        MOCK_METHOD(void, search_threads_server, (int64_t, std::string_view, std::string_view), (override));
        MOCK_METHOD(void, search_threads_server_next_page, (int64_t, std::string_view, std::string_view), (override));
        MOCK_METHOD(void, update_profile, (int64_t, (const std::vector<std::pair<std::string, std::string>>&)), (override));
        MOCK_METHOD(void, join_live_chat, (int64_t, const std::string&), (override));
        MOCK_METHOD(void, set_avatar, (int64_t, core::tools::binary_stream, const std::string&, bool), (override));
        MOCK_METHOD(void, get_voip_calls_quality_popup_conf, (int64_t, const std::string&, const std::string&), (override));
        MOCK_METHOD(void, get_logs_path, (int64_t), (override));
        MOCK_METHOD(void, remove_content_cache, (int64_t), (override));
        MOCK_METHOD(void, clear_avatars, (int64_t), (override));
        MOCK_METHOD(void, remove_quirox_stg, (int64_t), (override));
        MOCK_METHOD(void, report_contact, (int64_t, const std::string&, const std::string&, bool), (override));
        MOCK_METHOD(void, report_stickerpack, (int32_t, const std::string&), (override));
        MOCK_METHOD(void, report_sticker, (const std::string&, const std::string&, const std::string&, const std::string&), (override));
        MOCK_METHOD(void, report_message, (int64_t, const std::string&, const std::string&, const std::string&, const std::string&),
                    (override));
        MOCK_METHOD(void, accept_gdpr_agreement, (int64_t), (override));
        MOCK_METHOD(void, request_memory_usage, (int64_t), (override));
        MOCK_METHOD(void, report_memory_usage, (int64_t, int64_t, const core::memory_stats::partial_response&), (override));
        MOCK_METHOD(void, get_ram_usage, (int64_t), (override));
        MOCK_METHOD(void, get_id_info, (int64_t, std::string_view), (override));
        MOCK_METHOD(void, get_user_info, (int64_t, const std::string&), (override));
        MOCK_METHOD(void, get_user_pbx_info, (int64_t, const std::string&), (override));
        MOCK_METHOD(void, get_user_last_seen, (int64_t, std::vector<std::string>), (override));
        MOCK_METHOD(void, get_privacy_settings, (int64_t), (override));
        MOCK_METHOD(void, check_nick, (int64_t, const std::string&, bool), (override));
        MOCK_METHOD(void, check_group_nick, (int64_t, const std::string&), (override));
        MOCK_METHOD(void, get_common_chats, (int64_t, const std::string&), (override));
        MOCK_METHOD(void, get_poll, (int64_t, const std::string&), (override));
        MOCK_METHOD(void, vote_in_poll, (int64_t, const std::string&, const std::string&), (override));
        MOCK_METHOD(void, revoke_vote, (int64_t, const std::string&), (override));
        MOCK_METHOD(void, stop_poll, (int64_t, const std::string&), (override));
        MOCK_METHOD(void, create_folder, (int64_t, const std::string&, const std::vector<std::string>&), (override));
        MOCK_METHOD(void, delete_folder, (int64_t, int32_t), (override));
        MOCK_METHOD(void, rename_folder, (int64_t, int32_t, const std::string&), (override));
        MOCK_METHOD(void, reorder_folders, (int64_t, const std::vector<int32_t>&), (override));
        MOCK_METHOD(void, modify_folder_chats, (int64_t, const std::vector<std::string>&, const std::vector<std::string>&, int32_t),
                    (override));
        MOCK_METHOD(void, get_folder_content, (int64_t, int32_t), (override));
        MOCK_METHOD(void, request_folders, (int64_t), (override));
        MOCK_METHOD(void, load_local_pins, (), (override));
        MOCK_METHOD(void, pin_folder_contact, (int64_t, int32_t, const std::string&, bool), (override));
        MOCK_METHOD(void, pin_archived_contact, (int64_t, const std::string&, bool), (override));
        MOCK_METHOD(void, request_initial_tasks, (int64_t), (override));
        MOCK_METHOD(void, update_task_last_used, (int64_t, const std::string&), (override));
        MOCK_METHOD(void, group_subscribe, (int64_t, std::string_view, std::string_view), (override));
        MOCK_METHOD(void, cancel_group_subscription, (int64_t, std::string_view, std::string_view), (override));
        MOCK_METHOD(void, suggest_group_nick, (int64_t, const std::string&, bool), (override));
        MOCK_METHOD(void, get_bot_callback_answer, (const int64_t&, std::string_view, std::string_view, int64_t), (override));
        MOCK_METHOD(void, start_bot, (int64_t, std::string_view, std::string_view), (override));
        MOCK_METHOD(void, get_conference, (int64_t, std::string_view), (override));
        MOCK_METHOD(void, cancel_join_request, (std::string), (override));
        MOCK_METHOD(void, cancel_chat_invitation, (std::string, std::string), (override));
        MOCK_METHOD(void, get_reactions, (int64_t, const std::string&, std::shared_ptr<std::vector<int64_t>>, bool), (override));
        MOCK_METHOD(void, add_reaction, (int64_t, int64_t, const std::string&, const std::string&, const std::vector<std::string>&),
                    (override));
        MOCK_METHOD(void, remove_reaction, (int64_t, int64_t, const std::string&), (override));
        MOCK_METHOD(void, list_reactions,
                    (int64_t, int64_t, const std::string&, const std::string&, const std::string&, const std::string&, int64_t),
                    (override));
        MOCK_METHOD(void, set_status, (std::string_view, int64_t, std::string_view), (override));
        MOCK_METHOD(void, subscribe_status, (std::vector<std::string>), (override));
        MOCK_METHOD(void, unsubscribe_status, (std::vector<std::string>), (override));
        MOCK_METHOD(void, subscribe_user_state, (const std::vector<std::string>&), (override));
        MOCK_METHOD(void, unsubscribe_user_state, (const std::vector<std::string>&), (override));
        MOCK_METHOD(void, subscribe_call_room_info, (const std::string&), (override));
        MOCK_METHOD(void, unsubscribe_call_room_info, (const std::string&), (override));
        MOCK_METHOD(void, subscribe_task, (const std::string&), (override));
        MOCK_METHOD(void, unsubscribe_task, (const std::string&), (override));
        MOCK_METHOD(void, subscribe_thread, (std::vector<std::string>), (override));
        MOCK_METHOD(void, unsubscribe_thread, (std::vector<std::string>), (override));
        MOCK_METHOD(void, subscribe_filesharing_antivirus, (const core::tools::filesharing_id&), (override));
        MOCK_METHOD(void, unsubscribe_filesharing_antivirus, (const core::tools::filesharing_id&), (override));
        MOCK_METHOD(void, subscribe_filesharing_cloud_status, (const core::tools::filesharing_id&), (override));
        MOCK_METHOD(void, unsubscribe_filesharing_cloud_status, (const core::tools::filesharing_id&), (override));
        MOCK_METHOD(void, subscribe_mails_counter, (), (override));
        MOCK_METHOD(void, unsubscribe_mails_counter, (), (override));
        MOCK_METHOD(void, subscribe_tasks_counter, (), (override));
        MOCK_METHOD(void, unsubscribe_tasks_counter, (), (override));
        MOCK_METHOD(void, subscribe_mini_apps_settings, (), (override));
        MOCK_METHOD(void, unsubscribe_mini_apps_settings, (), (override));
        MOCK_METHOD(void, read_mini_apps_settings, (), (override));
        MOCK_METHOD(void, get_emoji, (int64_t, std::string_view, int32_t), (override));
        MOCK_METHOD(void, group_inviteblacklist_add, (std::vector<std::string>), (override));
        MOCK_METHOD(void, group_inviteblacklist_del, (std::vector<std::string>, bool), (override));
        MOCK_METHOD(void, group_inviteblacklist_search, (int64_t, std::string_view, std::string_view, uint32_t), (override));
        MOCK_METHOD(void, group_inviteblacklist_in_cl, (std::string_view, uint32_t), (override));
        MOCK_METHOD(void, thread_subscribe, (int64_t, std::string_view), (override));
        MOCK_METHOD(void, thread_unsubscribe, (int64_t, std::string_view), (override));
        MOCK_METHOD(void, get_thread_info, (int64_t, std::string_view), (override));
        MOCK_METHOD(void, get_threads_feed, (int64_t, const std::string&), (override));
        MOCK_METHOD(void, add_chat_thread, (std::string_view, int64_t, std::string_view), (override));
        MOCK_METHOD(void, remove_chat_thread, (std::string_view, int64_t), (override));
        MOCK_METHOD(void, remove_chat_thread, (std::string_view, std::string_view), (override));
        MOCK_METHOD(void, get_tasks_miniapp_aimsid, (std::string_view, bool), (override));
        MOCK_METHOD(void, get_miniapp, (int64_t, const std::string&, const std::string&, const std::string&, const std::string&),
                    (override));
        MOCK_METHOD(void, save_file_to_cloud, (int64_t, const core::tools::filesharing_id&, const std::string&), (override));
        MOCK_METHOD(void, cancel_save_to_cloud, (int64_t, const core::tools::filesharing_id&), (override));
        MOCK_METHOD(void, open_cloud_file, (int64_t, const core::tools::filesharing_id&), (override));
        MOCK_METHOD(void, search_user_tags, (int64_t, const std::string&), (override));
        MOCK_METHOD(void, get_archived_chats, (int64_t), (override));
        MOCK_METHOD(void, edit_archived_chats, (int64_t, std::vector<std::string>, std::vector<std::string>), (override));
        MOCK_METHOD(void, migrate_unimportant_chats, (), (override));
        MOCK_METHOD(void, set_privacy_settings, (int64_t, core::privacy_settings), (override));
        MOCK_METHOD(void, create_task, (int64_t, const core::tasks::task&), (override));
        MOCK_METHOD(void, edit_task, (int64_t, const core::tasks::task_change&), (override));
        MOCK_METHOD(void, create_conference, (int64_t, const core::wim::conference_params&, bool), (override));
        MOCK_METHOD(void, create_conference_v1, (int64_t, std::string_view, bool, std::vector<std::string>, bool), (override));
        MOCK_METHOD(void, update_conference, (int64_t, std::string_view, const core::wim::conference_params&), (override));
        MOCK_METHOD(void, add_thread, (int64_t, core::archive::thread_parent_topic), (override));
    };
} // namespace core_testing
