#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>
#include <optional>

#include "core/archive/archive_index.h"
#include "core/archive/dlg_state.h"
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
    class message_header;
    class dlg_state;

    // dialog-state chain and message/dialog events
    using headers_list = std::list<message_header>;
    struct reactions_data;
    using reactions_vector = std::vector<reactions_data>;
    struct gallery_state;
    class thread_update;
    class thread_parent_topic;
    struct scheduled_state;
} // namespace core::archive

namespace core::search
{
    class search_pattern_history;
    struct search_data;
} // namespace core::search

namespace core::smartreply
{
    class suggest_storage;
    struct suggest;
} // namespace core::smartreply

namespace core::tasks
{
    class task_storage;
    class task;
} // namespace core::tasks

namespace core::wim
{
    class active_dialogs;
    class async_loader;
    struct chat_heads;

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

        // Sending (im_send.cpp, pending_sender.cpp, im_scheduled.cpp): the GUI's messages become pending
        // messages, sent one per chat at a time; scheduled messages mirror the service's queue.
        void send_message(int64_t _seq, coll_helper& _params) override;
        void update_message(int64_t _seq, coll_helper& _params) override;
        void send_message_typing(int64_t _seq, const std::string& _contact, const int32_t& _status, const std::string& _id) override;
        void insert_pending_message(int64_t _seq, const std::string& _contact, const archive::not_sent_message_sptr& _message);
        void send_next_pending_message(const std::string& _contact, bool _force);
        // The handlers get the result once the archive and the scheduled state are up to date.
        std::shared_ptr<async_task_handlers> send_pending_message_async(int64_t _seq, const archive::not_sent_message_sptr& _message);
        void post_outgoing_count_to_gui(const std::string& _aimid);
        // Whether the GUI shows the chat; the history reads keep the set of opened chats.
        virtual bool is_dialog_opened(const std::string& _contact) const { return is_opened_dialog(_contact); }
        void scheduled_messages_get(int64_t _seq, const std::string& _contact, bool _only_count) override;
        void scheduled_messages_flush(int64_t _seq, const std::string& _contact, const std::vector<int64_t>& _msg_ids) override;
        void scheduled_messages_cancel(int64_t _seq, const std::string& _contact, bool _cancel_all,
                                       const std::vector<int64_t>& _msg_ids) override;
        void on_event_scheduled_update(fetch_event_scheduled_update* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_dlg_state_scheduled_notifications(const std::string& _contact,
                                                        const std::shared_ptr<archive::history_block>& _messages);
        // Fills the state and the chat's pending scheduled messages; the handlers then get 0.
        std::shared_ptr<async_task_handlers> load_scheduled_messages(const std::string& _contact,
                                                                     const std::shared_ptr<archive::scheduled_state>& _state,
                                                                     const std::shared_ptr<archive::history_block>& _pending);
        void post_scheduled_messages_to_gui(int64_t _seq, const std::string& _contact, bool _only_count,
                                            const archive::history_block& _messages, const archive::history_block& _pending,
                                            bool _got_failed);
        struct pending_send_state
        {
            int32_t timer = -1;
            bool busy = false;
        };
        const std::unordered_map<std::string, pending_send_state>& get_pending_send_state() const { return pending_send_state_.states; }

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

        // Requests about one user or one dialog (im_users.cpp).
        void get_user_info(int64_t _seq, const std::string& _contact) override;
        void get_user_last_seen(int64_t _seq, std::vector<std::string> _ids) override;
        void get_user_pbx_info(int64_t _seq, const std::string& _contact) override;
        void get_id_info(int64_t _seq, std::string_view _id) override;
        void get_common_chats(int64_t _seq, const std::string& _contact) override;
        void suggest_group_nick(int64_t _seq, const std::string& _chat_id, bool _public) override;
        // The stored state loses its stranger mark first; the service hears of it next.
        void close_stranger(const std::string& _contact) override;
        // _resend: the mark is already stored (a replay from failed_attention_).
        void set_attention_attribute(int64_t _seq, std::string _contact, bool _value, bool _resend) override;
        // A chat not among the active dialogs gets its newest history first, so that it shows with its last message.
        void pin_chat(const std::string& _contact) override;
        void unpin_chat(const std::string& _contact) override;
        // Sends _packet; once it completes while the session lives, _fill(session, packet, result, collection)
        // writes the answer's fields and the collection goes to the GUI as _message.
        template <typename Packet, typename Fill>
        void post_answer_to_gui(std::shared_ptr<Packet> _packet, int64_t _seq, std::string_view _message, Fill _fill);
        // The friendly-name update from the persons of an answer, when it carries any.
        void post_friendly_from(const archive::persons_map& _persons);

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
        virtual void send_pending_messages();
        virtual void send_pending_delete_messages(bool _force);
        virtual void send_pending_drafts();
        virtual void download_holes(const std::string& _contact, int64_t _from, int64_t _depth, int32_t _recursion);
        virtual void start_file_sharing_upload(const archive::not_sent_message_sptr& /*_message*/) {}
        virtual void post_pending_message_to_gui(int64_t _seq, const archive::not_sent_message_sptr& _message);
        virtual void download_stickers();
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
        // The upload of that id stops and leaves the loader.
        void abort_file_sharing_upload(int64_t _seq, const std::string& _contact, const std::string& _process_seq) override;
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

        // Memory report and address book (im_memory.cpp, im_address_book.cpp).
        void get_ram_usage(int64_t _seq) override;
        void sync_address_book(int64_t _seq, const std::string& _name, const std::vector<std::string>& _phones) override;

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

        // Local message search (im_local_search.cpp).
        void setup_search_params(int64_t _seq, int32_t _kind) override;
        void clear_search_params(int32_t _kind) override;
        void search_dialogs_local(const std::string& _keyword, const std::vector<std::string>& _contacts) override;
        void search_thread_feed_local(const std::string& _keyword, const std::string& _contact) override;
        void search_threads_local(const std::string& _keyword, const std::string& _contact) override;
        void add_search_pattern(std::string_view _pattern, std::string_view _contact) override;
        void remove_search_pattern(std::string_view _pattern, std::string_view _contact) override;
        // A search id of -1 ends the kind's search; work still under way for the old id ends silently.
        void start_local_search(int64_t _search_id, int32_t _kind);
        void end_local_search(int32_t _kind);
        // The state of a search kind (0 dialogs and the threads feed, 1 threads); core thread.
        const std::shared_ptr<search::search_data>& get_local_search(int32_t _kind);

        // Contact, account and service events (im_contact_events.cpp, im_account_events.cpp).
        void on_event_presence(fetch_event_presence* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_typing(fetch_event_typing* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_user_state(fetch_event_user_state* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_buddy_list(fetch_event_buddy_list* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_diff(fetch_event_diff* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_permit(fetch_event_permit* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_my_info(fetch_event_my_info* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_trust_status(fetch_event_trust_status* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_status(fetch_event_status* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_user_added_to_buddy_list(fetch_event_user_added_to_buddy_list* _event,
                                               std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_antivirus(fetch_event_antivirus* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_cloud_file_status(fetch_event_cloud_file_status* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_appsdata(fetch_event_appsdata* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_archived_chats(fetch_event_archived_chats* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_folders(fetch_event_folders* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_async_response(fetch_event_async_response* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_call_room_info(fetch_event_call_room_info* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_recent_call(fetch_event_recent_call* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_recent_call_log(fetch_event_recent_call_log* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_mails_count(fetch_event_mails_count* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_notification(fetch_event_notification* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_mchat(fetch_event_mchat* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_suggest_to_notify_user(fetch_event_suggest_to_notify_user* _event,
                                             std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_mini_apps_settings(fetch_event_mini_apps_setting* _event, std::shared_ptr<auto_callback> _on_complete) override;
        // "contact/presence" for a contact of the list; nothing for anyone else.
        virtual void post_presence_to_gui(const std::string& _contact) const;
        // "contacts/ignore/remove" for a buddy; nothing for anyone else.
        void post_ignore_removed_to_gui(const std::string& _contact) const;
        // Drops a contact's cached avatar files; the handlers complete on the core thread.
        virtual std::shared_ptr<async_task_handlers> remove_cached_avatars(const std::string& _contact);
        // The created-chat check over a diff; the read-marks area owns the chats waiting to be opened.
        virtual void open_created_chat(const std::map<std::string, std::shared_ptr<contactlist>>& _diff);
        bool is_user_agreement_accepted() const { return user_agreement_accepted_.load(); }
        // The count of dialog-state events handled, which "active_dialogs_sent" reports.
        // Asks for the sticker metadata again, or marks a second request when one is under way.
        void reload_stickers_meta(int64_t _seq, const std::string& _size);

        // Stickers and wallpapers from their caches (im_stickers_themes.cpp).
        void get_stickers_meta(int64_t _seq, std::string_view _size) override;
        void get_sticker(int64_t _seq, int32_t _set_id, int32_t _sticker_id, const tools::filesharing_id& _fs_id, int32_t _size) override;
        void get_sticker_cancel(std::vector<tools::filesharing_id> _fs_ids, int32_t _size) override;
        void get_stickers_store(int64_t _seq) override;
        void get_set_icon_big(int64_t _seq, int32_t _set_id) override;
        void clean_set_icon_big(int64_t _seq, int32_t _set_id) override;
        void get_theme_wallpaper(std::string_view _id) override;
        void get_theme_wallpaper_preview(std::string_view _id) override;
        void set_user_wallpaper(std::string_view _id, tools::binary_stream _image) override;
        void remove_user_wallpaper(std::string_view _id) override;
        // "stickers/meta/get/result" with the sets at that size, and "stickers/suggests".
        void post_stickers_meta_to_gui(int64_t _seq, const std::string& _size);
        void post_stickers_suggests_to_gui();
        // Works the wallpaper loader's queue off one task at a time.
        void download_wallpapers();
        // One file of a cache through the async loader; the callback gets the loader's result and the HTTP status.
        void download_cache_file(const std::string& _url, const std::filesystem::path& _file_path, const std::string& _endpoint,
                                 int64_t _last_modified, std::function<void(int32_t _error, int32_t _http_status)> _done);
        // Done, or "not modified" (the loader's unexpected status with HTTP 304): the file on disk is good.
        static bool is_cache_download_success(int32_t _error, int32_t _http_status);

        // Drafts, read marks, hidden chats and deletions (im_drafts.cpp, im_read_marks.cpp, im_deletions.cpp).
        void set_last_read(const std::string& _contact, int64_t _message, int32_t _keep_mentions) override;
        void set_last_read_mention(const std::string& _contact, int64_t _message) override;
        void set_last_read_partial(const std::string& _contact, int64_t _message) override;
        void hide_dlg_state(const std::string& _contact) override;
        void store_dlg_state(const std::string& _contact, const archive::dlg_state& _state);
        void hide_dialog(const std::string& _contact) override;
        // On success the chat leaves the active dialogs and the pins; the completion gets the result.
        void request_hide_chat(const std::string& _contact, int64_t _last_msg_id, std::function<void(int32_t)> _on_complete);
        // The service hid the chat on another device ("hiddenChat").
        void hide_chat_from_event(const std::string& _contact, int64_t _last_msg_id, std::shared_ptr<auto_callback> _on_complete);
        void remove_from_active_dialogs(const std::string& _contact);
        void post_active_dialogs_hide(const std::string& _contact, std::optional<bool> _close_page);
        void delete_archive_messages(int64_t _seq, const std::string& _contact,
                                     const std::vector<archive::delete_message>& _messages) override;
        // _on_recorded gets the id and internal id once the deletion is queued; never for an aborted upload.
        void delete_archive_message(int64_t _seq, const std::string& _contact, const archive::delete_message& _message,
                                    std::function<void(int64_t, const std::string&)> _on_recorded);
        void delete_archive_messages_from(int64_t _seq, const std::string& _contact, int64_t _from_id) override;
        void delete_archive_all_messages(int64_t _seq, std::string_view _contact) override;
        void apply_deletion_locally(const std::string& _contact, int64_t _id, const std::string& _internal_id, bool _for_all);
        // The downloaded files of a message deleted for everybody; the download cache's to do.
        virtual void remove_message_local_files(const std::string& /*_contact*/, int64_t /*_id*/) {}
        virtual void on_del_up_to_changed(const std::string& _contact, int64_t _up_to, std::shared_ptr<auto_callback> _on_complete);
        // Deleted calls leave the call log; _del_up_to -1 drops nothing by id.
        virtual void update_call_log(const std::string& _contact, const std::shared_ptr<std::list<archive::message_header>>& _headers,
                             int64_t _del_up_to);
        bool is_deletion_replay_running() const { return pending_deletes_started_; }
        void set_draft(coll_helper& _params) override;
        void get_draft(const std::string& _contact) override;
        // The handlers hear only a failed request's code; nothing with drafts switched off.
        std::shared_ptr<async_task_handlers> sync_draft(const std::string& _contact, const archive::draft& _draft);
        archive::history_message_sptr make_draft_message(const coll_helper& _params) const;
        void post_draft_to_gui(const std::string& _contact, const archive::draft& _draft);
        // "draft" and then the chat's dialog state.
        void post_draft(const std::string& _contact, const archive::draft& _draft);
        void post_draft_with_dlg_state(const std::string& _contact, const archive::draft& _draft,
                                       const archive::thread_parent_topic& _topic);
        void store_draft(const std::string& _contact, const archive::draft& _draft);
        void remove_pending_draft_contact(const std::string& _contact, int64_t _local_timestamp);
        void continue_draft_sync();
        void get_archived_chats(int64_t _seq) override;
        void edit_archived_chats(int64_t _seq, std::vector<std::string> _add_ids, std::vector<std::string> _del_ids) override;
        // Offers the old local list of unimportant chats to the GUI; the file is left as it is.
        void migrate_unimportant_chats() override;
        // "smartreply/get/result" with the answer's suggestions; they are not stored.
        void get_smartreplies(std::string _contact, int64_t _msgid, std::vector<int32_t> _types) override;
        // Suggestions the service pushed: shown and stored unless the chat has moved past their message.
        void show_instant_smartreplies(std::shared_ptr<std::vector<smartreply::suggest>> _suggests,
                                       std::shared_ptr<auto_callback> _on_complete);
        // A chat the user created opens once the contact list reports it ("created" kind first).
        void remember_created_chat(const std::string& _chat_id);
        void open_created_chat(const std::map<std::string, std::vector<std::string>>& _diff);
        // The chat's stored history is gone: the GUI clears it.
        void notify_history_droppped(const std::string& _contact);
        void notify_history_droppped(const std::string& _contact, int64_t /*_from*/) override { notify_history_droppped(_contact); }

        // Dialog-state chain and message/dialog events (im_dlg_state_events.cpp, im_message_events.cpp).
        void on_event_dlg_state(fetch_event_dlg_state* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_dlg_state_local_state_loaded(std::shared_ptr<auto_callback> _on_complete, const std::string& _contact,
                                                   const archive::dlg_state& _local, archive::dlg_state _server,
                                                   std::shared_ptr<archive::history_block> _tail,
                                                   std::shared_ptr<archive::history_block> _intro);
        void on_event_dlg_state_messages(const archive::history_block& _tail, const archive::history_block& _intro,
                                         const std::string& _contact, archive::dlg_state& _server);
        void on_event_dlg_state_local_state_updated(std::shared_ptr<auto_callback> _on_complete,
                                                    std::shared_ptr<archive::history_block> _tail,
                                                    std::shared_ptr<archive::history_block> _intro, const std::string& _contact,
                                                    const archive::dlg_state& _state, bool _patch_changed, bool _del_up_to_changed,
                                                    bool _newer_last);
        void on_event_dlg_state_history_updated(std::shared_ptr<auto_callback> _on_complete, bool _patch_changed,
                                                const archive::dlg_state& _state, const std::string& _contact, int64_t _last_id,
                                                int64_t _count, bool _del_up_to_changed, bool _newer_last);
        void reset_dlg_state_after_deletion(const std::string& _contact);
        int32_t get_dlg_state_events_count() const { return dlg_state_events_count_; }
        void on_event_imstate(fetch_event_imstate* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_mention_me(fetch_event_mention_me* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_reactions(fetch_event_reactions* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_poll_update(fetch_event_poll_update* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_chat_heads(fetch_event_chat_heads* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_gallery_notify(fetch_event_gallery_notify* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_hidden_chat(fetch_event_hidden_chat* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_thread_update(fetch_event_thread_update* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_unread_threads_count(fetch_event_unread_threads_count* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_task(fetch_event_task* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_tasks_count(fetch_event_tasks_count* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_smartreply_suggest(fetch_event_smartreply_suggest* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void on_event_draft(fetch_event_draft* _event, std::shared_ptr<auto_callback> _on_complete) override;
        void post_chat_heads_to_gui(const chat_heads& _heads);
        void post_reactions_to_gui(int64_t _seq, const std::string& _contact, const archive::reactions_vector& _reactions);
        void post_unreads_to_gui(const std::string& _contact, bool _attention, int32_t _unreads, int32_t _unreads_mentions);
        void post_gallery_state_to_gui(const std::string& _contact, const archive::gallery_state& _state);
        // The stored gallery state to the GUI.
        void request_gallery_state(const std::string& _aimid) override;
        void post_thread_updates_to_gui(const std::vector<archive::thread_update>& _updates);
        void post_task_update_to_gui(const tasks::task& _task);
        // A single GUI message that must not overtake the dialog states of a backlog.
        void post_behind_dlg_states(std::string_view _name, int64_t _seq, coll_helper& _params);
        const std::map<std::string, std::shared_ptr<chat_heads>>& get_pending_chat_heads() const { return pending_chat_heads_; }
        // Hooks of other areas of the session that the chain calls; their owners fill them in.
        void on_event_dlg_state_scheduled_notifications(const std::string& _contact, const archive::history_block& _tail)
        {
            on_event_dlg_state_scheduled_notifications(_contact, std::make_shared<archive::history_block>(_tail));
        }
        // Drops the contact's cached avatars and asks for the avatar again (the avatar loader's work).
        virtual void refresh_contact_avatar(const std::string& _contact) { drop_avatars_and_notify(_contact); }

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

        // Local message search (im_local_search.cpp).
        struct local_search_worker;
        struct local_search_block;
        void search_threads_of(const std::string& _keyword, const std::string& _contact, int32_t _kind);
        void run_local_search(const std::string& _keyword, const std::shared_ptr<search::search_data>& _data, int32_t _kind);
        void search_next_history_block(const std::shared_ptr<local_search_worker>& _worker, int64_t _bound);
        void on_local_search_block_read(const std::shared_ptr<local_search_block>& _block);
        void on_local_search_block_searched(const std::shared_ptr<local_search_block>& _block);
        void on_local_search_filtered(const std::string& _contact, const archive::history_block& _found, const std::vector<int64_t>& _kept,
                                      int32_t _first_load, int32_t _kind, int64_t _search_id);
        void on_local_search_block_done(int32_t _kind, int64_t _search_id, bool _worker_ended);
        // A chat the search loaded: given back to the archive unless the GUI shows it.
        void release_searched_dialog(const std::string& _contact, int32_t _first_load);
        void add_local_search_result(const std::string& _contact, const archive::history_message_sptr& _message,
                                     const std::shared_ptr<archive::thread_parent_topic>& _parent_topic, const std::string& _text,
                                     int32_t _kind);
        void on_local_search_flush_tick(int32_t _kind, int64_t _search_id);
        void post_local_search_empty(int32_t _kind);
        std::shared_ptr<search::search_pattern_history> get_search_pattern_history();
        std::shared_ptr<search::search_data> dialogs_search_;
        std::shared_ptr<search::search_data> threads_search_;
        std::shared_ptr<async_executer> history_search_executer_;

        // Contact, account and service events.
        void drop_avatars_and_notify(const std::string& _contact);
        void apply_contact_list_diff(const std::map<std::string, std::shared_ptr<contactlist>>& _diff);
        void forget_removed_contact(const std::string& _aimid);
        std::atomic<bool> user_agreement_accepted_ = false;

        // History of a chat: archive reads, server history, batches and holes.
    public:
        enum class serialize_messages_mode
        {
            whole = 0,
            ids = 1,
        };

        void get_archive_messages(int64_t _seq, const std::string& _contact, int64_t _from, int64_t _count_early, int64_t _count_later,
                                  bool _need_prefetch, bool _is_first_request, bool _after_search) override;
        void get_archive_messages_buddies(int64_t _seq, const std::string& _contact, std::shared_ptr<std::vector<int64_t>> _ids,
                                          bool _is_updated_messages) override;
        void get_messages_for_update(const std::string& _contact) override;
        void get_mentions(int64_t _seq, std::string_view _contact) override;
        void get_message_context(int64_t _seq, const std::string& _contact, int64_t _msgid) override;
        void get_unreads(const std::string& _contact) override;
        void add_opened_dialog(const std::string& _contact) override;
        void remove_opened_dialog(const std::string& _contact) override;
        virtual bool is_opened_dialog(const std::string& _contact) const { return opened_dialogs_.count(_contact) != 0; }
        void make_archive_holes(int64_t _seq, const std::string& _archive) override;
        void invalidate_archive_history(int64_t _seq, const std::string& _archive) override;
        void invalidate_message_data(int64_t _seq, const std::string& _aimid, std::vector<int64_t> _ids) override;
        void invalidate_message_data(int64_t _seq, const std::string& _aimid, int64_t _from, int64_t _before, int64_t _after) override;

        // Writes the messages under _name, patches under "deleted"/"modified"; watched threads of
        // patched messages are forgotten under the chat's id _contact.
        void serialize_messages_for_gui(std::string_view _name, const std::string& _contact, archive::history_block::const_iterator _first,
                                        archive::history_block::const_iterator _last, coll_helper& _coll, int64_t _time_offset,
                                        serialize_messages_mode _mode);
        void serialize_messages_for_gui(std::string_view _name, const std::string& _contact, const archive::history_block& _messages,
                                        coll_helper& _coll, serialize_messages_mode _mode);
        // "result", "contact", the three dialog-state positions and "my_aimid" of a message list.
        void write_message_list_head(const std::string& _contact, const archive::dlg_state& _state, coll_helper& _coll) const;

        // Holes: from the newest end, with a depth limit (-1 none), and one step of a download.
        void download_holes(const std::string& _contact);
        void download_holes(const std::string& _contact, int64_t _depth);
        std::shared_ptr<async_task_handlers> download_holes_step(const std::string& _contact, int64_t _from, int64_t _depth,
                                                                 int32_t _recursion);
        bool is_holes_download_running(const std::string& _contact) const { return holes_downloading_.count(_contact) != 0; }
        void retry_failed_holes_requests();
        virtual void on_history_patch_version_changed(const std::string& _contact, const std::string& _patch_version);
        // The ids' messages again from the service; the handlers hear the chain's end.
        std::shared_ptr<async_task_handlers> get_history_batch_for_ids(const std::string& _contact, const std::string& _patch_version,
                                                                       std::vector<int64_t> _ids);

        // "history_request_page_size", at least 1.
        static int32_t history_page_size();
        // Failures the GUI shows as a network problem: the repeatable codes and 20, 50.
        static bool is_history_network_error(int32_t _result);
        // A page read after a search that cannot be shown without the service.
        static bool is_after_search_page_insufficient(const archive::history_block& _messages, int64_t _from, int64_t _count_early,
                                                      int64_t _count_later, int64_t _last_msgid);

    private:
        struct archive_read;
        void on_archive_messages_read(const std::shared_ptr<archive_read>& _read, std::shared_ptr<archive::history_block> _messages,
                                      const archive::dlg_state& _state);
        void finish_archive_messages_read(int64_t _seq, const std::string& _contact, bool _is_first_request);
        void update_friendly_from_messages(const archive::history_block& _messages);
        void request_thread_updates(const std::string& _contact, const archive::history_block& _messages);
        void drop_history_and_notify(const std::string& _contact);
        struct history_chain;
        void on_history_answer(const std::shared_ptr<history_chain>& _chain, int32_t _result);
        // Posts a history request whose answer runs the chain; the handler hears the end.
        template <typename Packet>
        void start_history_chain(const std::shared_ptr<Packet>& _packet, const std::shared_ptr<history_chain>& _chain,
                                 const std::shared_ptr<history_handler<Packet>>& _handler);
        void on_history_state_merged(const std::shared_ptr<history_chain>& _chain, const archive::dlg_state& _stored);
        void on_history_state_stored(const std::shared_ptr<history_chain>& _chain, const archive::dlg_state& _state,
                                     const archive::dlg_state_changes& _changes);
        void on_history_block_stored(const std::shared_ptr<history_chain>& _chain, const std::shared_ptr<archive::headers_list>& _headers,
                                     const archive::dlg_state_changes& _changes, const archive::storage::result_type& _result);
        void finish_history_chain(const std::shared_ptr<history_chain>& _chain, std::vector<int64_t> _updated_ids);
        void holes_step(const std::string& _contact, int64_t _from, int64_t _depth, int32_t _recursion, std::shared_ptr<void> _guard);
        void on_next_hole(const std::string& _contact, int64_t _from, int64_t _depth, int32_t _recursion,
                          const std::shared_ptr<archive::archive_hole>& _hole, archive::archive_hole_error _error,
                          std::shared_ptr<void> _guard);
        void load_hole(const std::string& _contact, int64_t _from, int64_t _depth, int32_t _recursion, const archive::archive_hole& _hole,
                       const archive::dlg_state& _state, std::shared_ptr<void> _guard);

        std::unordered_set<std::string> opened_dialogs_;
        std::unordered_set<std::string> holes_downloading_;

        // Drafts, read marks and deletions.
        void send_read_mark(const std::string& _contact, int64_t _last_read, uint64_t _exclude);
        void send_pending_delete_group(bool _nothing, const std::string& _contact, const std::vector<archive::delete_message>& _messages);
        void mark_history_cleared(const std::string& _contact);
        bool pending_deletes_started_ = false;
        tools::ticks draft_sync_time_{0};
        bool draft_sync_scheduled_ = false;
        std::unordered_set<std::string> created_chats_;

        // Dialog-state chain and message/dialog events.
        struct chat_heads_flush
        {
            int32_t timer = -1;
            std::shared_ptr<session_scheduler> timer_owner;
            ~chat_heads_flush();
        };
        void on_chat_heads_tick();
        void arm_dlg_state_batch_timer();
        void send_held_gui_messages();
        void store_messages_of_imstate(const archive::not_sent_message_sptr& _pending, int64_t _hist_msg_id, int64_t _before_hist_msg_id);
        int32_t dlg_state_events_count_ = 0;
        std::vector<std::tuple<std::string, int64_t, std::shared_ptr<coll_helper>>> held_gui_messages_;
        std::map<std::string, std::shared_ptr<chat_heads>> pending_chat_heads_;
        chat_heads_flush chat_heads_flush_;

        // Sending: the sender state of each chat with pending messages.
        void on_message_sent(const archive::not_sent_message_sptr& _message, const std::shared_ptr<wim::send_message>& _packet,
                             const std::shared_ptr<void>& _guard);
        void on_scheduled_message_accepted(const archive::not_sent_message_sptr& _message,
                                           const std::shared_ptr<wim::send_message>& _packet, const std::shared_ptr<void>& _guard);
        void refuse_pending_message(const archive::not_sent_message_sptr& _message);
        // Loads the chat's scheduled and pending messages, optionally starts a sender pass, then posts them.
        void post_scheduled_messages_of(int64_t _seq, const std::string& _contact, bool _send_pending = false);
        // _may_reset: a wrong local version resets the list and reloads it, once.
        void request_scheduled_messages(int64_t _seq, const std::string& _contact, bool _only_count, bool _may_reset);
        struct pending_send_table
        {
            std::unordered_map<std::string, pending_send_state> states;
            // the scheduler the retry timers run on, so that they stop with the session
            std::shared_ptr<session_scheduler> timer_owner;
            ~pending_send_table();
        };
        pending_send_table pending_send_state_;

        // Uploads and avatars.
        std::shared_ptr<loader> upload_loader_;
        std::unordered_set<std::string> uploads_shown_to_gui_;
        std::shared_ptr<avatar_loader> avatar_loader_;

        // Server message searches (im_message_search.cpp) and the one-mode message-list writers.
    public:
        void search_dialogs_server(int64_t _seq, std::string_view _keyword) override;
        void search_in_dialog_server(int64_t _seq, std::string_view _keyword, std::string_view _contact) override;
        void search_dialogs_server_next_page(int64_t _seq, std::string_view _cursor, std::string_view _contact) override;
        void search_threads_server(int64_t _seq, std::string_view _keyword, std::string_view _contact) override;
        void search_threads_server_next_page(int64_t _seq, std::string_view _cursor, std::string_view _contact) override;
        void post_search_dialogs_result_to_gui(int64_t _seq, const class message_search_packet& _packet, int32_t _result);
        void post_search_threads_result_to_gui(int64_t _seq, const class message_search_packet& _packet, int32_t _result);
        // The ids of the messages (a null vector writes none) ...
        void serialize_messages_for_gui(std::string_view _name, const std::string& _contact,
                                        const std::shared_ptr<archive::history_block>& _messages, coll_helper& _coll, int64_t _time_offset);
        // ... and the messages whole.
        void serialize_messages_for_gui(std::string_view _name, const std::string& _contact, const archive::history_block& _messages,
                                        coll_helper& _coll, int64_t _time_offset);

    private:
        void start_dialogs_search(int64_t _seq, std::string_view _keyword, std::string_view _contact, std::string_view _cursor);
        void start_threads_search(int64_t _seq, std::string_view _keyword, std::string_view _contact, std::string_view _cursor);
        void post_message_search_result(int64_t _seq, const class message_search_packet& _packet, int32_t _result, std::string_view _name,
                                        bool _report_api_version);
    };
} // namespace core::wim
