#pragma once

#include "base_im.h"
#include "core/archive/delete_message.h"
#include "core/archive/gallery_entry_id.h"
#include "core/archive/thread_parent_topic.h"
#include "core/connections/privacy_settings.h"
#include "core/connections/wim/chat_params.h"
#include "core/connections/wim/wim_packet_params.h"
#include "core/tools/binary_stream.h"
#include "core/tools/filesharing_id.h"
#include "login_info.h"

namespace core
{
    // A session that does nothing: the IM container's sessions until the protocol session exists,
    // and the base of test doubles that care about a few operations only.
    class null_im : public base_im
    {
    public:
        using base_im::base_im;

        std::string get_uid() override { return {}; }
        void connect() override {}
        std::filesystem::path get_im_path() const override { return account_folder_name(get_id()); }
        void login(int64_t, const login_info&) override {}
        void login_get_sms_code(int64_t, const std::string&, const std::string&, const std::string&, bool) override {}
        void validate_phone(int64_t, const std::string&, const std::string&) override {}
        void login_by_phone(int64_t, const phone_info&) override {}
        void login_by_oauth2(int64_t, std::string_view) override {}
        void login_by_token(int64_t, std::string_view) override {}
        void attach_phone(int64_t, const phone_info&) override {}
        std::string get_aimsid() const override { return {}; }
        std::string get_login() const override { return {}; }
        wim::wim_packet_params make_wim_params() const override { return {}; }
        wim::wim_packet_params make_wim_params_general(bool) const override { return {}; }
        void erase_auth_data() override {}
        void start_session(wim::is_login, int64_t) override {}
        void logout(completion) override {}
        void handle_net_error(const std::string&, int32_t) override {}
        void phoneinfo(int64_t, const std::string&, const std::string&) override {}
        void clear_account_data() override {}
        void restart_session(bool) override {}
        void send_message(int64_t, coll_helper&) override {}
        void update_message(int64_t, coll_helper&) override {}
        void scheduled_messages_get(int64_t, const std::string&, bool) override {}
        void scheduled_messages_flush(int64_t, const std::string&, const std::vector<int64_t>&) override {}
        void scheduled_messages_cancel(int64_t, const std::string&, bool, const std::vector<int64_t>&) override {}
        void set_draft(coll_helper&) override {}
        void get_draft(const std::string&) override {}
        void get_unreads(const std::string&) override {}
        void send_message_typing(int64_t, const std::string&, const int32_t&, const std::string&) override {}
        void set_state(int64_t, int32_t) override {}
        void remove_members(std::string, std::vector<std::string>) override {}
        void add_members(std::string, std::vector<std::string>, bool) override {}
        void get_ostim_key(int64_t, const std::string&) override {}
        void get_contact_avatar(int64_t, const std::string&, int32_t, bool) override {}
        void show_contact_avatar(int64_t, const std::string&, int32_t) override {}
        void remove_contact_avatars(int64_t, const std::string&) override {}
        void get_archive_messages(int64_t, const std::string&, int64_t, int64_t, int64_t, bool, bool, bool) override {}
        void get_archive_messages_buddies(int64_t, const std::string&, std::shared_ptr<std::vector<int64_t>>, bool) override {}
        void set_last_read(const std::string&, int64_t, int32_t) override {}
        void set_last_read_mention(const std::string&, int64_t) override {}
        void set_last_read_partial(const std::string&, int64_t) override {}
        void hide_dlg_state(const std::string&) override {}
        void delete_archive_messages(int64_t, const std::string&, const std::vector<archive::delete_message>&) override {}
        void delete_archive_messages_from(int64_t, const std::string&, int64_t) override {}
        void delete_archive_all_messages(int64_t, std::string_view) override {}
        void get_messages_for_update(const std::string&) override {}
        void get_mentions(int64_t, std::string_view) override {}
        void get_message_context(int64_t, const std::string&, int64_t) override {}
        void add_opened_dialog(const std::string&) override {}
        void remove_opened_dialog(const std::string&) override {}
        void get_stickers_meta(int64_t, std::string_view) override {}
        void get_sticker(int64_t, int32_t, int32_t, const tools::filesharing_id&, int32_t) override {}
        void get_sticker_cancel(std::vector<tools::filesharing_id>, int32_t) override {}
        void get_stickers_pack_info(int64_t, int32_t, const std::string&, const tools::filesharing_id&) override {}
        void add_stickers_pack(int64_t, std::string) override {}
        void remove_stickers_pack(int64_t, int32_t, std::string) override {}
        void get_stickers_store(int64_t) override {}
        void search_stickers_store(int64_t, const std::string&) override {}
        void get_set_icon_big(int64_t, int32_t) override {}
        void clean_set_icon_big(int64_t, int32_t) override {}
        void set_sticker_order(int64_t, const std::vector<int32_t>&) override {}
        void get_fs_stickers_by_ids(int64_t, std::vector<std::pair<int32_t, int32_t>>) override {}
        void get_stickers_suggests(std::string, std::string) override {}
        void get_smartreplies(std::string, int64_t, std::vector<int32_t>) override {}
        void clear_smartreply_suggests(std::string_view) override {}
        void clear_smartreply_suggests_for_message(std::string_view, int64_t) override {}
        void load_smartreply_suggests(std::string_view) override {}
        void get_chat_home(int64_t, const std::string&) override {}
        void get_chat_info(int64_t, const std::string&, const std::string&, int32_t) override {}
        void get_chat_member_info(int64_t, const std::string&, const std::vector<std::string>&) override {}
        void get_chat_members_by_role(int64_t, std::string_view, std::string_view, uint32_t) override {}
        void get_chat_members_next_page(int64_t, std::string_view, std::string_view, uint32_t) override {}
        void search_chat_members(int64_t, std::string_view, std::string_view, std::string_view, uint32_t) override {}
        void search_chat_members_next_page(int64_t, std::string_view, std::string_view, uint32_t) override {}
        void get_chat_contacts(int64_t, const std::string&, const std::string&, uint32_t) override {}
        void get_thread_subscribers(int64_t, std::string_view, std::string_view, uint32_t) override {}
        void get_thread_subscribers_next_page(int64_t, std::string_view, std::string_view, uint32_t) override {}
        void search_thread_subscribers(int64_t, std::string_view, std::string_view, std::string_view, uint32_t) override {}
        void search_thread_subscribers_next_page(int64_t, std::string_view, std::string_view, uint32_t) override {}
        void set_thread_autosubscribe(int64_t, const std::string&, bool) override {}
        void check_themes_meta_updates(int64_t) override {}
        void get_theme_wallpaper(std::string_view) override {}
        void get_theme_wallpaper_preview(std::string_view) override {}
        void set_user_wallpaper(std::string_view, tools::binary_stream) override {}
        void remove_user_wallpaper(std::string_view) override {}
        void resolve_pending(int64_t, const std::string&, const std::vector<std::string>&, bool) override {}
        void create_chat(int64_t, const std::string&, const std::string&, std::vector<std::string>, wim::chat_params) override {}
        void mod_chat_params(int64_t, const std::string&, wim::chat_params) override {}
        void mod_chat_name(int64_t, const std::string&, const std::string&) override {}
        void mod_chat_about(int64_t, const std::string&, const std::string&) override {}
        void mod_chat_rules(int64_t, const std::string&, const std::string&) override {}
        void set_attention_attribute(int64_t, std::string, bool, bool) override {}
        void block_chat_member(int64_t, const std::string&, const std::string&, bool, bool) override {}
        void set_chat_member_role(int64_t, const std::string&, const std::string&, const std::string&) override {}
        void pin_chat_message(int64_t, const std::string&, int64_t, bool) override {}
        void get_mentions_suggests(int64_t, const std::string&, const std::string&) override {}
        void search_dialogs_local(const std::string&, const std::vector<std::string>&) override {}
        void search_thread_feed_local(const std::string&, const std::string&) override {}
        void search_threads_local(const std::string&, const std::string&) override {}
        void search_contacts_local(int64_t, const search::search_patterns&) override {}
        void get_mentions_suggests_local(int64_t, const std::string&, const std::string&, const search::search_patterns&) override {}
        void setup_search_params(int64_t, int32_t) override {}
        void clear_search_params(int32_t) override {}
        void add_search_pattern(std::string_view, std::string_view) override {}
        void remove_search_pattern(std::string_view, std::string_view) override {}
        std::string get_contact_friendly_name(const std::string&) override { return {}; }
        void hide_dialog(const std::string&) override {}
        void mute_dialog(const std::string&, bool) override {}
        void add_contact(int64_t, const std::string&, const std::string&, const std::string&) override {}
        void remove_contact(int64_t, const std::string&) override {}
        void rename_contact(int64_t, const std::string&, const std::string&) override {}
        void ignore_contact(int64_t, const std::string&, bool) override {}
        void get_ignore_list(int64_t) override {}
        void mute_contact(int64_t, const std::string&, int64_t, bool, bool) override {}
        void set_contact_counter(int64_t, const std::string&, bool) override {}
        void pin_chat(const std::string&) override {}
        void unpin_chat(const std::string&) override {}
        void send_notify_sms(std::string_view) override {}
        void set_outgoing_msg_count(const std::string&, int32_t) override {}
        void post_voip_msg_to_server(const std::string&, const std::string&, voip_packet_completion) override {}
        void post_voip_alloc_to_server(const std::string&, voip_packet_completion) override {}
        std::shared_ptr<wim::wim_packet> create_voip_alloc_packet(const std::string&) override { return {}; }
        std::shared_ptr<wim::wim_packet> create_voip_msg_packet(const std::string&, const std::string&) override { return {}; }
        void send_callmon_message(const std::string&) override {}
        void upload_file_sharing(int64_t, coll_helper&) override {}
        void get_file_sharing_preview_size(int64_t, const std::string&, int32_t) override {}
        void download_file_sharing_metainfo(int64_t, const tools::filesharing_id&) override {}
        void download_mini_app_icon(int64_t, coll_helper&) override {}
        void download_file_sharing(int64_t, const std::string&, const std::string&, bool, const std::string&, const std::string&, bool) override {}
        void download_image(int64_t, const std::string&, const std::string&, bool, int32_t, int32_t, bool, bool) override {}
        void download_link_metainfo(int64_t, const std::string&, int32_t, int32_t, bool, const std::string&) override {}
        void cancel_loader_task(const std::string&, std::optional<int64_t>) override {}
        void abort_file_sharing_download(const std::string&, std::optional<int64_t>) override {}
        void abort_file_sharing_upload(int64_t, const std::string&, const std::string&) override {}
        void raise_download_priority(int64_t) override {}
        bool download_file(int32_t, const std::string&, const std::string&, const std::string&, bool, download_completion) override { return false; }
        void remove_message_file_cache(const std::string&, int64_t) override {}
        void get_external_file_path(int64_t, const std::string&) override {}
        void on_contact_switched(const std::string&) override {}
        void speech_to_text(int64_t, const std::string&, const std::string&) override {}
        void search_contacts_server(int64_t, std::string_view, std::string_view) override {}
        void sync_address_book(int64_t, const std::string&, const std::vector<std::string>&) override {}
        void search_in_dialog_server(int64_t, std::string_view, std::string_view) override {}
        void search_dialogs_server(int64_t, std::string_view) override {}
        void search_dialogs_server_next_page(int64_t, std::string_view, std::string_view) override {}
        void search_threads_server(int64_t, std::string_view, std::string_view) override {}
        void search_threads_server_next_page(int64_t, std::string_view, std::string_view) override {}
        void update_profile(int64_t, const std::vector<std::pair<std::string, std::string>>&) override {}
        void join_live_chat(int64_t, const std::string&) override {}
        void set_avatar(int64_t, tools::binary_stream, const std::string&, bool) override {}
        bool has_valid_login() const override { return false; }
        void get_code_by_phone_call(const std::string&) override {}
        void get_voip_calls_quality_popup_conf(int64_t, const std::string&, const std::string&) override {}
        void get_logs_path(int64_t) override {}
        void remove_content_cache(int64_t) override {}
        void clear_avatars(int64_t) override {}
        void remove_quirox_stg(int64_t) override {}
        void report_contact(int64_t, const std::string&, const std::string&, bool) override {}
        void report_stickerpack(int32_t, const std::string&) override {}
        void report_sticker(const std::string&, const std::string&, const std::string&, const std::string&) override {}
        void report_message(int64_t, const std::string&, const std::string&, const std::string&, const std::string&) override {}
        void accept_gdpr_agreement(int64_t) override {}
        void send_stat() override {}
        void get_dialog_gallery(int64_t, const std::string&, const std::vector<std::string>&, archive::gallery_entry_id, int32_t, bool) override {}
        void get_dialog_gallery_by_msg(int64_t, const std::string&, const std::vector<std::string>&, int64_t) override {}
        void request_gallery_state(const std::string&) override {}
        void get_gallery_index(const std::string&, const std::vector<std::string>&, int64_t, int64_t) override {}
        void make_gallery_hole(const std::string&, int64_t, int64_t) override {}
        void stop_gallery_holes_downloading(const std::string&) override {}
        void request_memory_usage(int64_t) override {}
        void report_memory_usage(int64_t, int64_t, const memory_stats::partial_response&) override {}
        void get_ram_usage(int64_t) override {}
        void make_archive_holes(int64_t, const std::string&) override {}
        void invalidate_archive_history(int64_t, const std::string&) override {}
        void invalidate_message_data(int64_t, const std::string&, std::vector<int64_t>) override {}
        void invalidate_message_data(int64_t, const std::string&, int64_t, int64_t, int64_t) override {}
        void set_last_user_activity(int64_t) override {}
        void close_stranger(const std::string&) override {}
        void set_local_pin(const std::string&) override {}
        void enter_local_pin(int64_t, const std::string&) override {}
        void disable_local_pin(int64_t) override {}
        void get_id_info(int64_t, std::string_view) override {}
        void get_user_info(int64_t, const std::string&) override {}
        void get_user_pbx_info(int64_t, const std::string&) override {}
        void get_user_last_seen(int64_t, std::vector<std::string>) override {}
        void get_silent_token(int64_t, const std::string&) override {}
        void set_privacy_settings(int64_t, privacy_settings) override {}
        void get_privacy_settings(int64_t) override {}
        void check_nick(int64_t, const std::string&, bool) override {}
        void check_group_nick(int64_t, const std::string&) override {}
        void get_common_chats(int64_t, const std::string&) override {}
        void get_poll(int64_t, const std::string&) override {}
        void vote_in_poll(int64_t, const std::string&, const std::string&) override {}
        void revoke_vote(int64_t, const std::string&) override {}
        void stop_poll(int64_t, const std::string&) override {}
        void create_folder(int64_t, const std::string&, const std::vector<std::string>&) override {}
        void delete_folder(int64_t, int32_t) override {}
        void rename_folder(int64_t, int32_t, const std::string&) override {}
        void reorder_folders(int64_t, const std::vector<int32_t>&) override {}
        void modify_folder_chats(int64_t, const std::vector<std::string>&, const std::vector<std::string>&, int32_t) override {}
        void get_folder_content(int64_t, int32_t) override {}
        void request_folders(int64_t) override {}
        void load_local_pins() override {}
        void pin_folder_contact(int64_t, int32_t, const std::string&, bool) override {}
        void pin_archived_contact(int64_t, const std::string&, bool) override {}
        void create_task(int64_t, const tasks::task&) override {}
        void edit_task(int64_t, const tasks::task_change&) override {}
        void request_initial_tasks(int64_t) override {}
        void update_task_last_used(int64_t, const std::string&) override {}
        void group_subscribe(int64_t, std::string_view, std::string_view) override {}
        void cancel_group_subscription(int64_t, std::string_view, std::string_view) override {}
        void suggest_group_nick(int64_t, const std::string&, bool) override {}
        void get_bot_callback_answer(const int64_t&, std::string_view, std::string_view, int64_t) override {}
        void start_bot(int64_t, std::string_view, std::string_view) override {}
        void create_conference(int64_t, const wim::conference_params&, bool) override {}
        void create_conference_v1(int64_t, std::string_view, bool, std::vector<std::string>, bool) override {}
        void update_conference(int64_t, std::string_view, const wim::conference_params&) override {}
        void get_conference(int64_t, std::string_view) override {}
        void get_sessions() override {}
        void reset_session(std::string_view) override {}
        void set_max_parallel_packets_count(uint32_t) override {}
        void cancel_join_request(std::string) override {}
        void cancel_chat_invitation(std::string, std::string) override {}
        void get_reactions(int64_t, const std::string&, std::shared_ptr<std::vector<int64_t>>, bool) override {}
        void add_reaction(int64_t, int64_t, const std::string&, const std::string&, const std::vector<std::string>&) override {}
        void remove_reaction(int64_t, int64_t, const std::string&) override {}
        void list_reactions(int64_t, int64_t, const std::string&, const std::string&, const std::string&, const std::string&, int64_t) override {}
        void set_status(std::string_view, int64_t, std::string_view) override {}
        void subscribe_status(std::vector<std::string>) override {}
        void unsubscribe_status(std::vector<std::string>) override {}
        void subscribe_user_state(const std::vector<std::string>&) override {}
        void unsubscribe_user_state(const std::vector<std::string>&) override {}
        void subscribe_call_room_info(const std::string&) override {}
        void unsubscribe_call_room_info(const std::string&) override {}
        void subscribe_task(const std::string&) override {}
        void unsubscribe_task(const std::string&) override {}
        void subscribe_thread(std::vector<std::string>) override {}
        void unsubscribe_thread(std::vector<std::string>) override {}
        void subscribe_filesharing_antivirus(const tools::filesharing_id&) override {}
        void unsubscribe_filesharing_antivirus(const tools::filesharing_id&) override {}
        void subscribe_filesharing_cloud_status(const tools::filesharing_id&) override {}
        void unsubscribe_filesharing_cloud_status(const tools::filesharing_id&) override {}
        void subscribe_mails_counter() override {}
        void unsubscribe_mails_counter() override {}
        void subscribe_tasks_counter() override {}
        void unsubscribe_tasks_counter() override {}
        void get_providers_list(int64_t) override {}
        void edit_provider(int64_t, const std::string&, const std::string&, const std::string&, bool) override {}
        void provider_auth_callback(int64_t, const std::string&, const std::string&) override {}
        void provider_edit_auth_callback(int64_t, const std::string&, const std::string&, const std::string&, const std::string&) override {}
        void subscribe_mini_apps_settings() override {}
        void unsubscribe_mini_apps_settings() override {}
        void post_mini_apps_settings() override {}
        void read_mini_apps_settings() override {}
        void get_emoji(int64_t, std::string_view, int32_t) override {}
        void group_inviteblacklist_add(std::vector<std::string>) override {}
        void group_inviteblacklist_del(std::vector<std::string>, bool) override {}
        void group_inviteblacklist_search(int64_t, std::string_view, std::string_view, uint32_t) override {}
        void group_inviteblacklist_in_cl(std::string_view, uint32_t) override {}
        void upload_file(int64_t, coll_helper&) override {}
        void add_thread(int64_t, archive::thread_parent_topic) override {}
        void thread_subscribe(int64_t, std::string_view) override {}
        void thread_unsubscribe(int64_t, std::string_view) override {}
        void get_thread_info(int64_t, std::string_view) override {}
        void get_threads_feed(int64_t, const std::string&) override {}
        void add_chat_thread(std::string_view, int64_t, std::string_view) override {}
        void clear_chat_threads() override {}
        void remove_chat_thread(std::string_view, int64_t) override {}
        void remove_chat_thread(std::string_view, std::string_view) override {}
        void get_tasks_miniapp_aimsid(std::string_view, bool) override {}
        void get_miniapp(int64_t, const std::string&, const std::string&, const std::string&, const std::string&) override {}
        void save_file_to_cloud(int64_t, const tools::filesharing_id&, const std::string&) override {}
        void cancel_save_to_cloud(int64_t, const tools::filesharing_id&) override {}
        void open_cloud_file(int64_t, const tools::filesharing_id&) override {}
        void search_user_tags(int64_t, const std::string&) override {}
        void notify_history_droppped(const std::string&, int64_t) override {}
        void get_archived_chats(int64_t) override {}
        void edit_archived_chats(int64_t, std::vector<std::string>, std::vector<std::string>) override {}
        void migrate_unimportant_chats() override {}
    };
} // namespace core
