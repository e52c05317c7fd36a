#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/archive/not_sent_messages.h"
#include "core/archive/persons.h"
#include "core/connections/null_im.h"
#include "core/connections/wim/packets/set_dlg_state.h"
#include "core/connections/wim/retry_backoff.h"
#include "core/connections/wim/events/fetch_event_handlers.h"
#include "core/tools/ticks.h"

namespace core
{
    namespace archive
    {
        class face;
    }
    class async_executer;
    struct async_task_handlers;
    class coll_helper;
} // namespace core

namespace core::archive
{
    class call_log_cache;
    struct delete_message;
    struct draft;
} // namespace core::archive

namespace core::search
{
    class search_pattern_history;
}

namespace core::smartreply
{
    class suggest_storage;
}

namespace core::tasks
{
    class task_storage;
}

namespace core::wim
{
    class active_dialogs;
    class async_loader;
    class avatar_loader;
    class loader;
    struct upload_file_params;
    struct upload_progress_handler;
    class chats_threads_cache;
    class contactlist;
    class contacts_cache;
    class contacts_multicache;
    class friendly_map;
    struct friendly_update;
    class mailbox_storage;
    class mini_apps_settings;
    class my_info_cache;
    class threads_unread_cache;
    class auth_parameters;
    class fetch;
    class fetch_parameters;
    class session_scheduler;
    class wim_packet;
    class wim_send_thread;
    class send_message;
    class get_history;
    class get_history_batch;
    struct get_history_params;
    struct get_history_batch_params;

    enum class force_save
    {
        no = 0,
        yes = 1,
    };

    // The protocol session of one account: its authorisation, its requests and their stop
    // mechanism, its send thread and executers. Lives on the core thread; only the stop objects
    // are shared with request threads. Create it with std::make_shared.
    class im : public null_im, public fetch_event_handlers, public std::enable_shared_from_this<im>
    {
    public:
        // A flag with a condition: set wakes one waiter, a wait clears the flag it consumed.
        class wake_event
        {
        public:
            void notify();
            // True when the flag was set within _timeout.
            bool wait_for(std::chrono::milliseconds _timeout);
            void wait();

        private:
            std::mutex mutex_;
            std::condition_variable condition_;
            bool set_ = false;
        };

        // Shared with every request the session builds; raising the generation stops them all.
        struct stop_objects
        {
            std::mutex mutex;
            int64_t generation = 0;
            wake_event fetch_wait_event;
            wake_event start_session_wait_event;
        };

        // Runs a function once on the core thread after a delay; tests put their own clock here.
        using delayed_runner = std::function<void(std::chrono::milliseconds, std::function<void()>)>;

        static constexpr int32_t connection_state_none = 4;

        im(const im_login_id& _login, std::shared_ptr<voip_manager::VoipManager> _voip_manager,
           std::shared_ptr<memory_stats::memory_stats_collector> _memory_stats);
        ~im() override;

        // Both bases answer call-protocol data; neither hides the other.
        using fetch_event_handlers::on_voip_proto_msg;
        using null_im::on_voip_proto_msg;

        // Identity.
        std::string get_uid() override;
        std::string get_login() const override;
        std::string get_aimsid() const override;
        std::filesystem::path get_im_path() const override;
        virtual std::string get_im_folder_name() const;
        bool has_valid_login() const override;

        // The request frame.
        virtual wim_packet_params build_packet_params() const;
        virtual wim_packet_params build_packet_params_for(bool _current) const;
        wim_packet_params make_wim_params() const override;
        wim_packet_params make_wim_params_general(bool _is_current_auth_params) const override;
        std::shared_ptr<async_task_handlers> post_packet(std::shared_ptr<wim_packet> _packet);
        void cancel_requests();
        bool is_current_generation(int64_t _generation) const;
        int64_t current_generation() const;
        void resend_token_queue();
        void resend_repeat_queue();

