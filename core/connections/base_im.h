#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace voip_manager
{
    class VoipManager;
}

namespace core
{
    class coll_helper;
    class privacy_settings;
    struct im_login_id;
    struct login_info;
    struct phone_info;
    struct voip_peer_slot;

    namespace archive
    {
        struct delete_message;
        struct gallery_entry_id;
        struct thread_parent_topic;
    } // namespace archive
    namespace memory_stats
    {
        class memory_stats_collector;
        struct partial_response;
    } // namespace memory_stats
    namespace search
    {
        struct search_patterns;
    }
    namespace stickers
    {
        class face;
    }
    namespace tasks
    {
        struct task;
        struct task_change;
    } // namespace tasks
    namespace themes
    {
        class wallpaper_loader;
    }
    namespace tools
    {
        class binary_stream;
        struct filesharing_id;
    } // namespace tools
    namespace wim
    {
        struct chat_params;
        struct conference_params;
        struct wim_packet_params;
        class wim_packet;
        // 0: a restart, 1: the start right after an interactive sign-in.
        enum class is_login : int32_t;
    } // namespace wim

    // A call-signalling record handed to the session.
    struct voip_webrtc_record
    {
        int32_t type = 0;
        std::string first;
        std::string second;
    };

    // The flags of an outgoing call.
    struct voip_call_start_flags
    {
        bool video = false;
        bool attach = false;
        bool vcs = false;
        bool pinned_room = false;
    };

    // One side of a call-decline: which call and whose.
    struct voip_call_peer
    {
        std::string call_id;
        std::string contact;
    };

    // The protocol session of one signed-in account. The base owns the account's file layout, the
    // lazily made stickers facade and wallpaper loader, and forwards the GUI's call actions to the
    // call manager; everything else is the implementation's. Core thread only.
    class base_im
    {
    public:
        using completion = std::function<void()>;
        using proto_completion = std::function<void(int32_t)>;
        using download_completion = std::function<void(bool)>;
        using voip_packet_completion = std::function<void(int32_t)>;

        base_im(const im_login_id& _login, std::shared_ptr<voip_manager::VoipManager> _voip_manager,
                std::shared_ptr<memory_stats::memory_stats_collector> _memory_stats);

        // The operations, in their fixed order.
        virtual std::string get_uid() = 0;
        virtual ~base_im();
        virtual void connect() = 0;
        // The account folder name: the account number as "%04d".
        virtual std::filesystem::path get_im_path() const = 0;
        virtual void login(int64_t _seq, const login_info& _info) = 0;
        virtual void login_get_sms_code(int64_t _seq, const std::string& _country, const std::string& _phone, const std::string& _locale,
                                        bool _is_login) = 0;
        virtual void validate_phone(int64_t _seq, const std::string& _phone, const std::string& _locale) = 0;
        virtual void login_by_phone(int64_t _seq, const phone_info& _info) = 0;
        virtual void login_by_oauth2(int64_t _seq, std::string_view _authcode) = 0;
        virtual void login_by_token(int64_t _seq, std::string_view _token) = 0;
        virtual void attach_phone(int64_t _seq, const phone_info& _info) = 0;
        virtual std::string get_aimsid() const = 0;
        virtual std::string get_login() const = 0;
        virtual wim::wim_packet_params make_wim_params() const = 0;
        virtual wim::wim_packet_params make_wim_params_general(bool _is_current_auth_params) const = 0;
        virtual void erase_auth_data() = 0;
        virtual void start_session(wim::is_login _is_login, int64_t _delay_seconds) = 0;
        virtual void logout(completion _on_complete) = 0;
        virtual void handle_net_error(const std::string& _url, int32_t _error) = 0;
        virtual void phoneinfo(int64_t _seq, const std::string& _phone, const std::string& _gui_locale) = 0;
        virtual void clear_account_data() = 0;
        virtual void restart_session(bool _is_login) = 0;

