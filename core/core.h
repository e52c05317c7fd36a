#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QSharedPointer>
#include <QString>

#include "common.shared/core_gui_settings.h"

class CrashfreeMetrics;
class GraphiteSender;

namespace voip_manager
{
    class VoipManager;
}

namespace core
{
    class async_executer;
    struct async_task_handlers;
    class base_im;
    class coll_helper;
    class core_settings;
    class gui_settings;
    class icollection;
    class iconnector;
    class icore_factory;
    class icore_interface;
    class im_container;
    struct im_login_id;
    class main_thread;
    class network_change_notifier;
    class proxy_settings_manager;
    struct proxy_settings;
    struct voip_webrtc_record;
    class scheduler;
    class theme_settings;
    class updates_manager;
    struct wallpaper_info;
    class zstd_helper;

    namespace dump
    {
        class report_sender;
    }
    namespace memory_stats
    {
        class memory_stats_collector;
    }
    namespace stats
    {
        class statistics;
    }

    // The core's central object; exactly one exists (g_core). It owns the core's services, carries
    // work onto the one core thread and links the core to the GUI. Operations run on the core thread
    // unless they say otherwise.
    class core_dispatcher
    {
    public:
        core_dispatcher();
        virtual ~core_dispatcher();

        core_dispatcher(const core_dispatcher&) = delete;
        core_dispatcher& operator=(const core_dispatcher&) = delete;

        // GUI thread. Takes the GUI's connector and the factory from _core, starts the core thread and
        // queues the start on it; returns without waiting.
        void link(icore_interface* _core, const common::core_gui_settings& _settings);
        // GUI thread. Runs the stop on the core thread and returns once the core thread has run every
        // task queued before and has ended; then lets go of the GUI's connector and the factory.
        void unlink();
        // GUI thread. Queues the message for the core thread; dropped with an empty name or without a
        // core thread. Takes a reference of its own to the collection.
        void receive_message_from_gui(std::string_view _name, int64_t _seq, icollection* _collection);
        // Any thread. Logs the message in one line and hands it to the GUI's connector, when there is one.
        // _seq is 0 for messages the core starts itself, else the GUI's sequence number.
        void post_message_to_gui(std::string_view _name, int64_t _seq, icollection* _collection);

        // Any thread. Runs the function later on the core thread, in arrival order; without a core thread
        // (before link, after unlink) the function is destroyed unrun.
        void run_in_core_thread(std::function<void()> _function);
        // Runs the work on the background pool; its result comes back on the core thread through the
        // handlers. Without a pool the work is dropped and the handlers never complete.
        std::shared_ptr<async_task_handlers> run_async_function(std::function<int32_t()> _work);

        // Any thread. The function runs on the core thread every _interval_ms (once for a single shot).
        // 0, and the function dropped, when there is no scheduler (before start, after stop).
        int32_t add_timer(std::function<void()> _function, int64_t _interval_ms);
        int32_t add_single_shot_timer(std::function<void()> _function, int64_t _interval_ms);
        void stop_timer(int32_t _timer_id);

        // Any thread. A new collection holding one reference for the caller; null without a factory
        // (before link, after unlink).
        icollection* create_collection();

        // The first session of the IM container, whatever the id; empty when there is none.
        std::shared_ptr<base_im> find_im_by_id(int32_t _id) const;

        // Follows the remote switch "notify_network_change": subscribes or drops the subscription.
        void switch_network_change_notifier();

        // Any thread. Local contact searches in progress (8 bits, wrapping).
        void local_search_started();
        uint8_t local_search_finished();
        bool is_single_local_search() const;

        // Keeps the crash-free metrics and their graphite sender while a user is signed in and the
        // remote switch "graphite_enabled" is on; drops both otherwise.
        void update_crashfree_metrics();
        QSharedPointer<GraphiteSender> get_graphite_sender() const;
        // Any thread: the crash report sender calls it after a report of an earlier crash went out.
        void on_crash_report_sent();

        // Any thread. The archive-encryption switch; the archive storage asks it whenever it opens a file.
        bool is_encryption_enabled() const { return encryption_enabled_.load(std::memory_order_acquire); }

        void loginCompleted();
        void logoutCompleted();

