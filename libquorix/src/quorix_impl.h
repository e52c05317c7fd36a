#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <rapidjson/document.h>

#include "quorix.h"

namespace quorixlib
{
    // The client's state. The values are immutable once published: readers copy the reference under
    // the spin lock and look up without any lock.
    class quorix_impl : public std::enable_shared_from_this<quorix_impl>
    {
    public:
        quorix_impl();
        ~quorix_impl();

        static std::shared_ptr<quorix_impl> instance();

        void init(const quorix_config& _config, const std::wstring& _cache_path);
        // The first steps of init: stores the configuration and the cache path, nothing else.
        void configure(const quorix_config& _config, const std::wstring& _cache_path);
        int32_t update_now();
        bool start_scheduler();
        void stop();
        void set_param(const std::string& _key, const std::string& _value);

        // Null while nothing is loaded.
        std::shared_ptr<const rapidjson::Document> values() const;
        int32_t status() const { return last_status_.load(); }
        int64_t last_update() const { return last_update_.load(); }

        // Runs one update on the calling thread.
        int32_t update(bool _save);
        // Parses and installs an answer (or cache text); false, nothing changed, when it is not acceptable.
        bool accept(const std::string& _text);
        bool publish_config_object(std::string_view _json);
        void clear_values();

    private:
        void set_values(std::shared_ptr<const rapidjson::Document> _values);
        void notify();
        void load_cache();
        void save_cache(const std::string& _text);
        void log(const std::string& _text) const;
        std::unique_ptr<quorix_config> config_copy() const;

        // Guards the configuration: set_param changes it in place while updates read and replace it.
        mutable std::mutex config_mutex_;
        std::unique_ptr<quorix_config> config_;
        std::wstring cache_path_;
        quorix_config::log_function log_;
        quorix_config::update_function on_update_;

        std::atomic<bool> loaded_{false};
        mutable std::atomic_flag values_lock_ = ATOMIC_FLAG_INIT;
        std::shared_ptr<const rapidjson::Document> values_;

        std::atomic<bool> stop_requested_{false};
        std::mutex wait_mutex_;
        std::condition_variable wake_;
        std::thread scheduler_;
        std::atomic<bool> update_running_{false};
        std::atomic<int64_t> last_update_;
        std::atomic<int32_t> last_status_{not_configured};
    };

    // One curl transfer; the transport used when the host gives no download function.
    bool builtin_download(const proxy_settings& _proxy, const std::string& _url, std::string& _body, int32_t& _status);
} // namespace quorixlib