        virtual void send_message(int64_t _seq, coll_helper& _params) = 0;
        virtual void update_message(int64_t _seq, coll_helper& _params) = 0;
        virtual void scheduled_messages_get(int64_t _seq, const std::string& _contact, bool _only_count) = 0;
        virtual void scheduled_messages_flush(int64_t _seq, const std::string& _contact, const std::vector<int64_t>& _msg_ids) = 0;
        virtual void scheduled_messages_cancel(int64_t _seq, const std::string& _contact, bool _cancel_all,
                                               const std::vector<int64_t>& _msg_ids) = 0;
        virtual void set_draft(coll_helper& _params) = 0;
        virtual void get_draft(const std::string& _contact) = 0;
        virtual void get_unreads(const std::string& _contact) = 0;
        virtual void send_message_typing(int64_t _seq, const std::string& _contact, const int32_t& _status, const std::string& _id) = 0;
        virtual void set_state(int64_t _seq, int32_t _state) = 0;
        virtual void remove_members(std::string _aimid, std::vector<std::string> _members) = 0;
        virtual void add_members(std::string _aimid, std::vector<std::string> _members, bool _unblock) = 0;
        virtual void get_ostim_key(int64_t _seq, const std::string& _email) = 0;
        virtual void get_contact_avatar(int64_t _seq, const std::string& _contact, int32_t _size, bool _force) = 0;
        virtual void show_contact_avatar(int64_t _seq, const std::string& _contact, int32_t _size) = 0;
        virtual void remove_contact_avatars(int64_t _seq, const std::string& _contact) = 0;
        virtual void get_archive_messages(int64_t _seq, const std::string& _contact, int64_t _from, int64_t _count_early,
                                          int64_t _count_later, bool _need_prefetch, bool _is_first_request, bool _after_search) = 0;
        virtual void get_archive_messages_buddies(int64_t _seq, const std::string& _contact, std::shared_ptr<std::vector<int64_t>> _ids,
                                                  bool _is_updated_messages) = 0;
        virtual void set_last_read(const std::string& _contact, int64_t _message, int32_t _mode) = 0;
        virtual void set_last_read_mention(const std::string& _contact, int64_t _message) = 0;
        virtual void set_last_read_partial(const std::string& _contact, int64_t _message) = 0;
        virtual void hide_dlg_state(const std::string& _contact) = 0;
        virtual void delete_archive_messages(int64_t _seq, const std::string& _contact,
                                             const std::vector<archive::delete_message>& _messages) = 0;
        virtual void delete_archive_messages_from(int64_t _seq, const std::string& _contact, int64_t _from_id) = 0;
        virtual void delete_archive_all_messages(int64_t _seq, std::string_view _contact) = 0;
        virtual void get_messages_for_update(const std::string& _contact) = 0;
        virtual void get_mentions(int64_t _seq, std::string_view _contact) = 0;
        virtual void get_message_context(int64_t _seq, const std::string& _contact, int64_t _msgid) = 0;
        virtual void add_opened_dialog(const std::string& _contact) = 0;
        virtual void remove_opened_dialog(const std::string& _contact) = 0;

        virtual void get_stickers_meta(int64_t _seq, std::string_view _size) = 0;
        virtual void get_sticker(int64_t _seq, int32_t _set_id, int32_t _sticker_id, const tools::filesharing_id& _fs_id,
                                 int32_t _size) = 0;
        virtual void get_sticker_cancel(std::vector<tools::filesharing_id> _fs_ids, int32_t _size) = 0;
        virtual void get_stickers_pack_info(int64_t _seq, int32_t _set_id, const std::string& _store_id,
                                            const tools::filesharing_id& _fs_id) = 0;
        virtual void add_stickers_pack(int64_t _seq, std::string _store_id) = 0;
        virtual void remove_stickers_pack(int64_t _seq, int32_t _set_id, std::string _store_id) = 0;
        virtual void get_stickers_store(int64_t _seq) = 0;
        virtual void search_stickers_store(int64_t _seq, const std::string& _term) = 0;
        virtual void get_set_icon_big(int64_t _seq, int32_t _set_id) = 0;
        virtual void clean_set_icon_big(int64_t _seq, int32_t _set_id) = 0;
        virtual void set_sticker_order(int64_t _seq, const std::vector<int32_t>& _values) = 0;
        virtual void get_fs_stickers_by_ids(int64_t _seq, std::vector<std::pair<int32_t, int32_t>> _ids) = 0;
        virtual void get_stickers_suggests(std::string _contact, std::string _text) = 0;
        virtual void get_smartreplies(std::string _contact, int64_t _msgid, std::vector<int32_t> _types) = 0;
        virtual void clear_smartreply_suggests(std::string_view _contact) = 0;
        virtual void clear_smartreply_suggests_for_message(std::string_view _contact, int64_t _msgid) = 0;
        virtual void load_smartreply_suggests(std::string_view _contact) = 0;