        // Sign-in state. forceLogout signs the session out on the core thread and, with
        // _remove_local_data, forgets that the user stays signed in and removes the user's local data.
        void forceLogout(bool _is_auth_error, bool _remove_local_data, std::string_view _reason);
        std::string get_login() const;
        // After a session start: records the account at the head of the saved login list (giving
        // _entry its saved or new id), posts "login_new_user" for an account not saved before and
        // sends the system-information event.
        void remember_login(im_login_id& _entry);
        // When _entry's login is that of the first saved entry, _entry replaces it and the list is
        // saved; _saved then holds the first saved entry. Otherwise nothing.
        void update_first_saved_login(const im_login_id& _entry, im_login_id& _saved);
        // Removes the user's GUI values, the account folders and everything in "settings" but the three
        // stores; with _remove_stats also the statistics folder. Results are ignored.
        void remove_user_data(std::string_view _login, bool _remove_stats);
        // The sign-out's "clear": the login's GUI values and everything in "settings" but the three
        // stores (with _remove_stats also the statistics folder); the account folders stay.
        void clear_user_data(std::string_view _login, bool _remove_stats);

        // Core settings values ("core.stg"); every setter saves the file at once.
        std::string get_device_id() const;
        std::string get_locale() const;
        bool set_locale(std::string_view _locale);
        std::string get_themes_meta_version() const;
        void set_themes_meta_version(std::string_view _version);
        int64_t get_last_stat_send_time() const;
        void set_last_stat_send_time(int64_t _seconds);
        bool is_locked() const;
        bool set_locked(bool _locked);
        void set_local_pin(std::string_view _password);
        bool verify_local_pin(std::string_view _password) const;
        bool set_install_beta_updates(bool _enabled);
        bool is_beta_updates_enabled() const;
        std::string get_external_config_url() const;
        bool set_external_config_url(std::string_view _url);
        // The stored archive-encryption choice (false when absent).
        bool get_encryption_setting() const;
        bool set_encryption_setting(bool _enabled);

        // The GUI and theme stores.
        bool get_gui_settings_bool(std::string_view _name, bool _default) const;
        bool is_keep_logged_in() const;
        bool is_show_smartreply() const;
        bool is_show_suggest_words() const;
        void load_gui_settings();
        void load_theme_settings();
        void on_gui_settings_value_set(const coll_helper& _params);
        void on_theme_settings_value_set(const coll_helper& _params);
        void on_theme_wallpaper_urls(const coll_helper& _params);
        std::vector<wallpaper_info> get_wallpaper_urls() const;
        std::shared_ptr<core_settings> get_core_settings() const { return core_settings_; }

        // Messages the core starts itself (sequence 0).
        void post_app_config();
        void post_gui_settings();
        void repost_gui_settings();
        void post_themes_settings();
        void post_proxy_change(const proxy_settings& _settings);
        void post_logins();

        // Service operations: proxy, remote configuration, statistics and reports, the encryption
        // switch, and the hops into the session. Core thread unless they say otherwise.

        // What the dispatcher needs of services that start elsewhere (HTTP transport, host table,
        // application options). An empty function means "not available": its step is skipped.
        struct service_links
        {
            std::function<void()> reset_connections;         // the curl handler's connections
            std::function<void(int32_t)> set_transfer_limit; // the curl handler's parallel limit
            // URL -> body, status code; false when the transport failed.
            std::function<bool(const std::string&, std::string&, int32_t&)> download;
            std::function<std::string()> app_dev_id;       // application option "dev_id"
            std::function<uint32_t()> app_update_interval; // application option "update_interval", seconds
            std::function<bool()> external_config_loaded;  // the external configuration's state flag
            std::function<std::string()> crash_report_url; // host type 1 of the host table
            std::function<bool()> api_version_changed;     // after an external configuration change
        };
        // Any thread.
        void set_service_links(service_links _links);

        proxy_settings get_proxy_settings() const;
        void set_user_proxy_settings(const proxy_settings& _settings);
        bool try_to_apply_alternative_settings();
        void reset_connections();

        void init_quorix();
        void update_quorix(bool _account_missing);
        // Any thread.
        void on_external_config_changed();
        // The stop sequence: the refresh timer and the client end.
        void shutdown_quorix();
        // The reaction to new remote-configuration data.
        void on_quorix_updated(const std::string& _data);

        // Any thread.
        void insert_event(int32_t _event_id, std::vector<std::pair<std::string, std::string>> _props);
        void insert_event(int32_t _event_id);
        void send_system_info_event(int32_t _n);
        void start_statistics();
        bool is_statistics_enabled() const;
        void try_send_crash_report();
        void on_local_pin_state(const coll_helper& _params);
        void on_ui_activity_state(const coll_helper& _params);
        void on_feedback_send(int64_t _seq, const coll_helper& _params);
        void on_create_logs_archive(int64_t _seq, const coll_helper& _params);

