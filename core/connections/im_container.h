#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/coll_helper.h"
#include "login_info.h"

namespace voip_manager
{
    class VoipManager;
}

namespace core
{
    class base_im;

    namespace memory_stats
    {
        class memory_stats_collector;
    }

    // The router of the GUI's message names to the protocol session, the owner of the session and of
    // the saved-login list. Core thread only.
    //
    // Each family of messages registers its handlers from its own source file
    // (im_container_<family>.cpp) through its register_*_messages function.
    class im_container : public std::enable_shared_from_this<im_container>
    {
    public:
        using handler = std::function<void(int64_t, coll_helper&)>;
        using session_factory = std::function<std::shared_ptr<base_im>(
            const im_login_id&, std::shared_ptr<voip_manager::VoipManager>, std::shared_ptr<memory_stats::memory_stats_collector>)>;
        using download_completion = std::function<void(bool _success)>;

        im_container(std::shared_ptr<voip_manager::VoipManager> _voip_manager,
                     std::shared_ptr<memory_stats::memory_stats_collector> _memory_stats);
        virtual ~im_container();

        // Loads the saved logins, makes the session of the first one (a blank one when none is saved)
        // and connects it.
        void connect();

        // A name with a handler goes to it; any other name is ignored without a trace.
        void on_message_from_gui(std::string_view _name, int64_t _seq, coll_helper& _params);

        // The current session; empty when nobody is signed in.
        std::shared_ptr<base_im> get_im() const;
        bool has_valid_login() const;
        // The session's account id; empty without a session.
        std::string get_login() const;
        // The login of the first saved entry as the list stands in memory.
        std::string get_first_login() const;
        // The forced sign-out.
        void logout(bool _is_auth_error);

        // When the first saved entry has _old's login, _new takes its id, replaces it and the list is saved.
        void replace_uin_in_login(const im_login_id& _old, im_login_id _new);
        void save_logins();
        // Records a signed-in account at the head of the saved list; true when it was already saved.
        bool update_login(im_login_id& _entry);

        // The session's plain download; without a session the request is dropped and the completion
        // destroyed uncalled.
        bool download_file(int32_t _priority, std::string_view _url, std::string_view _file_path, std::string_view _request_name,
                           bool _is_binary, download_completion _on_complete);

        // How every container makes a session. The default makes a session that does nothing until
        // the protocol session exists. An empty factory restores the default.
        static void set_session_factory(session_factory _factory);

        // Test observation of what reaches the container, whatever the name. Off unless a test
        // turns it on: nothing is kept or called otherwise.
        struct received_message
        {
            std::string name;
            int64_t seq = 0;
            coll_helper params{nullptr, false};
            std::thread::id thread;
        };
        using receiver = std::function<void(const received_message&)>;
        static void set_recording(bool _on);
        static std::vector<received_message> take_received();
        // While set, every message goes to the receiver as well (on the core thread).
        static void set_receiver(receiver _receiver);

    protected:
        // Registers one name; the handler runs on this container.
        void register_message(std::string_view _name, void (im_container::*_handler)(int64_t, coll_helper&));

        // The sessions; the first is the current one.
        std::vector<std::shared_ptr<base_im>>& ims() { return ims_; }
        // A new session for an entry, with the container's call manager and memory statistics.
        std::shared_ptr<base_im> create_im(const im_login_id& _entry) const;
        // Drops every session.
        void drop_ims() { ims_.clear(); }
        const std::shared_ptr<voip_manager::VoipManager>& get_voip_manager() const { return voip_manager_; }

    private:
        // One registration function per family of messages, each in its own file.
        void register_login_messages();    // im_container_login.cpp
        void register_app_messages();      // im_container_app.cpp
        void register_messages_messages(); // im_container_messages.cpp
        void register_search_messages();   // im_container_search.cpp
        void register_threads_messages();  // im_container_threads.cpp
        void register_chats_messages();    // im_container_chats.cpp
        void register_folders_messages();  // im_container_folders.cpp
        void register_files_messages();    // im_container_files.cpp
        void register_users_messages();    // im_container_users.cpp
        void register_stickers_messages(); // im_container_stickers.cpp

        bool create_ims();