        virtual void get_chat_home(int64_t _seq, const std::string& _tag) = 0;
        virtual void get_chat_info(int64_t _seq, const std::string& _aimid, const std::string& _stamp, int32_t _limit) = 0;
        virtual void get_chat_member_info(int64_t _seq, const std::string& _aimid, const std::vector<std::string>& _members) = 0;
        virtual void get_chat_members_by_role(int64_t _seq, std::string_view _aimid, std::string_view _role, uint32_t _page_size) = 0;
        virtual void get_chat_members_next_page(int64_t _seq, std::string_view _aimid, std::string_view _cursor,
                                                uint32_t _page_size) = 0;
        virtual void search_chat_members(int64_t _seq, std::string_view _aimid, std::string_view _role, std::string_view _keyword,
                                         uint32_t _page_size) = 0;
        virtual void search_chat_members_next_page(int64_t _seq, std::string_view _aimid, std::string_view _cursor,
                                                   uint32_t _page_size) = 0;
        virtual void get_chat_contacts(int64_t _seq, const std::string& _aimid, const std::string& _cursor, uint32_t _page_size) = 0;
        virtual void get_thread_subscribers(int64_t _seq, std::string_view _thread_id, std::string_view _role, uint32_t _page_size) = 0;
        virtual void get_thread_subscribers_next_page(int64_t _seq, std::string_view _thread_id, std::string_view _cursor,
                                                      uint32_t _page_size) = 0;
        virtual void search_thread_subscribers(int64_t _seq, std::string_view _thread_id, std::string_view _role,
                                               std::string_view _keyword, uint32_t _page_size) = 0;
        virtual void search_thread_subscribers_next_page(int64_t _seq, std::string_view _thread_id, std::string_view _cursor,
                                                         uint32_t _page_size) = 0;
        virtual void set_thread_autosubscribe(int64_t _seq, const std::string& _chat_id, bool _enable) = 0;

        virtual void check_themes_meta_updates(int64_t _seq) = 0;
        virtual void get_theme_wallpaper(std::string_view _id) = 0;
        virtual void get_theme_wallpaper_preview(std::string_view _id) = 0;
        virtual void set_user_wallpaper(std::string_view _id, tools::binary_stream _image) = 0;
        virtual void remove_user_wallpaper(std::string_view _id) = 0;

        virtual void resolve_pending(int64_t _seq, const std::string& _aimid, const std::vector<std::string>& _contacts,
                                     bool _approve) = 0;
        virtual void create_chat(int64_t _seq, const std::string& _aimid, const std::string& _name, std::vector<std::string> _members,
                                 wim::chat_params _params) = 0;
        virtual void mod_chat_params(int64_t _seq, const std::string& _aimid, wim::chat_params _params) = 0;
        virtual void mod_chat_name(int64_t _seq, const std::string& _aimid, const std::string& _name) = 0;
        virtual void mod_chat_about(int64_t _seq, const std::string& _aimid, const std::string& _about) = 0;
        virtual void mod_chat_rules(int64_t _seq, const std::string& _aimid, const std::string& _rules) = 0;
        virtual void set_attention_attribute(int64_t _seq, std::string _contact, bool _value, bool _skip_local_update) = 0;
        virtual void block_chat_member(int64_t _seq, const std::string& _aimid, const std::string& _contact, bool _block,
                                       bool _remove_messages) = 0;
        virtual void set_chat_member_role(int64_t _seq, const std::string& _aimid, const std::string& _contact,
                                          const std::string& _role) = 0;
        virtual void pin_chat_message(int64_t _seq, const std::string& _aimid, int64_t _msg_id, bool _unpin) = 0;
        virtual void get_mentions_suggests(int64_t _seq, const std::string& _aimid, const std::string& _pattern) = 0;

        virtual void search_dialogs_local(const std::string& _keyword, const std::vector<std::string>& _contacts) = 0;
        virtual void search_thread_feed_local(const std::string& _keyword, const std::string& _contact) = 0;
        virtual void search_threads_local(const std::string& _keyword, const std::string& _contact) = 0;
        virtual void search_contacts_local(int64_t _seq, const search::search_patterns& _patterns) = 0;
        virtual void get_mentions_suggests_local(int64_t _seq, const std::string& _aimid, const std::string& _role,
                                                 const search::search_patterns& _patterns) = 0;
        // _kind: 0 histories, 1 threads; a _seq of -1 clears that kind's state.
        virtual void setup_search_params(int64_t _seq, int32_t _kind) = 0;
        virtual void clear_search_params(int32_t _kind) = 0;
        virtual void add_search_pattern(std::string_view _pattern, std::string_view _contact) = 0;
        virtual void remove_search_pattern(std::string_view _pattern, std::string_view _contact) = 0;