        // Connection and sign-in.
        void connect() override;
        void start_connection();
        void continue_connection(bool _success);
        void enter_local_pin(int64_t _seq, const std::string& _password) override;
        void set_local_pin(const std::string& _password) override;
        void disable_local_pin(int64_t _seq) override;
        void login(int64_t _seq, const login_info& _info) override;
        void login_by_token(int64_t _seq, std::string_view _token) override;
        void login_by_oauth2(int64_t _seq, std::string_view _authcode) override;
        void login_get_sms_code(int64_t _seq, const std::string& _country, const std::string& _phone, const std::string& _locale,
                                bool _is_login) override;
        void validate_phone(int64_t _seq, const std::string& _phone, const std::string& _locale) override;
        void login_by_phone(int64_t _seq, const phone_info& _info) override;
        void attach_phone(int64_t _seq, const phone_info& _info) override;
        void phoneinfo(int64_t _seq, const std::string& _phone, const std::string& _gui_locale) override;
        // The sign-in page's error number for a failed SMS code request.
        static int32_t sms_code_error(int32_t _result);
        void logout(completion _on_complete) override;
        void erase_auth_data() override;
        void post_login_result(int64_t _seq, int32_t _result, bool _automatic, bool _need_fill_profile);
        void set_connection_state(int32_t _state);
        // The own status: stored at once, confirmed by the service, retried after a network failure.
        void set_status(std::string_view _status, int64_t _duration, std::string_view _description) override;
        // Sends the chosen status again, for what is left of its time, when the session is back online.
        void reapply_status();
        int32_t get_connection_state() const { return connection_state_; }

        // Session start.
        void start_session(is_login _is_login, int64_t _delay_seconds) override;
        void restart_session(bool _is_login) override;

        // Fetch loop.
        // _mode: 0 normal, 1 after a network failure, 2 hot start, 3 after a server error.
        void poll(bool _first, int32_t _mode, int32_t _failures);
        void on_im_created();
        // The session's clock and timers; null restores the core's.
        void set_scheduler(std::shared_ptr<session_scheduler> _scheduler);
        const std::shared_ptr<session_scheduler>& get_scheduler() const { return scheduler_; }
        tools::ticks now() const;

        // Session support operations.
        void report_request_statistics(const wim_packet& _packet, int32_t _result) const;
        void update_activity_presence();
        void check_long_fetch_gap();
        void update_dialog_if_pending(const std::string& _contact);
        // Keeps the reactions that came with messages from the service.
        void store_server_reactions(const std::string& _contact, const archive::history_block& _messages, bool _from_server);
        void add_dialog_to_update(const std::string& _contact) { dialogs_to_update_.insert(_contact); }
        static void serialize_members_failures(const std::map<int32_t, std::vector<std::string>>& _failures, coll_helper& _collection);
        std::shared_ptr<async_task_handlers> send_timezone();
        // The handlers hear only a failure's code; on success the draft is stored as synced and
        // leaves the pending list.
        std::shared_ptr<async_task_handlers> send_draft(const std::string& _contact, const archive::draft& _draft);
        void set_last_user_activity(int64_t _time) override;
        bool is_active() const { return active_; }
        bool is_long_gap_seen() const { return long_gap_seen_; }
        tools::ticks get_long_gap_time() const { return long_gap_time_; }
        tools::ticks get_last_fetch_time() const { return last_fetch_time_; }

        // Network errors and tokens.
        void handle_net_error(const std::string& _url, int32_t _error) override;
        void refresh_access_token(bool _restart_session);
        void refresh_oauth2();
        void oauth2_relogin(bool _is_login);

        // Stored authorisation.
        bool load_auth();
        void store_auth_parameters();
        void store_fetch_parameters();
        void post_auth_data();
        std::filesystem::path get_auth_folder() const;
        std::filesystem::path get_auth_file_path() const;
        std::filesystem::path get_fetch_file_path() const;

        // Session caches: loading, the hot start and saving.
        void connect_with_stored_auth();
        void create_call_log_cache();
        // Each load reads its file on the "im async tasks" executer and installs the result on the core
        // thread; the handlers get 0 (loaded), -1 (missing or unreadable) or 1 (the session had gone).
        std::shared_ptr<async_task_handlers> load_contact_list();
        std::shared_ptr<async_task_handlers> load_mailboxes();
        std::shared_ptr<async_task_handlers> load_my_info_cache();
        std::shared_ptr<async_task_handlers> load_favorites();
        std::shared_ptr<async_task_handlers> load_smartreply_suggests_from_file();
        std::shared_ptr<async_task_handlers> load_active_dialogs();
        std::shared_ptr<async_task_handlers> load_call_log();
        std::shared_ptr<async_task_handlers> load_tasks();
        std::shared_ptr<async_task_handlers> load_threads_unread();
        std::shared_ptr<async_task_handlers> load_chats_threads();
        void save_cached_objects(force_save _force);
        void save_contact_list(force_save _force);
        void save_active_dialogs();
        void post_friendly_update(const std::string& _contact, const std::string& _friendly, const std::string& _nick, bool _official);
        void search_contacts_local(int64_t _seq, const search::search_patterns& _patterns) override;
        void on_encryption_changed() override;