        // Sign-in and account (im_container_login.cpp).
        void on_login_by_password(int64_t _seq, coll_helper& _params);
        void on_login_get_sms_code(int64_t _seq, coll_helper& _params);
        void on_login_by_phone(int64_t _seq, coll_helper& _params);
        void on_login_by_oauth2(int64_t _seq, coll_helper& _params);
        void on_login_via_browser(int64_t _seq, coll_helper& _params);
        void on_login_by_token(int64_t _seq, coll_helper& _params);
        void on_logout(int64_t _seq, coll_helper& _params);
        void on_connect_after_migration(int64_t _seq, coll_helper& _params);
        void on_phoneinfo(int64_t _seq, coll_helper& _params);
        void on_ostim_get_key(int64_t _seq, coll_helper& _params);
        void on_get_code_by_phone_call(int64_t _seq, coll_helper& _params);
        void on_localpin_set(int64_t _seq, coll_helper& _params);
        void on_localpin_entered(int64_t _seq, coll_helper& _params);
        void on_localpin_disable(int64_t _seq, coll_helper& _params);
        void on_localpin_state(int64_t _seq, coll_helper& _params);
        void on_sessions_get(int64_t _seq, coll_helper& _params);
        void on_sessions_reset(int64_t _seq, coll_helper& _params);
        void on_restart_session(int64_t _seq, coll_helper& _params);
        void on_glenta_providers(int64_t _seq, coll_helper& _params);
        void on_glenta_auth_callback(int64_t _seq, coll_helper& _params);
        void on_glenta_auth_provider_edit_callback(int64_t _seq, coll_helper& _params);
        void on_silent_token_get(int64_t _seq, coll_helper& _params);
        void on_send_notify_sms(int64_t _seq, coll_helper& _params);
        // The password and browser sign-ins after their optional external-configuration step.
        void sign_in(int64_t _seq, const login_info& _info);
        void load_external_config_and_sign_in(int64_t _seq, login_info _info, std::vector<std::string> _candidates,
                                              bool _agreement_accepted, bool _via_browser);

        // Messages and history (im_container_messages.cpp).
        void on_send_message(int64_t _seq, coll_helper& _params);
        void on_update_message(int64_t _seq, coll_helper& _params);
        void on_message_typing(int64_t _seq, coll_helper& _params);
        void on_archive_buddies_get(int64_t _seq, coll_helper& _params);
        void on_archive_messages_get(int64_t _seq, coll_helper& _params);
        void on_archive_messages_delete(int64_t _seq, coll_helper& _params);
        void on_archive_messages_delete_from(int64_t _seq, coll_helper& _params);
        void on_archive_messages_delete_all(int64_t _seq, coll_helper& _params);
        void on_archive_mentions_get(int64_t _seq, coll_helper& _params);
        void on_archive_log_model(int64_t _seq, coll_helper& _params);
        void on_messages_context_get(int64_t _seq, coll_helper& _params);
        void on_archive_make_holes(int64_t _seq, coll_helper& _params);
        void on_archive_invalidate_history(int64_t _seq, coll_helper& _params);
        void on_archive_invalidate_message_data(int64_t _seq, coll_helper& _params);
        void on_scheduled_messages_get(int64_t _seq, coll_helper& _params);
        void on_scheduled_messages_flush(int64_t _seq, coll_helper& _params);
        void on_scheduled_messages_cancel(int64_t _seq, coll_helper& _params);
        void on_dlg_state_set_last_read(int64_t _seq, coll_helper& _params);
        void on_dlg_state_set_last_read_mention(int64_t _seq, coll_helper& _params);
        void on_dlg_state_set_last_read_partial(int64_t _seq, coll_helper& _params);
        void on_dlg_state_close_stranger(int64_t _seq, coll_helper& _params);
        void on_dlg_states_hide(int64_t _seq, coll_helper& _params);
        void on_get_dialog_gallery(int64_t _seq, coll_helper& _params);
        void on_get_dialog_gallery_by_msg(int64_t _seq, coll_helper& _params);
        void on_request_gallery_state(int64_t _seq, coll_helper& _params);
        void on_get_gallery_index(int64_t _seq, coll_helper& _params);
        void on_make_gallery_hole(int64_t _seq, coll_helper& _params);
        void on_stop_gallery_holes_downloading(int64_t _seq, coll_helper& _params);
        void on_draft_set(int64_t _seq, coll_helper& _params);
        void on_draft_get(int64_t _seq, coll_helper& _params);
        void on_unreads_get(int64_t _seq, coll_helper& _params);

        // Application and maintenance (im_container_app.cpp).
        void on_set_locale(int64_t _seq, coll_helper& _params);
        void on_set_install_beta_updates(int64_t _seq, coll_helper& _params);
        void on_set_user_proxy_settings(int64_t _seq, coll_helper& _params);
        void on_ui_activity_state(int64_t _seq, coll_helper& _params);
        void on_connection_reset(int64_t _seq, coll_helper& _params);
        void on_recent_avatars_size_update(int64_t _seq, coll_helper& _params);
        void on_updates_init(int64_t _seq, coll_helper& _params);
        void on_updates_check(int64_t _seq, coll_helper& _params);
        void on_updates_run(int64_t _seq, coll_helper& _params);
        void on_updates_sparkle_response(int64_t _seq, coll_helper& _params);

        // Search and suggestions (im_container_search.cpp).

        // Threads, tasks, reactions and polls (im_container_threads.cpp).

        // Chats and contacts (im_container_chats.cpp).

        // Folders, archived chats, statuses and subscriptions (im_container_folders.cpp).

        // Files, avatars and content (im_container_files.cpp).

        // Users, profiles, groups, reports, conferences and bots (im_container_users.cpp).

        // Stickers, smart replies and themes (im_container_stickers.cpp).

        std::unordered_map<std::string_view, handler> messages_map_;
        std::unique_ptr<im_login_list> logins_;
        std::vector<std::shared_ptr<base_im>> ims_;
        std::shared_ptr<voip_manager::VoipManager> voip_manager_;
        std::shared_ptr<memory_stats::memory_stats_collector> memory_stats_;
    };
} // namespace core