        virtual std::string get_contact_friendly_name(const std::string& _contact) = 0;
        virtual void hide_dialog(const std::string& _contact) = 0;
        virtual void mute_dialog(const std::string& _contact, bool _mute) = 0;
        virtual void add_contact(int64_t _seq, const std::string& _contact, const std::string& _group, const std::string& _message) = 0;
        virtual void remove_contact(int64_t _seq, const std::string& _contact) = 0;
        virtual void rename_contact(int64_t _seq, const std::string& _contact, const std::string& _friendly) = 0;
        virtual void ignore_contact(int64_t _seq, const std::string& _contact, bool _ignore) = 0;
        virtual void get_ignore_list(int64_t _seq) = 0;
        virtual void mute_contact(int64_t _seq, const std::string& _sn, int64_t _duration, bool _tie_counter, bool _mute) = 0;
        virtual void set_contact_counter(int64_t _seq, const std::string& _sn, bool _enable) = 0;
        virtual void pin_chat(const std::string& _contact) = 0;
        virtual void unpin_chat(const std::string& _contact) = 0;
        virtual void send_notify_sms(std::string_view _sms_notify_context) = 0;
        virtual void set_outgoing_msg_count(const std::string& _contact, int32_t _count) = 0;

        // Calls: the base forwards these to the call manager.
        virtual void voip_call_start(const std::vector<std::string>& _contacts, const voip_call_start_flags& _flags);
        virtual void voip_call_create(const std::string& _url, const std::string& _account);
        virtual void voip_call_start_created(const std::string& _call_id, const std::string& _account);
        virtual void voip_add_window(intptr_t _handle, const std::string& _call_id);
        virtual void voip_remove_window(intptr_t _handle);
        virtual void voip_call_decline(const voip_call_peer& _peer, bool _busy, bool _conference);
        virtual void voip_call_accept(const std::string& _call_id, bool _video);
        virtual void voip_call_stop();
        virtual void on_voip_proto_msg(const std::string& _account, bool _allocate, const char* _data, size_t _length,
                                       proto_completion _on_complete);
        virtual void on_voip_proto_result(int64_t _request_id, bool _success);
        virtual void voip_update();
        virtual void voip_reset();
        virtual void voip_hand_raised(bool _state);
        virtual void voip_max_slots(int32_t _count);
        virtual void voip_local_audio(bool _enable);
        virtual void voip_local_video(bool _enable);
        virtual void voip_audio_playback_mute(bool _mute);
        virtual void voip_moderate_command(const std::vector<std::string>& _contacts, int32_t _command);
        virtual void voip_sounds_mute(bool _mute);
        virtual void voip_virtual_background(bool _enabled, bool _blur, const std::string& _path_to_background,
                                             const std::string& _path_to_model, const std::string& _path_to_lib);
        virtual void voip_change_slots(const std::vector<voip_peer_slot>& _peers);

        virtual void post_voip_msg_to_server(const std::string& _account, const std::string& _data, voip_packet_completion _done) = 0;
        virtual void post_voip_alloc_to_server(const std::string& _data, voip_packet_completion _done) = 0;
        virtual std::shared_ptr<wim::wim_packet> create_voip_alloc_packet(const std::string& _data) = 0;
        virtual std::shared_ptr<wim::wim_packet> create_voip_msg_packet(const std::string& _account, const std::string& _data) = 0;
        virtual void send_voip_calls_quality_report(int32_t _score, const std::string& _survey_id,
                                                    const std::vector<std::string>& _reasons, const std::string& _aimid);
        virtual void send_callmon_message(const std::string& _text) = 0;