        void set_encryption_enabled(bool _enabled);
        // The switch keeps copies of the files it rewrites until the new setting is stored; the
        // start sequence calls recover_encryption_switch with the stored setting before it loads
        // any store, so an interrupted switch is rolled back or its end completed.
        bool begin_encryption_switch(bool _enabled);
        void finish_encryption_switch();
        void recover_encryption_switch(bool _stored_enabled);

        // Any thread: queued onto the core thread, to the container's first session.
        void post_voip_allocate(int64_t _id, std::string _text);
        void post_voip_webrtc(int64_t _id, voip_webrtc_record _record);
        void post_call_events(std::string _text, int64_t _number);
        void update_contact_counter(std::string _contact, int32_t _count);

        void update_parallel_packets_count();
        void set_recents_avatars_size(int32_t _size);
        void on_updates_init(const coll_helper& _params);
        void on_updates_check(int64_t _seq, const coll_helper& _params);
        void on_updates_run();
        void on_updates_sparkle_response();

        const common::core_gui_settings& get_gui_settings_record() const { return gui_settings_record_; }
        const std::shared_ptr<stats::statistics>& get_statistics() const { return statistics_; }
        int64_t get_voip_init_memory() const;
        bool is_core_thread() const;
        bool has_network_change_subscription() const { return bool(network_change_subscription_); }
        // Any thread. The compression dictionaries; empty before start and after the stop.
        std::shared_ptr<zstd_helper> get_zstd_helper() const;

    private:
        void start(const common::core_gui_settings& _settings);
        void stop();
        void on_message_from_gui(std::string_view _name, int64_t _seq, const coll_helper& _params);
        void log_message_from_gui(std::string_view _name, int64_t _seq, const coll_helper& _params) const;
        // The login of the first entry of "settings/ims.stg" as it is on disk; empty without one.
        std::string get_first_saved_login() const;
        // Once per core: the first interface language seen and whether the stored "changed" mark was set.
        std::string first_locale_;
        int8_t locale_changed_at_start_ = -1;

        std::unique_ptr<main_thread> core_thread_;
        std::unique_ptr<scheduler> scheduler_;
        std::shared_ptr<im_container> im_container_;
        std::shared_ptr<voip_manager::VoipManager> voip_manager_;
        std::shared_ptr<core_settings> core_settings_;
        std::shared_ptr<gui_settings> gui_settings_;
        std::shared_ptr<theme_settings> theme_settings_;
        std::shared_ptr<stats::statistics> statistics_;
        std::shared_ptr<proxy_settings_manager> proxy_settings_manager_;
        QSharedPointer<GraphiteSender> graphite_sender_;
        std::unique_ptr<CrashfreeMetrics> crashfree_metrics_;
        std::shared_ptr<network_change_notifier> network_change_subscription_;
        std::shared_ptr<dump::report_sender> report_sender_;
        std::shared_ptr<memory_stats::memory_stats_collector> memory_stats_collector_;
        std::shared_ptr<zstd_helper> zstd_helper_;
        iconnector* gui_connector_ = nullptr;
        icore_factory* core_factory_ = nullptr;
        std::unique_ptr<async_executer> async_executer_;
        std::unique_ptr<updates_manager> updates_manager_;
        common::core_gui_settings gui_settings_record_;
        std::atomic<uint8_t> local_search_count_{0};
        bool logged_in_ = false;
        int32_t statistics_timer_id_ = 0;
        int32_t quorix_timer_id_ = 0;
        std::atomic<bool> encryption_enabled_{true};

        // Service operations.
        friend class core_dispatcher_test_access;
        mutable std::mutex service_links_mutex_;
        service_links service_links_;
        service_links links() const;

        // Other threads read the core thread, the GUI's connector and the factory while unlink clears
        // them, and the scheduler while the stop deletes it: they are only used under these locks.
        mutable std::shared_mutex link_mutex_;
        mutable std::mutex scheduler_mutex_;
        // The HTTP transport's threads take the dictionaries while the start or the stop sets them.
        mutable std::mutex zstd_helper_mutex_;
        // Any thread queues background work, the executer's own tasks among them, while the stop
        // takes the executer away.
        mutable std::mutex async_executer_mutex_;
    };

    // The process's dispatcher, created and destroyed by the core instance.
    extern std::unique_ptr<core_dispatcher> g_core;

    // For log texts: masks the session id part of every "aimsid" value.
    std::string mask_aimsid(std::string_view _text);
    // For log texts: "files/get/<id>/" becomes "files/get/*/".
    QString mask_file_ids(const QString& _text);
} // namespace core