        // The caches as the session holds them now.
        const std::shared_ptr<contactlist>& get_contact_list() const { return contact_list_; }
        const std::shared_ptr<active_dialogs>& get_active_dialogs() const { return active_dialogs_; }
        const std::shared_ptr<my_info_cache>& get_my_info_cache() const { return my_info_cache_; }
        const std::shared_ptr<contacts_cache>& get_favorites() const { return favorites_; }
        const std::shared_ptr<mailbox_storage>& get_mailbox_storage() const { return mailbox_storage_; }
        const std::shared_ptr<smartreply::suggest_storage>& get_smartreply_suggests() const { return smartreply_suggests_; }
        const std::shared_ptr<contacts_cache>& get_blocked_inviters() const { return blocked_inviters_; }
        const std::shared_ptr<tasks::task_storage>& get_tasks() const { return tasks_; }
        const std::shared_ptr<threads_unread_cache>& get_threads_unread() const { return threads_unread_; }
        const std::shared_ptr<chats_threads_cache>& get_chats_threads() const { return chats_threads_; }
        const std::shared_ptr<mini_apps_settings>& get_mini_apps_settings() const { return mini_apps_settings_; }
        const std::shared_ptr<archive::call_log_cache>& get_call_log() const { return call_log_; }
        const std::shared_ptr<friendly_map>& get_friendly_map() const { return friendly_map_; }
        // The members of one group chat, created on first use.
        std::shared_ptr<contacts_multicache> get_group_members(const std::string& _chat_id);
        std::filesystem::path get_group_members_file_name(const std::string& _chat_id) const;
        const std::shared_ptr<search::search_pattern_history>& get_search_history() const { return search_history_; }
        void set_search_history(std::shared_ptr<search::search_pattern_history> _history) { search_history_ = std::move(_history); }
        // Unforced contact-list saves skipped for presence-only changes, shared by all sessions.
        static int32_t get_presence_save_skips();
        static void reset_presence_save_skips();

        // Sending (im_sending.cpp): one pending message to the service; the handler gets the result
        // and the request with the ids of the answer. An empty request id sends the message's own.
        struct send_message_handler
        {
            std::function<void(int32_t, const std::shared_ptr<wim::send_message>&)> on_result;
        };
        std::shared_ptr<send_message_handler> send_pending_message_async(const archive::not_sent_message_sptr& _pending,
                                                                         const std::string& _request_id = {});

        // History requests (im_history.cpp); the handler gets the result and the request with its answer.
        template <class T> struct history_handler
        {
            std::function<void(int32_t, const std::shared_ptr<T>&)> on_result;
        };
        std::shared_ptr<history_handler<get_history>> get_history_from_server(const get_history_params& _params);
        std::shared_ptr<history_handler<get_history_batch>> get_history_batch_from_server(const get_history_batch_params& _params);
        // One request for the deletions for the user, one for those for everybody, in that order.
        std::vector<std::shared_ptr<async_task_handlers>> delete_messages_on_server(const std::string& _contact,
                                                                                    const std::vector<archive::delete_message>& _messages);
        std::shared_ptr<async_task_handlers> delete_history_on_server(const std::string& _contact, int64_t _up_to_id);
        std::shared_ptr<async_task_handlers> hide_chat_on_server(const std::string& _contact, int64_t _last_msg_id);

