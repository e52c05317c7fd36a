#include "quorix_impl.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "platform/thread_name.h"

namespace quorixlib
{
    namespace
    {
        constexpr int64_t scheduler_check_ms = 60000;

        // 100-nanosecond ticks since 1970.
        int64_t now_ticks()
        {
            return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count() / 100;
        }

        std::string compact(const rapidjson::Value& _value)
        {
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            _value.Accept(writer);
            return std::string(buffer.GetString(), buffer.GetSize());
        }

        bool write_cache_file(const std::wstring& _path, const std::string& _text)
        {
            const std::filesystem::path path(_path);
            std::error_code ec;
            if (path.has_parent_path())
                std::filesystem::create_directories(path.parent_path(), ec);
            auto tmp = path;
            tmp += ".tmp";
            {
                std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
                if (!out)
                    return false;
                out.write(_text.data(), std::streamsize(_text.size()));
                out.flush();
                if (!out)
                    return false;
            }
            std::filesystem::rename(tmp, path, ec);
            return !ec;
        }

        std::string read_cache_file(const std::wstring& _path)
        {
            std::ifstream in(std::filesystem::path(_path), std::ios::binary);
            if (!in)
                return {};
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    } // namespace

    quorix_impl::quorix_impl() : last_update_(now_ticks()) {}

    quorix_impl::~quorix_impl()
    {
        if (scheduler_.joinable())
        {
            stop_requested_ = true;
            wake_.notify_all();
            if (scheduler_.get_id() == std::this_thread::get_id())
                scheduler_.detach();
            else
                scheduler_.join();
        }
    }

    std::shared_ptr<quorix_impl> quorix_impl::instance()
    {
        static const auto client = std::make_shared<quorix_impl>();
        return client;
    }

    void quorix_impl::log(const std::string& _text) const
    {
        quorix_config::log_function f;
        {
            std::lock_guard<std::mutex> lock(config_mutex_);
            f = log_;
        }
        if (f)
            f("quorix: " + _text);
    }

    std::unique_ptr<quorix_config> quorix_impl::config_copy() const
    {
        std::lock_guard<std::mutex> lock(config_mutex_);
        return config_ ? std::make_unique<quorix_config>(*config_) : nullptr;
    }

    void quorix_impl::init(const quorix_config& _config, const std::wstring& _cache_path)
    {
        configure(_config, _cache_path);
        load_cache();
        update_now();
    }

    void quorix_impl::configure(const quorix_config& _config, const std::wstring& _cache_path)
    {
        {
            std::lock_guard<std::mutex> lock(config_mutex_);
            config_ = std::make_unique<quorix_config>(_config);
            if (!config_->download)
                config_->download = builtin_download;
            cache_path_ = _cache_path;
            log_ = _config.log;
            on_update_ = _config.on_update;
        }
        stop_requested_ = false;
    }

    void quorix_impl::load_cache()
    {
        quorix_config::load_cache_function load;
        std::wstring path;
        {
            std::lock_guard<std::mutex> lock(config_mutex_);
            if (config_)
                load = config_->load_cache;
            path = cache_path_;
        }
        const std::string text = load ? load(path) : read_cache_file(path);
        if (text.empty() || !accept(text))
            return;
        log("loaded data from the cache:\n" + text);
        notify();
    }

    int32_t quorix_impl::update_now()
    {
        if (update_running_.exchange(true))
            return already_running;
        last_status_ = running;
        last_update_ = now_ticks();
        std::thread(
            [self = shared_from_this()]()
            {
                platform::set_current_thread_name("quorix_update");
                self->last_status_ = self->update(true);
                self->last_update_ = now_ticks();
                self->update_running_ = false;
            })
            .detach();
        return success;
    }

    int32_t quorix_impl::update(bool _save)
    {
        // The update works on its own snapshot, so a concurrent stop or accepted answer never pulls it away.
        const auto config = config_copy();
        if (!config)
            return not_configured;
        if (!config->download)
            return no_download_function;

        const std::string url = config->url + config->query();
        log("send request:\n" + config->url + config->masked_query());

        const proxy_settings proxy = config->proxy_provider ? config->proxy_provider() : config->proxy;
        int32_t http_status = -1;
        std::string body;
        const bool done = config->download(proxy, url, body, http_status);

        if (done && http_status == 200)
        {
            if (body.empty() || !accept(body))
            {
                log("get wrong data:\n" + body);
                return wrong_data;
            }
            log("get new data:\n" + body);
            if (_save)
                save_cache(body);
            notify();
            return success;
        }
        if (done && http_status == 304)
        {
            log("data is not changed");
            return success;
        }
        log("request failed with HTTP status " + std::to_string(http_status));
        return request_failed;
    }