        virtual void upload_file_sharing(int64_t _seq, coll_helper& _params) = 0;
        virtual void get_file_sharing_preview_size(int64_t _seq, const std::string& _url, int32_t _orig_size) = 0;
        virtual void download_file_sharing_metainfo(int64_t _seq, const tools::filesharing_id& _fs_id) = 0;
        virtual void download_mini_app_icon(int64_t _seq, coll_helper& _params) = 0;
        virtual void download_file_sharing(int64_t _seq, const std::string& _contact, const std::string& _url, bool _force_request_metainfo,
                                           const std::string& _filename, const std::string& _download_dir, bool _raise_priority) = 0;
        virtual void download_image(int64_t _seq, const std::string& _uri, const std::string& _destination, bool _is_preview,
                                    int32_t _preview_width, int32_t _preview_height, bool _ext_resource, bool _raise_priority) = 0;
        virtual void download_link_metainfo(int64_t _seq, const std::string& _uri, int32_t _preview_width, int32_t _preview_height,
                                            bool _load_preview, const std::string& _log_str) = 0;
        virtual void cancel_loader_task(const std::string& _url, std::optional<int64_t> _seq) = 0;
        virtual void abort_file_sharing_download(const std::string& _url, std::optional<int64_t> _seq) = 0;
        virtual void abort_file_sharing_upload(int64_t _seq, const std::string& _contact, const std::string& _process_seq) = 0;
        virtual void raise_download_priority(int64_t _proc_id) = 0;
        // A plain download (the core's own files, such as compression dictionaries); the result is
        // whether it started.
        virtual bool download_file(int32_t _priority, const std::string& _url, const std::string& _file_path,
                                   const std::string& _request_name, bool _is_binary, download_completion _on_complete) = 0;
        virtual void remove_message_file_cache(const std::string& _contact, int64_t _msg_id) = 0;
        virtual void get_external_file_path(int64_t _seq, const std::string& _url) = 0;
        virtual void on_contact_switched(const std::string& _contact) = 0;
        virtual void speech_to_text(int64_t _seq, const std::string& _url, const std::string& _locale) = 0;

        virtual void search_contacts_server(int64_t _seq, std::string_view _keyword, std::string_view _phone) = 0;
        virtual void sync_address_book(int64_t _seq, const std::string& _name, const std::vector<std::string>& _phones) = 0;
        virtual void search_in_dialog_server(int64_t _seq, std::string_view _keyword, std::string_view _contact) = 0;
        virtual void search_dialogs_server(int64_t _seq, std::string_view _keyword) = 0;
        virtual void search_dialogs_server_next_page(int64_t _seq, std::string_view _cursor, std::string_view _contact) = 0;
        virtual void search_threads_server(int64_t _seq, std::string_view _keyword, std::string_view _contact) = 0;
        virtual void search_threads_server_next_page(int64_t _seq, std::string_view _cursor, std::string_view _contact) = 0;

        virtual void update_profile(int64_t _seq, const std::vector<std::pair<std::string, std::string>>& _fields) = 0;
        virtual void join_live_chat(int64_t _seq, const std::string& _stamp) = 0;
        virtual void set_avatar(int64_t _seq, tools::binary_stream _image, const std::string& _aimid, bool _chat) = 0;
        virtual bool has_valid_login() const = 0;
        virtual void get_code_by_phone_call(const std::string& _ivr_url) = 0;
        virtual void get_voip_calls_quality_popup_conf(int64_t _seq, const std::string& _locale, const std::string& _lang) = 0;
        virtual void get_logs_path(int64_t _seq) = 0;
        virtual void remove_content_cache(int64_t _seq) = 0;
        virtual void clear_avatars(int64_t _seq) = 0;
        virtual void remove_quirox_stg(int64_t _seq) = 0;
        virtual void report_contact(int64_t _seq, const std::string& _contact, const std::string& _reason, bool _ignore_and_close) = 0;
        virtual void report_stickerpack(int32_t _id, const std::string& _reason) = 0;
        virtual void report_sticker(const std::string& _id, const std::string& _reason, const std::string& _contact,
                                    const std::string& _chat_id) = 0;
        virtual void report_message(int64_t _id, const std::string& _text, const std::string& _reason, const std::string& _contact,
                                    const std::string& _chat_id) = 0;
        virtual void accept_gdpr_agreement(int64_t _seq) = 0;
        virtual void send_stat() = 0;

        virtual void get_dialog_gallery(int64_t _seq, const std::string& _aimid, const std::vector<std::string>& _types,
                                        archive::gallery_entry_id _after, int32_t _page_size, bool _download_holes) = 0;
        virtual void get_dialog_gallery_by_msg(int64_t _seq, const std::string& _aimid, const std::vector<std::string>& _types,
                                               int64_t _msg_id) = 0;
        virtual void request_gallery_state(const std::string& _aimid) = 0;
        virtual void get_gallery_index(const std::string& _aimid, const std::vector<std::string>& _types, int64_t _msg,
                                       int64_t _seq) = 0;
        virtual void make_gallery_hole(const std::string& _aimid, int64_t _from, int64_t _till) = 0;
        virtual void stop_gallery_holes_downloading(const std::string& _aimid) = 0;

        virtual void request_memory_usage(int64_t _seq) = 0;
        virtual void report_memory_usage(int64_t _seq, int64_t _request_id, const memory_stats::partial_response& _partial) = 0;
        virtual void get_ram_usage(int64_t _seq) = 0;