        // Chat information and administration (im_chats.cpp).
        void get_chat_info(int64_t _seq, const std::string& _aimid, const std::string& _stamp, int32_t _limit) override;
        void get_chat_home(int64_t _seq, const std::string& _tag) override;
        void add_members(std::string _aimid, std::vector<std::string> _members, bool _unblock) override;
        void remove_members(std::string _aimid, std::vector<std::string> _members) override;
        void create_chat(int64_t _seq, const std::string& _aimid, const std::string& _name, std::vector<std::string> _members,
                         chat_params _params) override;
        void mod_chat_params(int64_t _seq, const std::string& _aimid, chat_params _params) override;
        void mod_chat_name(int64_t _seq, const std::string& _aimid, const std::string& _name) override;
        void mod_chat_about(int64_t _seq, const std::string& _aimid, const std::string& _about) override;
        void mod_chat_rules(int64_t _seq, const std::string& _aimid, const std::string& _rules) override;
        void block_chat_member(int64_t _seq, const std::string& _aimid, const std::string& _contact, bool _block,
                               bool _remove_messages) override;
        void set_chat_member_role(int64_t _seq, const std::string& _aimid, const std::string& _contact, const std::string& _role) override;
        void resolve_pending(int64_t _seq, const std::string& _aimid, const std::vector<std::string>& _contacts, bool _approve) override;
        void join_live_chat(int64_t _seq, const std::string& _stamp) override;

        // Identity providers and silent tokens.
        void get_providers_list(int64_t _seq) override;
        void provider_auth_callback(int64_t _seq, const std::string& _code, const std::string& _state) override;
        void provider_edit_auth_callback(int64_t _seq, const std::string& _code, const std::string& _state, const std::string& _action,
                                         const std::string& _type) override;
        void edit_provider(int64_t _seq, const std::string& _access_token, const std::string& _token_type,
                           const std::string& _provider_type, bool _unlink) override;
        void get_silent_token(int64_t _seq, const std::string& _miniapp_id) override;
        // "ostim/get_key/result" with the key; nothing when the request fails or gives no key.
        void get_ostim_key(int64_t _seq, const std::string& _email) override;

        // Work held back while the service could not be reached, replayed after a good fetch.
        void run_follow_up_sequence();
        void resend_dialog_states();
        void resume_pending_uploads();
        void resume_pending_upload(const archive::not_sent_message_sptr& _message);
        void update_avatar_loader_params();
        void resume_sticker_work();
        void resend_attention_attributes();
        // Posts the read marks; a network failure keeps the chat for resend_dialog_states.
        std::shared_ptr<async_task_handlers> set_dlg_state(set_dlg_state_params _params);
        void init_gdpr_state();
        void report_gdpr_agreement(int64_t _seq);
        bool is_gdpr_report_pending() const { return gdpr_report_pending_; }
        void load_external_config();
        bool is_external_config_retry() const { return external_config_retry_; }
        static archive::persons_map collect_message_persons(const archive::history_block& _messages);
        static void add_message_persons(const archive::history_message& _message, archive::persons_map& _persons);
        virtual void remove_wallpaper_files(const std::string& _id);
        // After a message of the chat changed: it becomes the stored last message when it is that one.
        void update_stored_last_message(const std::string& _contact, const archive::history_message_sptr& _message);
        // Made on first use over the account's "archive" folder.
        const std::shared_ptr<archive::face>& get_archive_face();
        static std::string current_sticker_size();

        // Operations the sequence replays into that are still in least form.
        virtual void send_pending_messages() {}
        virtual void send_pending_delete_messages(bool /*_force*/) {}
        virtual void send_pending_drafts() {}
        virtual void download_holes(const std::string& /*_contact*/, int64_t /*_from*/, int64_t /*_depth*/, int32_t /*_recursion*/) {}
        virtual void start_file_sharing_upload(const archive::not_sent_message_sptr& /*_message*/) {}
        virtual void post_pending_message_to_gui(int64_t /*_seq*/, const archive::not_sent_message_sptr& /*_message*/) {}
        virtual void download_stickers() {}
        virtual void request_stickers_index(int64_t /*_seq*/, const std::string& /*_size*/, const std::string& /*_version*/) {}
        // Reads the contact's stored dialog state and queues it for the GUI; the handlers complete with 0.
        virtual std::shared_ptr<async_task_handlers> post_dlg_state_to_gui(const std::string& _contact, bool _add_to_active,
                                                                           bool _serialize_message, bool _update_friendly);
        // Sends at once while fetches are current; during a backlog collects the states for the batch timer.
        void queue_dlg_state_for_gui(const std::string& _contact, const coll_helper& _collection);
        // The upload loader: whether it holds a task of the message, and the restart of its stopped tasks.
        virtual bool has_upload_task(const std::string& _internal_id) const;
        virtual bool is_upload_shown_to_gui(const std::string& _internal_id) const;
        virtual void resume_upload_loader();
        // Fresh request parameters for the avatar loader and for the async loader, which then runs
        // what waited for the network.
        virtual void set_avatar_loader_params(const wim_packet_params& _params);
        virtual void set_async_loader_params(const wim_packet_params& _params);

