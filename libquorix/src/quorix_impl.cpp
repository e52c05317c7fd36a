#include "quorix_impl.h"

#include <cstdio>

#include "quorix.h"

namespace quorixlib
{
    namespace
    {
        std::string percent_encoded(const std::string& _text)
        {
            std::string out;
            for (const unsigned char c : _text)
            {
                if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
                    c == '~')
                {
                    out += char(c);
                }
                else
                {
                    char hex[4];
                    std::snprintf(hex, sizeof(hex), "%%%02X", c);
                    out += hex;
                }
            }
            return out;
        }
    } // namespace

    quorix_impl::quorix_impl(quorix_config _config) : config_(std::move(_config)) {}

    quorix_impl::~quorix_impl()
    {
        shutdown();
    }

    void quorix_impl::set_log_function(log_function _f)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        log_ = std::move(_f);
    }

    void quorix_impl::set_update_function(update_function _f)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        update_ = std::move(_f);
    }

    void quorix_impl::set_download_function(download_function _f)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        download_ = std::move(_f);
    }

    void quorix_impl::set_cache_load_function(cache_load_function _f)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cache_load_ = std::move(_f);
    }

    void quorix_impl::set_cache_save_function(cache_save_function _f)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cache_save_ = std::move(_f);
    }

    void quorix_impl::set_parameter(const std::string& _name, const std::string& _value)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        parameters_[_name] = _value;
    }

    std::map<std::string, std::string> quorix_impl::parameters() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return parameters_;
    }

    void quorix_impl::start(const std::string& _cache_path)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (thread_.joinable() || stopping_)
                return;
            cache_path_ = _cache_path;
            thread_ = std::thread([this] { run(); });
        }
        post([this] { load_cache(); });
        refresh();
    }

    void quorix_impl::refresh()
    {
        post([this] { download(); });
    }

    void quorix_impl::shutdown()
    {
        std::thread ending;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            queue_.clear();
            ending = std::move(thread_);
        }
        wake_.notify_all();
        if (ending.joinable())
            ending.join();
    }

    void quorix_impl::post(std::function<void()> _work)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_ || !thread_.joinable())
                return;
            queue_.push_back(std::move(_work));
        }
        wake_.notify_one();
    }

    void quorix_impl::run()
    {
        for (;;)
        {
            std::function<void()> work;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_)
                    return;
                work = std::move(queue_.front());
                queue_.pop_front();
            }
            work();
        }
    }

    void quorix_impl::load_cache()
    {
        cache_load_function load;
        std::string path;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            load = cache_load_;
            path = cache_path_;
        }
        if (!load)
            return;
        const std::string text = load(path);
        if (text.empty())
            return;
        if (!apply(text))
            log("cached configuration is not valid");
    }

    void quorix_impl::download()
    {
        download_function fetch;
        update_function update;
        cache_save_function save;
        std::string url;
        std::string path;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            fetch = download_;
            update = update_;
            save = cache_save_;
            path = cache_path_;
            url = config_.url;
            char separator = url.find('?') == std::string::npos ? '?' : '&';
            for (const auto& [name, value] : parameters_)
            {
                url += separator + percent_encoded(name) + '=' + percent_encoded(value);
                separator = '&';
            }
        }
        if (!fetch)
            return;

        std::string body;
        int32_t code = 0;
        if (!fetch(url, body, code))
        {
            log("download failed");
            return;
        }
        if (code != 200)
        {
            log("download answered " + std::to_string(code));
            return;
        }
        if (!body.empty() && !apply(body))
        {
            log("downloaded configuration is not valid");
            return;
        }
        if (!body.empty() && save && !save(path, body))
            log("cache not saved");
        if (update)
            update(body);
    }

    bool quorix_impl::apply(const std::string& _data)
    {
        return publish_values(_data);
    }

    void quorix_impl::log(const std::string& _text)
    {
        log_function f;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            f = log_;
        }
        if (f)
            f(_text);
    }
} // namespace quorixlib
