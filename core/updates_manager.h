#pragma once

#include <QJsonDocument>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace core
{
    class async_executer;
    class coll_helper;
    class icollection;

    // Finds newer versions of the program on the update host, downloads and verifies their installer
    // into the data folder and records the prepared version; the GUI hears "updates/ready" and
    // "updates/not_ready". Every operation but the checks themselves runs on the core thread; checks
    // run one at a time on the manager's own thread.
    class updates_manager
    {
    public:
        using clock = std::chrono::steady_clock;

        // What the manager uses of the core. Empty members fall back to the core dispatcher's.
        struct services
        {
            std::function<int32_t(std::function<void()>, int64_t)> add_timer;
            std::function<void(int32_t)> stop_timer;
            std::function<std::string()> get_login;
            // Any thread.
            std::function<icollection*()> create_collection;
            std::function<void(std::string_view, int64_t, icollection*)> post_message;
            std::function<clock::time_point()> now;
        };

        static constexpr int64_t timer_period_ms = 600000;
        static constexpr uint32_t default_interval_secs = 86400;

        updates_manager();
        explicit updates_manager(services _services);
        ~updates_manager();

        updates_manager(const updates_manager&) = delete;
        updates_manager& operator=(const updates_manager&) = delete;

        // Before deletion: stops the timer, aborts a running transfer and ends the manager's thread.
        void stop();

        // Once only; "enabled" of the collection switches the periodic check on.
        void init(const coll_helper& _params);
        // A check asked by the GUI carries its sequence number; the timer's carries none and only
        // success is reported for it. "url" of the collection replaces the update base URL.
        void check(std::optional<int64_t> _seq, const coll_helper& _params);
        void on_timeout();
        // Posts "updates/failed" when the installer could not be started.
        void run_update();

        // At program start, before the GUI: starts an update prepared earlier; true when the
        // program should end now.
        static bool run_staged_update();

        bool is_initialized() const { return initialized_; }
        int32_t get_timer_id() const { return static_cast<int32_t>(timer_id_); }

    private:
        // Seconds between checks: the remote value with the application option as its default.
        static uint32_t check_interval_secs();
        clock::time_point now() const;

        services services_;
        bool initialized_ = false;
        uint32_t timer_id_ = 0;
        std::unique_ptr<async_executer> executer_;
        clock::time_point last_check_{};
        // Lets a running transfer end early at stop.
        std::shared_ptr<std::atomic<bool>> stopping_ = std::make_shared<std::atomic<bool>>(false);
        // Timer hand-overs already queued on the core thread must not reach a deleted manager.
        std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    };

    namespace updates
    {
        enum class status : int32_t
        {
            no_update = -1,
            ready = 0,
            network_error = 1,
            update_error = 2,
        };

        using stop_function = std::function<bool()>;

        namespace json
        {
            struct data_fields
            {
                int32_t major = -1;
                int32_t minor = -1;
                int32_t patch = -1;
                int32_t buildnumber = -1;
                QString file;
                QString md5;

                QString version() const;
            };

            bool download(const std::string& _login, const std::string& _url, QJsonDocument& _doc, const stop_function& _stop = {});
            data_fields parse(const QJsonDocument& _doc);
        } // namespace json

        namespace binary
        {
            QString temp_filename();
            bool download(const QString& _temp, const json::data_fields& _data, const std::string& _login, const std::string& _url,
                          const stop_function& _stop = {});
            bool prepare(const QString& _temp, const json::data_fields& _data);
            bool run_update();

            // "<data folder>/updates/<version>/<installer file name>".
            QString installer_path(const QString& _version);
            // Lowercase hexadecimal MD5 of the whole file; empty when it cannot be read.
            QString file_md5(const QString& _path);
        } // namespace binary

        // The GUI's text when given (it must be an https URL ending in "/"), else "https://<update host>/";
        // empty when the GUI's text is not acceptable.
        std::string update_base_url(const std::string& _url);

        status check_impl(const std::string& _login, const std::string& _url, const stop_function& _stop = {});

        // The product key under the current user and the values an update leaves there.
        QString registry_key();
        inline constexpr const char* update_version_value = "update_version";
        inline constexpr const char* update_md5_value = "update_md5";
    } // namespace updates
} // namespace core