        // Uploads and avatars (im_uploads.cpp, im_avatars.cpp): each loader is made on first use.
        std::shared_ptr<loader> get_upload_loader();
        // Starts an upload of the message _id on the loader; once it reports progress the GUI has seen it.
        std::shared_ptr<upload_progress_handler> start_upload(const std::string& _id, upload_file_params _params);
        std::shared_ptr<avatar_loader> get_avatar_loader();
        void get_contact_avatar(int64_t _seq, const std::string& _contact, int32_t _size, bool _force) override;
        void show_contact_avatar(int64_t _seq, const std::string& _contact, int32_t _size) override;
        void remove_contact_avatars(int64_t _seq, const std::string& _contact) override;
        // Downloads in flight and the cached metadata of shared files (im_file_meta.cpp); the events of
        // a file's antivirus check and cloud status call the two updates.
        void raise_download_priority(int64_t _proc_id) override;
        void update_file_meta_check_result(const std::string& _file_id, int32_t _result);
        void update_file_meta_cloud_status(const std::string& _file_id, int32_t _status);

        // Downloads through the session's one async loader (made on first use).
        std::shared_ptr<async_loader> get_async_loader();
        void download_file_sharing_metainfo(int64_t _seq, const tools::filesharing_id& _fs_id) override;
        void download_file_sharing(int64_t _seq, const std::string& _contact, const std::string& _url, bool _force_request_metainfo,
                                   const std::string& _filename, const std::string& _download_dir, bool _raise_priority) override;
        void download_image(int64_t _seq, const std::string& _uri, const std::string& _destination, bool _is_preview,
                            int32_t _preview_width, int32_t _preview_height, bool _ext_resource, bool _raise_priority) override;
        void download_link_metainfo(int64_t _seq, const std::string& _uri, int32_t _preview_width, int32_t _preview_height,
                                    bool _load_preview, const std::string& _log_str) override;
        void cancel_loader_task(const std::string& _url, std::optional<int64_t> _seq) override;
        void abort_file_sharing_download(const std::string& _url, std::optional<int64_t> _seq) override;
        void on_contact_switched(const std::string& _contact) override;

        // The held-back lists, for the operations that fill them and for tests.
        struct holes_request
        {
            int64_t from = -1;
            int64_t depth = -1;
            int32_t recursion = 0;
        };
        struct group_subscription
        {
            int64_t seq = 0;
            std::string id;
        };
        const std::set<std::string>& get_failed_last_read() const { return failed_last_read_; }
        std::set<std::string>& failed_attention() { return failed_attention_; }
        std::set<std::string>& failed_messages_update() { return failed_messages_update_; }
        std::map<std::string, holes_request>& failed_holes_requests() { return failed_holes_requests_; }
        std::vector<std::pair<int32_t, int32_t>>& failed_sticker_requests() { return failed_sticker_requests_; }
        std::set<std::string>& failed_polls() { return failed_polls_; }
        std::vector<group_subscription>& failed_group_subscriptions() { return failed_group_subscriptions_; }
        std::map<std::string, std::set<int64_t>>& failed_reactions() { return failed_reactions_; }
        void set_tasks_aimsid_retry(std::string _miniapp_id);
        // Stand-ins for the stickers cache's two marks.
        void set_sticker_downloads_interrupted(bool _value) { sticker_downloads_interrupted_ = _value; }
        void set_sticker_index_requery(bool _value) { sticker_index_requery_ = _value; }

        // State the completions and tests read.
        const std::shared_ptr<stop_objects>& get_stop_objects() const { return stop_objects_; }
        const std::shared_ptr<auth_parameters>& get_auth_parameters() const { return auth_params_; }
        const std::shared_ptr<fetch_parameters>& get_fetch_parameters() const { return fetch_params_; }
        const std::shared_ptr<wim_send_thread>& get_send_thread() const { return send_thread_; }
        size_t get_repeat_queue_size() const { return network_retry_queue_.size(); }
        size_t get_token_queue_size() const { return token_retry_queue_.size(); }
        bool is_refresh_token_running() const { return refresh_token_running_; }
        bool is_start_session_running() const { return start_session_running_; }