        virtual void make_archive_holes(int64_t _seq, const std::string& _archive) = 0;
        virtual void invalidate_archive_history(int64_t _seq, const std::string& _archive) = 0;
        virtual void invalidate_message_data(int64_t _seq, const std::string& _aimid, std::vector<int64_t> _ids) = 0;
        virtual void invalidate_message_data(int64_t _seq, const std::string& _aimid, int64_t _from, int64_t _before,
                                             int64_t _after) = 0;
        virtual void set_last_user_activity(int64_t _time) = 0;
        virtual void close_stranger(const std::string& _contact) = 0;
        virtual void set_local_pin(const std::string& _password) = 0;
        virtual void enter_local_pin(int64_t _seq, const std::string& _password) = 0;
        virtual void disable_local_pin(int64_t _seq) = 0;
        virtual void get_id_info(int64_t _seq, std::string_view _id) = 0;
        virtual void get_user_info(int64_t _seq, const std::string& _contact) = 0;
        virtual void get_user_pbx_info(int64_t _seq, const std::string& _contact) = 0;
        virtual void get_user_last_seen(int64_t _seq, std::vector<std::string> _contacts) = 0;
        virtual void get_silent_token(int64_t _seq, const std::string& _miniapp_id) = 0;
        virtual void set_privacy_settings(int64_t _seq, privacy_settings _settings) = 0;
        virtual void get_privacy_settings(int64_t _seq) = 0;
        virtual void check_nick(int64_t _seq, const std::string& _nick, bool _set_nick) = 0;
        virtual void check_group_nick(int64_t _seq, const std::string& _nick) = 0;
        virtual void get_common_chats(int64_t _seq, const std::string& _contact) = 0;

        virtual void get_poll(int64_t _seq, const std::string& _id) = 0;
        virtual void vote_in_poll(int64_t _seq, const std::string& _id, const std::string& _answer_id) = 0;
        virtual void revoke_vote(int64_t _seq, const std::string& _id) = 0;
        virtual void stop_poll(int64_t _seq, const std::string& _id) = 0;

        virtual void create_folder(int64_t _seq, const std::string& _title, const std::vector<std::string>& _chats) = 0;
        virtual void delete_folder(int64_t _seq, int32_t _folder_id) = 0;
        virtual void rename_folder(int64_t _seq, int32_t _folder_id, const std::string& _title) = 0;
        virtual void reorder_folders(int64_t _seq, const std::vector<int32_t>& _folder_ids) = 0;
        virtual void modify_folder_chats(int64_t _seq, const std::vector<std::string>& _add_chats,
                                         const std::vector<std::string>& _del_chats, int32_t _folder_id) = 0;
        virtual void get_folder_content(int64_t _seq, int32_t _folder_id) = 0;
        virtual void request_folders(int64_t _seq) = 0;
        virtual void load_local_pins() = 0;
        virtual void pin_folder_contact(int64_t _seq, int32_t _folder_id, const std::string& _chat, bool _pin) = 0;
        virtual void pin_archived_contact(int64_t _seq, const std::string& _chat, bool _pin) = 0;

        virtual void create_task(int64_t _seq, const tasks::task& _task) = 0;
        virtual void edit_task(int64_t _seq, const tasks::task_change& _change) = 0;
        virtual void request_initial_tasks(int64_t _seq) = 0;
        virtual void update_task_last_used(int64_t _seq, const std::string& _task_id) = 0;

        virtual void group_subscribe(int64_t _seq, std::string_view _stamp, std::string_view _aimid) = 0;
        virtual void cancel_group_subscription(int64_t _seq, std::string_view _stamp, std::string_view _aimid) = 0;
        virtual void suggest_group_nick(int64_t _seq, const std::string& _sn, bool _public) = 0;
        virtual void get_bot_callback_answer(const int64_t& _seq, std::string_view _chat_id, std::string_view _callback_data,
                                             int64_t _msg_id) = 0;
        virtual void start_bot(int64_t _seq, std::string_view _nick, std::string_view _params) = 0;
        virtual void create_conference(int64_t _seq, const wim::conference_params& _params, bool _pin_required) = 0;
        virtual void create_conference_v1(int64_t _seq, std::string_view _name, bool _is_webinar,
                                          std::vector<std::string> _participants, bool _call_participants) = 0;
        virtual void update_conference(int64_t _seq, std::string_view _conference_id, const wim::conference_params& _params) = 0;
        virtual void get_conference(int64_t _seq, std::string_view _conference_id) = 0;

        virtual void get_sessions() = 0;
        virtual void reset_session(std::string_view _hash) = 0;
        virtual void set_max_parallel_packets_count(uint32_t _count) = 0;
        virtual void cancel_join_request(std::string _sn) = 0;
        virtual void cancel_chat_invitation(std::string _contact, std::string _chat) = 0;

