#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace quorixlib
{
    struct quorix_config
    {
        std::string url;
        std::string dev_key;
        int32_t environment = 2; // 0 alpha, 1 beta, 2 release, 3 other
        int64_t period_ms = 3600000;
    };

    // The remote-configuration client. It keeps its values in a cache file through the caller's
    // functions, publishes them to value_bool/value_int and asks the service for new ones on refresh.
    // Its work runs on a thread of its own; the caller's functions are called from there.
    class quorix_impl
    {
    public:
        using log_function = std::function<void(const std::string& _text)>;
        using update_function = std::function<void(const std::string& _data)>;
        using download_function = std::function<bool(const std::string& _url, std::string& _body, int32_t& _code)>;
        using cache_load_function = std::function<std::string(const std::string& _path)>;
        using cache_save_function = std::function<bool(const std::string& _path, const std::string& _text)>;

        explicit quorix_impl(quorix_config _config);
        ~quorix_impl();

        quorix_impl(const quorix_impl&) = delete;
        quorix_impl& operator=(const quorix_impl&) = delete;

        void set_log_function(log_function _f);
        void set_update_function(update_function _f);
        void set_download_function(download_function _f);
        void set_cache_load_function(cache_load_function _f);
        void set_cache_save_function(cache_save_function _f);

        void set_parameter(const std::string& _name, const std::string& _value);
        std::map<std::string, std::string> parameters() const;
        const quorix_config& config() const { return config_; }

        // Loads the cache and publishes its values; then refreshes.
        void start(const std::string& _cache_path);
        // Asks the service now.
        void refresh();
        // Ends the thread; queued work is dropped.
        void shutdown();

    private:
        void post(std::function<void()> _work);
        void run();
        void load_cache();
        void download();
        // Publishes a configuration object; false when the text is not one.
        bool apply(const std::string& _data);
        void log(const std::string& _text);

        const quorix_config config_;
        mutable std::mutex mutex_;
        std::condition_variable wake_;
        std::deque<std::function<void()>> queue_;
        bool stopping_ = false;
        std::map<std::string, std::string> parameters_;
        std::string cache_path_;
        log_function log_;
        update_function update_;
        download_function download_;
        cache_load_function cache_load_;
        cache_save_function cache_save_;
        std::thread thread_;
    };
} // namespace quorixlib