        // Where the retries and other delayed calls are scheduled; empty: the session scheduler's timers.
        void set_delayed_runner(delayed_runner _runner) { delayed_runner_ = std::move(_runner); }

    private:
        struct parked_request
        {
            std::shared_ptr<wim_packet> packet;
            std::shared_ptr<async_task_handlers> handlers;
        };

        void run_later(std::chrono::milliseconds _delay, std::function<void()> _function);
        void post_to_gui(std::string_view _name, int64_t _seq, coll_helper& _params) const;
        void post_to_gui(std::string_view _name, int64_t _seq) const;
        // Posts a request whose answer the GUI hears only as "error" in _result_name.
        void post_simple_chat_request(int64_t _seq, std::shared_ptr<wim_packet> _packet, std::string_view _result_name);
        void force_logout(bool _is_auth_error, std::string_view _reason) const;
        void stop_timer(int32_t& _timer_id);
        void start_oauth_refresh_timer();
        void login_by_password(int64_t _seq, const login_info& _info, bool _automatic);
        void send_oauth2_login(int64_t _seq, std::string _code);
        void post_require_oauth(const login_info& _info);
        void post_require_provider_login(const login_info& _info);
        void recover_interrupted_encryption_switch();
        void send_validate_phone(int64_t _seq, const std::string& _phone, const std::string& _locale, bool _is_login);
        void on_session_started(const std::shared_ptr<wim_packet>& _packet, bool _is_login, const std::string& _locale);
        void on_session_start_failed(const std::shared_ptr<wim_packet>& _packet, int32_t _result, bool _is_login);
        std::weak_ptr<im> weak_self() { return weak_from_this(); }
        // The wait of a request built now before it sends: ends early, reporting a stop, once
        // cancel_requests has made the request's generation old.
        std::function<bool(std::chrono::milliseconds)> make_request_wait(wake_event stop_objects::*_event) const;

        // Fetch loop state.
        void on_fetch_completed(const std::shared_ptr<fetch>& _packet, int32_t _result, bool _first, int32_t _mode, int32_t _failures,
                                int64_t _generation, tools::ticks _scheduled_start);
        void on_fetch_events_applied(const std::shared_ptr<fetch>& _packet, bool _first, int32_t _mode, int64_t _generation,
                                     tools::ticks _scheduled_start, int64_t _plausible_ms);
        void correct_time_offset(const fetch& _packet, tools::ticks _scheduled_start, int64_t _plausible_ms);
        void on_login_completed();
        void start_daily_statistics();
        void send_dau_statistics();
        void after_session_started();
        std::vector<int32_t> supported_suggest_types() const;

        std::shared_ptr<session_scheduler> scheduler_;
        bool im_created_ = false;
        bool active_ = false;
        tools::ticks last_ui_activity_{0};
        bool long_gap_seen_ = false;
        tools::ticks long_gap_time_{0};
        std::unordered_set<std::string> dialogs_to_update_;

        // Held-back lists of the follow-up sequence.
        void run_follow_up_steps();
        void upload_dlg_state(const std::string& _contact, int64_t _last_read, uint64_t _exclude);

        std::shared_ptr<archive::face> archive_;
        std::set<std::string> failed_last_read_;
        std::set<std::string> failed_attention_;
        std::set<std::string> failed_messages_update_;
        std::map<std::string, holes_request> failed_holes_requests_;
        std::vector<std::pair<int32_t, int32_t>> failed_sticker_requests_;
        std::set<std::string> failed_polls_;
        std::vector<group_subscription> failed_group_subscriptions_;
        std::map<std::string, std::set<int64_t>> failed_reactions_;
        bool tasks_aimsid_retry_ = false;
        std::string tasks_miniapp_id_;
        bool external_config_retry_ = false;
        bool gdpr_report_pending_ = false;
        std::atomic<bool> gdpr_reported_ = false;
        bool sticker_downloads_interrupted_ = false;
        bool sticker_index_requery_ = false;