        virtual void get_reactions(int64_t _seq, const std::string& _chat_id, std::shared_ptr<std::vector<int64_t>> _ids,
                                   bool _first_load) = 0;
        virtual void add_reaction(int64_t _seq, int64_t _msg_id, const std::string& _chat_id, const std::string& _reaction,
                                  const std::vector<std::string>& _reactions) = 0;
        virtual void remove_reaction(int64_t _seq, int64_t _msg_id, const std::string& _chat_id) = 0;
        virtual void list_reactions(int64_t _seq, int64_t _msg_id, const std::string& _chat_id, const std::string& _reaction,
                                    const std::string& _newer_than, const std::string& _older_than, int64_t _limit) = 0;

        virtual void set_status(std::string_view _status, int64_t _duration, std::string_view _description) = 0;
        virtual void subscribe_status(std::vector<std::string> _contacts) = 0;
        virtual void unsubscribe_status(std::vector<std::string> _contacts) = 0;
        virtual void subscribe_user_state(const std::vector<std::string>& _contacts) = 0;
        virtual void unsubscribe_user_state(const std::vector<std::string>& _contacts) = 0;
        virtual void subscribe_call_room_info(const std::string& _room_id) = 0;
        virtual void unsubscribe_call_room_info(const std::string& _room_id) = 0;
        virtual void subscribe_task(const std::string& _task_id) = 0;
        virtual void unsubscribe_task(const std::string& _task_id) = 0;
        virtual void subscribe_thread(std::vector<std::string> _thread_ids) = 0;
        virtual void unsubscribe_thread(std::vector<std::string> _thread_ids) = 0;
        virtual void subscribe_filesharing_antivirus(const tools::filesharing_id& _fs_id) = 0;
        virtual void unsubscribe_filesharing_antivirus(const tools::filesharing_id& _fs_id) = 0;
        virtual void subscribe_filesharing_cloud_status(const tools::filesharing_id& _fs_id) = 0;
        virtual void unsubscribe_filesharing_cloud_status(const tools::filesharing_id& _fs_id) = 0;
        virtual void subscribe_mails_counter() = 0;
        virtual void unsubscribe_mails_counter() = 0;
        virtual void subscribe_tasks_counter() = 0;
        virtual void unsubscribe_tasks_counter() = 0;

        virtual void get_providers_list(int64_t _seq) = 0;
        virtual void edit_provider(int64_t _seq, const std::string& _access_token, const std::string& _token_type,
                                   const std::string& _provider_type, bool _unlink) = 0;
        virtual void provider_auth_callback(int64_t _seq, const std::string& _code, const std::string& _state) = 0;
        virtual void provider_edit_auth_callback(int64_t _seq, const std::string& _code, const std::string& _state,
                                                 const std::string& _action, const std::string& _type) = 0;

        virtual void subscribe_mini_apps_settings() = 0;
        virtual void unsubscribe_mini_apps_settings() = 0;
        virtual void post_mini_apps_settings() = 0;
        virtual void read_mini_apps_settings() = 0;
        virtual void get_emoji(int64_t _seq, std::string_view _code, int32_t _size) = 0;

        virtual void group_inviteblacklist_add(std::vector<std::string> _contacts) = 0;
        virtual void group_inviteblacklist_del(std::vector<std::string> _contacts, bool _all) = 0;
        virtual void group_inviteblacklist_search(int64_t _seq, std::string_view _keyword, std::string_view _cursor,
                                                  uint32_t _page_size) = 0;
        virtual void group_inviteblacklist_in_cl(std::string_view _cursor, uint32_t _page_size) = 0;
        virtual void upload_file(int64_t _seq, coll_helper& _params) = 0;