    bool quorix_impl::accept(const std::string& _text)
    {
        rapidjson::Document answer;
        answer.Parse(_text.data(), _text.size());
        if (answer.HasParseError() || !answer.IsObject())
            return false;

        auto copy = config_copy();
        if (!copy)
            return false;

        const auto version = answer.FindMember("config_v");
        if (version == answer.MemberEnd() || !version->value.IsInt())
            return false;
        copy->set_config_v(version->value.GetInt());

        const auto cond = answer.FindMember("cond_s");
        if (cond == answer.MemberEnd() || !cond->value.IsString())
            return false;
        copy->set_cond_s(std::string(cond->value.GetString(), cond->value.GetStringLength()));

        copy->clear_segments();
        const auto segments = answer.FindMember("segments");
        if (segments != answer.MemberEnd() && segments->value.IsObject())
        {
            for (const auto& m : segments->value.GetObject())
            {
                if (m.value.IsString())
                    copy->insert_segment(std::string(m.name.GetString(), m.name.GetStringLength()),
                                         std::string(m.value.GetString(), m.value.GetStringLength()));
            }
        }

        const auto values = answer.FindMember("config");
        if (values == answer.MemberEnd() || !values->value.IsObject())
            return false;
        auto doc = std::make_shared<rapidjson::Document>();
        doc->CopyFrom(values->value, doc->GetAllocator());

        {
            std::lock_guard<std::mutex> lock(config_mutex_);
            // a stop while this answer was parsed wins
            if (!config_)
                return false;
            // parameters set meanwhile survive: only the answer's parts are taken over
            copy->params = config_->params;
            config_ = std::move(copy);
        }
        set_values(std::move(doc));
        return true;
    }

    bool quorix_impl::publish_config_object(std::string_view _json)
    {
        auto doc = std::make_shared<rapidjson::Document>();
        doc->Parse(_json.data(), _json.size());
        if (doc->HasParseError() || !doc->IsObject())
            return false;
        set_values(std::move(doc));
        return true;
    }

    void quorix_impl::set_values(std::shared_ptr<const rapidjson::Document> _values)
    {
        while (values_lock_.test_and_set(std::memory_order_acquire))
        {
        }
        values_ = std::move(_values);
        const bool has = values_ != nullptr;
        values_lock_.clear(std::memory_order_release);
        loaded_ = has;
    }

    void quorix_impl::clear_values()
    {
        loaded_ = false;
        set_values(nullptr);
    }

    std::shared_ptr<const rapidjson::Document> quorix_impl::values() const
    {
        if (!loaded_)
            return nullptr;
        while (values_lock_.test_and_set(std::memory_order_acquire))
        {
        }
        auto copy = values_;
        values_lock_.clear(std::memory_order_release);
        return copy;
    }

    void quorix_impl::notify()
    {
        quorix_config::update_function f;
        {
            std::lock_guard<std::mutex> lock(config_mutex_);
            f = on_update_;
        }
        if (!f)
            return;
        const auto current = values();
        f(current ? compact(*current) : std::string("{}"));
    }

    void quorix_impl::save_cache(const std::string& _text)
    {
        std::thread(
            [weak = weak_from_this(), _text]()
            {
                platform::set_current_thread_name("quorix_save");
                const auto self = weak.lock();
                if (!self)
                    return;
                quorix_config::save_cache_function save;
                std::wstring path;
                {
                    std::lock_guard<std::mutex> lock(self->config_mutex_);
                    if (self->config_)
                        save = self->config_->save_cache;
                    path = self->cache_path_;
                }
                const bool saved = save ? save(path, _text) : write_cache_file(path, _text);
                if (!saved)
                    self->log("failure to write data to disk");
            })
            .detach();
    }

    bool quorix_impl::start_scheduler()
    {
        std::lock_guard<std::mutex> lock(wait_mutex_);
        if (scheduler_.joinable())
            return true;
        stop_requested_ = false;
        scheduler_ = std::thread(
            [weak = weak_from_this()]()
            {
                bool first = true;
                for (;;)
                {
                    const auto self = weak.lock();
                    if (!self)
                        return;
                    if (first)
                    {
                        first = false;
                        platform::set_current_thread_name("quorix_scheduler");
                        self->log("started update service");
                    }
                    std::unique_lock<std::mutex> lock(self->wait_mutex_);
                    if (self->stop_requested_)
                        return;
                    const auto woke = self->wake_.wait_for(lock, std::chrono::milliseconds(scheduler_check_ms));
                    if (self->stop_requested_)
                        return;
                    int64_t interval_ms = 0;
                    {
                        std::lock_guard<std::mutex> config_lock(self->config_mutex_);
                        if (self->config_)
                            interval_ms = self->config_->update_interval;
                    }
                    const int64_t since_ms = (now_ticks() - self->last_update_) / 10000;
                    lock.unlock();
                    if (woke == std::cv_status::timeout && since_ms >= interval_ms)
                        self->update_now();
                }
            });
        return true;
    }

    void quorix_impl::stop()
    {
        loaded_ = false;
        std::thread scheduler;
        {
            std::lock_guard<std::mutex> lock(wait_mutex_);
            stop_requested_ = true;
            scheduler = std::move(scheduler_);
        }
        wake_.notify_all();
        if (scheduler.joinable())
        {
            scheduler.join();
            log("stopped update service");
        }
        {
            std::lock_guard<std::mutex> lock(config_mutex_);
            config_.reset();
        }
        set_values(nullptr);
        last_status_ = not_configured;
    }

    void quorix_impl::set_param(const std::string& _key, const std::string& _value)
    {
        std::lock_guard<std::mutex> lock(config_mutex_);
        if (config_)
            config_->set_param(_key, _value);
    }
} // namespace quorixlib