        // Session caches.
        // Continues the hot start when a load has completed; the mark travels with it.
        struct hot_start_mark;
        void create_session_caches();
        void hot_start_step(int32_t _step, std::shared_ptr<hot_start_mark> _mark);
        void on_cached_objects_loaded(const std::shared_ptr<hot_start_mark>& _mark);
        void on_hot_start_finished(bool _complete);
        void sign_in_with_stored_credentials();
        void post_contact_list_to_gui() const;
        void post_my_info_to_gui() const;
        void post_friendly_to_gui(const std::vector<friendly_update>& _updates) const;
        void post_ignore_list_to_gui(int64_t _seq) const;
        void rewrite_stores_for_encryption(bool _enabled);

        std::shared_ptr<my_info_cache> my_info_cache_;
        std::shared_ptr<contactlist> contact_list_;
        std::shared_ptr<active_dialogs> active_dialogs_;
        std::shared_ptr<contacts_cache> favorites_;
        std::shared_ptr<mailbox_storage> mailbox_storage_;
        std::shared_ptr<search::search_pattern_history> search_history_;
        std::shared_ptr<smartreply::suggest_storage> smartreply_suggests_;
        std::shared_ptr<contacts_cache> blocked_inviters_;
        std::unordered_map<std::string, std::shared_ptr<contacts_multicache>> group_members_;
        std::shared_ptr<tasks::task_storage> tasks_;
        std::shared_ptr<threads_unread_cache> threads_unread_;
        std::shared_ptr<chats_threads_cache> chats_threads_;
        std::shared_ptr<mini_apps_settings> mini_apps_settings_;
        std::shared_ptr<archive::call_log_cache> call_log_;
        std::shared_ptr<friendly_map> friendly_map_;

        std::shared_ptr<stop_objects> stop_objects_;
        std::shared_ptr<auth_parameters> auth_params_;
        std::shared_ptr<auth_parameters> pending_auth_params_;
        std::shared_ptr<fetch_parameters> fetch_params_;
        std::shared_ptr<phone_info> phone_registration_data_;
        std::shared_ptr<phone_info> attach_phone_info_;
        std::shared_ptr<wim_send_thread> send_thread_;
        std::shared_ptr<async_loader> async_loader_;
        std::shared_ptr<async_executer> fetch_executer_;
        std::shared_ptr<async_executer> async_tasks_;
        int32_t save_cached_objects_timer_ = -1;
        int32_t held_notifications_timer_ = -1;
        int32_t send_stat_timer_ = -1;
        int32_t ui_activity_timer_ = -1;
        int32_t dns_refresh_timer_ = -1;
        int32_t oauth_refresh_timer_ = -1;
        int32_t subscriptions_timer_ = -1;
        int32_t external_config_timer_ = -1;
        bool start_session_running_ = false;
        bool ending_session_ = false;
        bool refresh_token_running_ = false;
        tools::ticks last_fetch_time_;
        std::vector<parked_request> network_retry_queue_;
        std::vector<parked_request> token_retry_queue_;
        int32_t connection_state_ = connection_state_none;
        bool connect_after_pin_check_ = false;
        delayed_runner delayed_runner_;
        // Network retries of the token renewals and of the OAuth2 sign-in.
        retry_backoff access_token_retry_;
        retry_backoff oauth2_refresh_retry_;
        retry_backoff oauth2_relogin_retry_;
        retry_backoff oauth2_login_retry_;
        retry_backoff status_retry_;

        // Serialised dialog states waiting for the GUI and the batching of a backlog.
        struct dlg_state_queue
        {
            std::vector<std::pair<std::string, std::shared_ptr<coll_helper>>> states;
            bool batch_mode = false;
            tools::ticks batch_start{0};
            int32_t timer = -1;
            // the scheduler the timer runs on, so that the timer stops with the session
            std::shared_ptr<session_scheduler> timer_owner;
            ~dlg_state_queue();
        };
        void flush_gui_queue();
        void send_dlg_states_to_gui();
        void on_dlg_state_batch_tick();
        dlg_state_queue dlg_state_queue_;
        // Uploads and avatars.
        std::shared_ptr<loader> upload_loader_;
        std::unordered_set<std::string> uploads_shown_to_gui_;
        std::shared_ptr<avatar_loader> avatar_loader_;
    };
} // namespace core::wim