        virtual void add_thread(int64_t _seq, archive::thread_parent_topic _topic) = 0;
        virtual void thread_subscribe(int64_t _seq, std::string_view _thread_id) = 0;
        virtual void thread_unsubscribe(int64_t _seq, std::string_view _thread_id) = 0;
        virtual void get_thread_info(int64_t _seq, std::string_view _thread_id) = 0;
        virtual void get_threads_feed(int64_t _seq, const std::string& _cursor) = 0;
        virtual void add_chat_thread(std::string_view _chat_id, int64_t _msg_id, std::string_view _thread_id) = 0;
        virtual void clear_chat_threads() = 0;
        virtual void remove_chat_thread(std::string_view _chat_id, int64_t _msg_id) = 0;
        virtual void remove_chat_thread(std::string_view _chat_id, std::string_view _thread_id) = 0;
        virtual void get_tasks_miniapp_aimsid(std::string_view _id, bool _force) = 0;
        virtual void get_miniapp(int64_t _seq, const std::string& _id, const std::string& _fragment, const std::string& _path,
                                 const std::string& _query) = 0;
        virtual void save_file_to_cloud(int64_t _seq, const tools::filesharing_id& _fs_id, const std::string& _folder) = 0;
        virtual void cancel_save_to_cloud(int64_t _seq, const tools::filesharing_id& _fs_id) = 0;
        virtual void open_cloud_file(int64_t _seq, const tools::filesharing_id& _fs_id) = 0;
        virtual void search_user_tags(int64_t _seq, const std::string& _keyword) = 0;
        virtual void notify_history_droppped(const std::string& _contact, int64_t _from) = 0;
        virtual void get_archived_chats(int64_t _seq) = 0;
        virtual void edit_archived_chats(int64_t _seq, std::vector<std::string> _add_ids, std::vector<std::string> _del_ids) = 0;
        virtual void migrate_unimportant_chats() = 0;

        // The session's own operations that the core dispatcher reaches through the base; they do
        // nothing until the session implements them.
        virtual void send_voip_allocate(const std::string& /*_text*/) {}
        virtual void send_voip_webrtc(const voip_webrtc_record& /*_record*/) {}
        virtual void send_call_events(const std::string& /*_text*/, int64_t /*_number*/) {}
        virtual void update_contact_counter(const std::string& /*_contact*/, int32_t /*_count*/) {}
        virtual void send_feedback_to_server(int64_t /*_seq*/, const std::string& /*_archive_path*/, const std::string& /*_message*/,
                                             const std::string& /*_opengl_mode*/, const std::string& /*_aimid*/,
                                             const std::vector<std::string>& /*_attachments*/)
        {
        }
        // Rewrites the session's stored files under the current encryption switch.
        virtual void on_encryption_changed() {}

        // The base's own operations.
        int32_t get_id() const { return id_; }
        void set_id(int32_t _id) { id_ = _id; }
        std::shared_ptr<stickers::face> get_stickers();
        std::shared_ptr<themes::wallpaper_loader> get_wallpaper_loader();
        // The user's download folder (UTF-8) when it is a usable folder, else the Downloads folder,
        // followed by the product's full name.
        std::filesystem::path get_downloads_path(const std::string& _user_downloads_folder);
        void voip_record_command(int32_t _command);

        // The account's files. All of them lie in get_im_data_path, "/" separated.
        std::filesystem::path get_im_data_path() const;
        std::filesystem::path get_dialogs_path() const;
        std::filesystem::path get_avatars_data_path() const;
        std::filesystem::path get_call_log_file_name() const;
        std::filesystem::path get_contactlist_file_name() const;
        static std::filesystem::path get_content_cache_file_name();
        std::filesystem::path get_content_cache_path() const;
        std::filesystem::path get_blocked_inviters_file_name() const;
        std::filesystem::path get_smartreply_suggests_path() const;
        std::filesystem::path get_mailboxes_path() const;
        std::filesystem::path get_mini_apps_path() const;
        std::filesystem::path get_mini_apps_icons_path() const;
        std::filesystem::path get_mini_apps_settings_path() const;
        std::filesystem::path get_my_info_file_name() const;
        static std::filesystem::path get_favorites_folder_name();
        std::filesystem::path get_favorites_path() const;
        static std::filesystem::path get_unimportant_folder_name();
        std::filesystem::path get_unimportant_path() const;
        std::filesystem::path get_search_history_path() const;
        std::filesystem::path get_stickers_path() const;
        std::filesystem::path get_tasks_path() const;

        // The account folder name for a session number: "%04d", with 1 for 0 or less.
        static std::filesystem::path account_folder_name(int32_t _id);

    protected:
        const std::shared_ptr<voip_manager::VoipManager>& get_voip_manager() const { return voip_manager_; }
        const std::shared_ptr<memory_stats::memory_stats_collector>& get_memory_stats_collector() const { return memory_stats_collector_; }

    private:
        std::shared_ptr<voip_manager::VoipManager> voip_manager_;
        int32_t id_ = 0;
        std::shared_ptr<stickers::face> stickers_;
        std::shared_ptr<themes::wallpaper_loader> wallpaper_loader_;
        std::shared_ptr<memory_stats::memory_stats_collector> memory_stats_collector_;
    };
} // namespace core
