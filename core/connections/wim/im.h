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
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/archive/not_sent_messages.h"
#include "core/archive/persons.h"
#include "core/connections/null_im.h"
#include "core/connections/wim/packets/set_dlg_state.h"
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

namespace core::wim
{
    class auth_parameters;
    class fetch_parameters;
    class wim_packet;
    class wim_send_thread;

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
        void resend_token_queue();
        void resend_repeat_queue();

        // Connection and sign-in.
        void connect() override;
        void start_connection();
        void continue_connection(bool _success);
        void enter_local_pin(int64_t _seq, const std::string& _password) override;
        void login(int64_t _seq, const login_info& _info) override;
        void login_by_token(int64_t _seq, std::string_view _token) override;
        void login_by_oauth2(int64_t _seq, std::string_view _authcode) override;
        void login_get_sms_code(int64_t _seq, const std::string& _country, const std::string& _phone, const std::string& _locale,
                                bool _is_login) override;
        void validate_phone(int64_t _seq, const std::string& _phone, const std::string& _locale) override;
        void login_by_phone(int64_t _seq, const phone_info& _info) override;
        void attach_phone(int64_t _seq, const phone_info& _info) override;
        void phoneinfo(int64_t _seq, const std::string& _phone, const std::string& _gui_locale) override;
        void logout(completion _on_complete) override;
        void erase_auth_data() override;
        void post_login_result(int64_t _seq, int32_t _result, bool _automatic, bool _need_fill_profile);
        void set_connection_state(int32_t _state);
        int32_t get_connection_state() const { return connection_state_; }

        // Session start.
        void start_session(is_login _is_login, int64_t _delay_seconds) override;
        void restart_session(bool _is_login) override;

        // Fetch loop.
        void poll(bool _first, int32_t _mode, int32_t _failures);
        void on_im_created();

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
        std::shared_ptr<async_task_handlers> load_favorites();
        std::shared_ptr<async_task_handlers> load_smartreply_suggests_from_file();
        void save_cached_objects(force_save _force);

        // Identity providers and silent tokens.
        void get_providers_list(int64_t _seq) override;
        void provider_auth_callback(int64_t _seq, const std::string& _code, const std::string& _state) override;
        void provider_edit_auth_callback(int64_t _seq, const std::string& _code, const std::string& _state, const std::string& _action,
                                         const std::string& _type) override;
        void edit_provider(int64_t _seq, const std::string& _access_token, const std::string& _token_type,
                           const std::string& _provider_type, bool _unlink) override;
        void get_silent_token(int64_t _seq, const std::string& _miniapp_id) override;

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
        virtual void post_dlg_state_to_gui(const std::string& /*_contact*/, bool /*_add_to_active*/, bool /*_serialize_message*/,
                                           bool /*_update_friendly*/)
        {
        }
        // The upload loader: whether it holds a task of the message, and the restart of its stopped tasks.
        virtual bool has_upload_task(const std::string& /*_internal_id*/) const { return false; }
        virtual bool is_upload_shown_to_gui(const std::string& /*_internal_id*/) const { return false; }
        virtual void resume_upload_loader() {}
        // Fresh request parameters for the avatar loader and for the async loader, which then runs
        // what waited for the network.
        virtual void set_avatar_loader_params(const wim_packet_params& /*_params*/) {}
        virtual void set_async_loader_params(const wim_packet_params& /*_params*/) {}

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

        // Where the one-second retries and other delayed calls are scheduled; empty: the core's timers.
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
        void force_logout(bool _is_auth_error, std::string_view _reason) const;
        void stop_timer(int32_t& _timer_id);
        void start_oauth_refresh_timer();
        void login_by_password(int64_t _seq, const login_info& _info, bool _automatic);
        void send_oauth2_login(int64_t _seq, std::string _code);
        void post_require_oauth(const login_info& _info);
        void recover_interrupted_encryption_switch();
        void send_validate_phone(int64_t _seq, const std::string& _phone, const std::string& _locale, bool _is_login);
        void on_session_started(const std::shared_ptr<wim_packet>& _packet, bool _is_login, const std::string& _locale);
        void on_session_start_failed(const std::shared_ptr<wim_packet>& _packet, int32_t _result, bool _is_login);
        std::weak_ptr<im> weak_self() { return weak_from_this(); }

        // Fetch loop state.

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

        std::shared_ptr<stop_objects> stop_objects_;
        std::shared_ptr<auth_parameters> auth_params_;
        std::shared_ptr<auth_parameters> pending_auth_params_;
        std::shared_ptr<fetch_parameters> fetch_params_;
        std::shared_ptr<phone_info> phone_registration_data_;
        std::shared_ptr<phone_info> attach_phone_info_;
        std::shared_ptr<wim_send_thread> send_thread_;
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
    };
} // namespace core::wim
