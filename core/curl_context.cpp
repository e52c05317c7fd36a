#include "curl_context.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

#include <QDebug>
#include <QLoggingCategory>
#include <QString>

#include "common.shared/config/config.h"
#include "common.shared/log_categories.h"
#include "common.shared/url/url_parts.h"
#include "configuration/app_config.h"
#include "configuration/host_config.h"
#include "configuration/url_config.h"
#include "curl_handler.h"
#include "curl_tools/curl_ssl_callbacks.h"
#include "curl_tools/transport_hooks.h"
#include "http_request.h"
#include "tools/binary_stream.h"
#include "tools/compression.h"
#include "tools/file_output_stream.h"
#include "tools/strings.h"

namespace
{
    constexpr std::string_view resolve_failure_text = "Could not resolve host";
    constexpr std::string_view header_content_encoding = "Content-Encoding";
    constexpr std::string_view header_request_dictionary = "IM-ZSTD-Request-Dict";
    constexpr std::string_view header_response_dictionary = "IM-ZSTD-Response-Dict";

    std::string_view compression_method_name(int32_t _method)
    {
        switch (_method)
        {
        case 0:
            return {};
        case 1:
            return "gzip";
        case 2:
            return "zstd";
        default:
            return "unknown";
        }
    }

    bool starts_with(const char* _data, size_t _size, std::string_view _prefix)
    {
        return _size >= _prefix.size() && std::memcmp(_data, _prefix.data(), _prefix.size()) == 0;
    }

    // Trimmed, every run of blanks and line breaks made one blank.
    std::string collapse_white_space(std::string_view _text)
    {
        std::string result;
        result.reserve(_text.size());
        bool pending_blank = false;
        for (const char c : _text)
        {
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f')
            {
                pending_blank = !result.empty();
                continue;
            }
            if (pending_blank)
                result.push_back(' ');
            pending_blank = false;
            result.push_back(c);
        }
        return result;
    }

    // The proxy's credentials are ours, not the request owner's: they never reach a log.
    std::string mask_proxy_credentials(std::string_view _head)
    {
        constexpr std::string_view name = "proxy-authorization:";
        std::string result(_head);
        size_t line = 0;
        while (line < result.size())
        {
            auto end = result.find('\n', line);
            if (end == std::string::npos)
                end = result.size();
            if (end - line >= name.size() &&
                std::equal(name.begin(), name.end(), result.begin() + static_cast<std::ptrdiff_t>(line),
                           [](char _a, char _b) { return _a == std::tolower(static_cast<unsigned char>(_b)); }))
            {
                auto value_end = end;
                if (value_end > line && result[value_end - 1] == '\r')
                    --value_end;
                const auto value_start = line + name.size();
                result.replace(value_start, value_end - value_start, " ****");
                end = result.find('\n', line);
                if (end == std::string::npos)
                    end = result.size();
            }
            line = end + 1;
        }
        return result;
    }

    bool is_curl_full_log()
    {
        const auto config = core::configuration::get_app_config();
        return config && config->is_curl_log_enabled();
    }

    bool is_net_compression_enabled()
    {
        const auto config = core::configuration::get_app_config();
        return !config || config->is_net_compression_enabled();
    }

    // Bytes of all transfers of the process, reported to the usage statistics once per period.
    class traffic_state
    {
    public:
        void add(uint32_t _download, uint32_t _upload)
        {
            lock();
            if (!started_)
            {
                started_ = true;
                period_start_ = std::chrono::steady_clock::now();
            }
            download_ += _download;
            unlock();
            lock();
            upload_ += _upload;
            unlock();
        }

        // The counts of the period when more than a whole period has passed; the next period starts now.
        std::optional<std::pair<uint32_t, uint32_t>> take_if_due(std::chrono::steady_clock::time_point _now)
        {
            lock();
            const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(_now - period_start_).count();
            if (!started_ || elapsed <= core::curl_context::traffic_report_period_ms / 1000)
            {
                unlock();
                return std::nullopt;
            }
            period_start_ = _now;
            const std::pair counts{std::exchange(download_, 0), std::exchange(upload_, 0)};
            unlock();
            return counts;
        }

        std::pair<uint32_t, uint32_t> pending()
        {
            lock();
            const std::pair counts{download_, upload_};
            unlock();
            return counts;
        }

        std::once_flag timer_once;

    private:
        void lock()
        {
            while (spin_.exchange(1, std::memory_order_acquire) != 0)
            {
            }
        }
        void unlock() { spin_.store(0, std::memory_order_release); }

        std::atomic<int32_t> spin_{0};
        bool started_ = false;
        // Unsigned so that a period of more than 4 GB wraps instead of overflowing.
        uint32_t download_ = 0;
        uint32_t upload_ = 0;
        std::chrono::steady_clock::time_point period_start_;
    };

    traffic_state& traffic()
    {
        static traffic_state state;
        return state;
    }
} // namespace

namespace core
{
    curl_context::curl_context(std::shared_ptr<tools::stream> _output, stop_function _stop, progress_function _progress, bool _keep_alive)
        : stop_function_(std::move(_stop)), progress_function_(std::move(_progress)), output_(std::move(_output)),
          response_headers_(std::make_shared<tools::binary_stream>()), log_(std::make_shared<tools::binary_stream>()),
          verbose_log_(std::make_shared<tools::binary_stream>()), keep_alive_(_keep_alive)
    {
        if (!output_)
            output_ = std::make_shared<tools::binary_stream>();
        file_output_ = dynamic_cast<tools::file_output_stream*>(output_.get());
    }

    curl_context::~curl_context()
    {
        curl_slist_free_all(header_list_);
        curl_slist_free_all(resolve_list_);
        curl_mime_free(form_);
    }

    bool curl_context::init(int64_t _connect_timeout_ms, int64_t _timeout_ms, proxy_settings _proxy, std::string _user_agent)
    {
        connect_timeout_ms_ = _connect_timeout_ms;
        timeout_ms_ = _timeout_ms;
        proxy_ = std::move(_proxy);
        user_agent_ = std::move(_user_agent);
        // Empty names (no store, or the feature off) leave bodies and answers to gzip.
        request_dictionary_ = transport_hooks::get_request_dictionary();
        response_dictionary_ = transport_hooks::get_response_dictionary();
        return true;
    }

    void curl_context::set_url(std::string_view _url)
    {
        url_ = _url;
    }
    void curl_context::set_normalized_url(std::string _normalized_url)
    {
        normalized_url_ = std::move(_normalized_url);
    }

    void curl_context::set_custom_header(std::string_view _header)
    {
        header_list_ = curl_slist_append(header_list_, std::string(_header).c_str());
    }

    void curl_context::set_custom_headers(const std::vector<std::string>& _headers)
    {
        for (const auto& header : _headers)
            set_custom_header(header);
    }

    void curl_context::set_post_data(const char* _data, int64_t _size, bool _copy)
    {
        compress_post_data(_data, _size, _copy);
    }

    void curl_context::set_post_data(const std::string& _data)
    {
        if (!_data.empty())
            set_post_data(_data.data(), static_cast<int64_t>(_data.size()), true);
    }

    void curl_context::set_post_form_parameters(const std::map<std::string, std::string>& _parameters)
    {
        post_form_parameters_ = _parameters;
    }
    void curl_context::set_post_form_buffers(const form_buffers& _buffers)
    {
        post_form_buffers_ = _buffers;
    }
    void curl_context::set_post_form()
    {
        is_post_form_ = true;
    }
    void curl_context::set_post()
    {
        is_post_ = true;
    }
    void curl_context::set_delete()
    {
        is_delete_ = true;
    }
    void curl_context::set_modified_time(int64_t _seconds)
    {
        modified_time_ = _seconds;
    }

    void curl_context::set_range(int64_t _from, int64_t _to)
    {
        range_from_ = _from;
        range_to_ = _to;
    }

    void curl_context::set_need_log(bool _need_log)
    {
        need_log_ = _need_log;
    }
    void curl_context::set_write_data_log(bool _write_data_log)
    {
        write_data_log_ = _write_data_log;
    }
    void curl_context::set_replace_log_function(replace_log_function _function)
    {
        replace_log_function_ = std::move(_function);
    }
    void curl_context::set_priority(int32_t _priority)
    {
        priority_ = _priority;
    }
    void curl_context::set_id(int64_t _id)
    {
        id_ = _id;
    }
    void curl_context::set_compression_method(int32_t _method)
    {
        compression_method_ = _method;
    }
    void curl_context::set_https_only(bool _https_only)
    {
        https_only_ = _https_only;
    }

    void curl_context::set_gzip_only(bool _gzip_only)
    {
        gzip_only_ = _gzip_only;
    }
    void curl_context::set_fresh_connection(bool _fresh_connection)
    {
        fresh_connection_ = _fresh_connection;
    }

    bool curl_context::is_stopped() const
    {
        return stop_function_ && stop_function_();
    }

    bool curl_context::is_use_multi() const
    {
        return urls::is_one_domain_url(url_);
    }

    curl_easy::completion_code curl_context::execute()
    {
        return curl_handler::instance().perform(shared_from_this()).get();
    }

    void curl_context::execute_async(curl_completion_function _handler)
    {
        curl_handler::instance().perform_async(shared_from_this(), std::move(_handler));
    }

    bool curl_context::init_handler(CURL* _handle)
    {
        if (!_handle)
            return false;

        if (!is_use_multi())
        {
            curl_easy_setopt(_handle, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
        }
        else
        {
            curl_easy_setopt(_handle, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_2TLS);
            curl_easy_setopt(_handle, CURLOPT_PIPEWAIT, 1L);
        }

        curl_easy_setopt(_handle, CURLOPT_SSL_CTX_FUNCTION, &ssl_ctx_callback);
        // Every new connection starts from the system's roots as they are now; a store kept between
        // connections would also keep whatever the callback added to it.
        curl_easy_setopt(_handle, CURLOPT_CA_CACHE_TIMEOUT, 0L);
        const bool verify = config::get().is_on(config::features::ssl_verify);
        curl_easy_setopt(_handle, CURLOPT_SSL_VERIFYPEER, verify ? 1L : 0L);
        curl_easy_setopt(_handle, CURLOPT_SSL_VERIFYHOST, verify ? 2L : 0L);

        curl_easy_setopt(_handle, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(_handle, CURLOPT_WRITEFUNCTION, &write_callback);
        curl_easy_setopt(_handle, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(_handle, CURLOPT_HEADERFUNCTION, &header_callback);
        curl_easy_setopt(_handle, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(_handle, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(_handle, CURLOPT_XFERINFOFUNCTION, &progress_callback);

        curl_easy_setopt(_handle, CURLOPT_TCP_KEEPALIVE, 1L);
        curl_easy_setopt(_handle, CURLOPT_TCP_KEEPIDLE, 5L);
        curl_easy_setopt(_handle, CURLOPT_TCP_KEEPINTVL, 5L);
        curl_easy_setopt(_handle, CURLOPT_NOSIGNAL, 1L);

        if (is_net_compression_enabled())
        {
            if (gzip_only_ || response_dictionary_.empty())
            {
                gzip_only_ = true;
                curl_easy_setopt(_handle, CURLOPT_ACCEPT_ENCODING, "gzip");
            }
            else
            {
                header_list_ = curl_slist_append(header_list_, "Accept-Encoding: zstd, gzip");
                const auto line = std::string(header_response_dictionary) + ": " + response_dictionary_;
                header_list_ = curl_slist_append(header_list_, line.c_str());
            }
        }

        curl_easy_setopt(_handle, CURLOPT_USERAGENT, user_agent_.c_str());

        curl_easy_setopt(_handle, CURLOPT_DEBUGDATA, this);
        curl_easy_setopt(_handle, CURLOPT_DEBUGFUNCTION, &debug_callback);
        curl_easy_setopt(_handle, CURLOPT_VERBOSE, 1L);

        curl_easy_setopt(_handle, CURLOPT_TIMEOUT_MS, 0L);
        if (connect_timeout_ms_ > 0)
            curl_easy_setopt(_handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect_timeout_ms_));
        if (timeout_ms_ > 0)
        {
            // A stall limit, not an overall one: a transfer may run as long as it keeps moving.
            curl_easy_setopt(_handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(_handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeout_ms_ / 1000));
        }

        if (proxy_.need_use_proxy(url_, {}))
        {
            curl_easy_setopt(_handle, CURLOPT_PROXY, proxy_.server.c_str());
            if (proxy_.port != -1)
                curl_easy_setopt(_handle, CURLOPT_PROXYPORT, static_cast<long>(proxy_.port));
            curl_easy_setopt(_handle, CURLOPT_PROXYTYPE, static_cast<long>(proxy_.proxy_type));
            if (proxy_.need_auth)
            {
                // Apart, so that a ":" in the user name cannot shift the split.
                curl_easy_setopt(_handle, CURLOPT_PROXYUSERNAME, proxy_.username.c_str());
                curl_easy_setopt(_handle, CURLOPT_PROXYPASSWORD, proxy_.password.c_str());
                if (proxy_.proxy_type == CURLPROXY_HTTP)
                {
                    unsigned long auth = CURLAUTH_BASIC;
                    switch (proxy_.auth_type)
                    {
                    case 1:
                        auth = CURLAUTH_DIGEST;
                        break;
                    case 2:
                        auth = CURLAUTH_NEGOTIATE;
                        break;
                    case 3:
                        auth = CURLAUTH_NTLM;
                        break;
                    default:
                        break;
                    }
                    curl_easy_setopt(_handle, CURLOPT_PROXYAUTH, auth);
                }
            }
        }
        else
        {
            // An empty proxy keeps the environment's proxy variables from applying behind the user's back.
            curl_easy_setopt(_handle, CURLOPT_PROXY, "");
        }

        curl_easy_setopt(_handle, CURLOPT_URL, url_.c_str());

        // a host pinned to its known address (or released from a pinning) while name resolution fails
        const std::string host(common::url::split_url(url_).host);
        if (const auto entry = config::hosts::find_dns_entry(host))
        {
            const auto resolve = config::hosts::make_resolve_entry(host, *entry);
            if (!resolve.empty())
            {
                resolve_list_ = curl_slist_append(resolve_list_, resolve.c_str());
                curl_easy_setopt(_handle, CURLOPT_RESOLVE, resolve_list_);
            }
        }

        curl_easy_setopt(_handle, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(_handle, CURLOPT_MAXREDIRS, 10L);
        if (https_only_)
        {
            curl_easy_setopt(_handle, CURLOPT_PROTOCOLS_STR, "https");
            curl_easy_setopt(_handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        }

        if (!keep_alive_)
            curl_easy_setopt(_handle, CURLOPT_COOKIEFILE, "");

        if (range_from_ != -1 && range_to_ != -1)
        {
            const auto range = std::to_string(range_from_) + '-' + std::to_string(range_to_);
            curl_easy_setopt(_handle, CURLOPT_RANGE, range.c_str());
        }

        if (is_post_form_)
        {
            curl_mime_free(form_);
            form_ = curl_mime_init(_handle);
            for (const auto& [name, value] : post_form_parameters_)
            {
                if (value.empty())
                    continue;
                auto part = curl_mime_addpart(form_);
                curl_mime_name(part, name.c_str());
                curl_mime_data(part, value.data(), value.size());
            }
            for (auto& [name, file] : post_form_buffers_)
            {
                const auto bytes = file.second.read_available();
                const auto file_name = tools::from_utf16(file.first);
                auto part = curl_mime_addpart(form_);
                curl_mime_name(part, name.c_str());
                curl_mime_filename(part, file_name.c_str());
                curl_mime_data(part, bytes.data() ? bytes.data() : "", bytes.size());
                curl_mime_type(part, "application/octet-stream");
            }
        }

        if (is_post_)
        {
            if (!post_data_ || post_data_size_ == 0)
            {
                curl_easy_setopt(_handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
                curl_easy_setopt(_handle, CURLOPT_POSTFIELDS, "");
            }
            else
            {
                curl_easy_setopt(_handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(post_data_size_));
                curl_easy_setopt(_handle, CURLOPT_POSTFIELDS, post_data_);
            }
            curl_easy_setopt(_handle, CURLOPT_POST, 1L);
        }

        if (is_post_form_)
            curl_easy_setopt(_handle, CURLOPT_MIMEPOST, form_);

        if (is_delete_)
            curl_easy_setopt(_handle, CURLOPT_CUSTOMREQUEST, "DELETE");

        if (modified_time_ != -1)
        {
            curl_easy_setopt(_handle, CURLOPT_TIMECONDITION, static_cast<long>(CURL_TIMECOND_IFMODSINCE));
            curl_easy_setopt(_handle, CURLOPT_TIMEVALUE_LARGE, static_cast<curl_off_t>(modified_time_));
        }

        if (header_list_)
            curl_easy_setopt(_handle, CURLOPT_HTTPHEADER, header_list_);

        error_buffer_.fill(0);
        curl_easy_setopt(_handle, CURLOPT_ERRORBUFFER, error_buffer_.data());

        if (fresh_connection_)
            curl_easy_setopt(_handle, CURLOPT_FRESH_CONNECT, 1L);

        return true;
    }

    CURLcode curl_context::execute_easy(CURL* _handle)
    {
        start_time_ = std::chrono::steady_clock::now();
        const auto result = check_output(curl_easy_perform(_handle));
        load_info(_handle);
        write_log(result);
        return result;
    }

    CURLMcode curl_context::add_to_multi(CURLM* _multi, CURL* _handle)
    {
        start_time_ = std::chrono::steady_clock::now();
        return curl_multi_add_handle(_multi, _handle);
    }

    void curl_context::load_info(CURL* _handle)
    {
        decompress_response();

        long code = 0;
        if (curl_easy_getinfo(_handle, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK)
            response_code_ = static_cast<int32_t>(code);
        double total = 0;
        if (curl_easy_getinfo(_handle, CURLINFO_TOTAL_TIME, &total) == CURLE_OK)
            total_time_ = total;

        count_traffic(_handle);
    }

    CURLcode curl_context::check_output(CURLcode _result)
    {
        if (!file_output_)
            return _result;
        file_output_->flush();
        return (_result == CURLE_OK && !file_output_->good()) ? CURLE_WRITE_ERROR : _result;
    }

    size_t curl_context::write_callback(char* _data, size_t _size, size_t _count, void* _context)
    {
        auto self = static_cast<curl_context*>(_context);
        const size_t bytes = _size * _count;
        self->output_->write(_data, bytes);
        // Curl ends the transfer with a write error instead of reporting a download that is not on disk.
        if (self->file_output_ && !self->file_output_->good())
            return 0;
        if (self->gzip_only_ && self->write_data_log_ && self->need_log_)
            self->log_data(_data, static_cast<int64_t>(bytes), false);
        return bytes;
    }

    size_t curl_context::header_callback(char* _data, size_t _size, size_t _count, void* _context)
    {
        auto self = static_cast<curl_context*>(_context);
        const size_t bytes = _size * _count;
        self->response_headers_->write(_data, bytes);
        return bytes;
    }

    int curl_context::progress_callback(void* _context, curl_off_t _download_total, curl_off_t _download_now, curl_off_t, curl_off_t)
    {
        auto self = static_cast<curl_context*>(_context);
        if (curl_handler::instance().is_stopped() || self->is_stopped())
            return -1;

        if (_download_total > 1 && self->progress_function_)
        {
            const auto percent = static_cast<int32_t>(static_cast<double>(_download_now) * 100.0 / static_cast<double>(_download_total));
            if (percent != self->last_percent_)
            {
                self->last_percent_ = percent;
                self->progress_function_(static_cast<int64_t>(_download_total), static_cast<int64_t>(_download_now), percent);
            }
        }
        return 0;
    }

    bool curl_context::is_need_log() const
    {
        if (is_stopped())
        {
            if (normalized_url_.empty())
                qInfo("curl_context: no log due to stop func");
            else
                qInfo("%s: url %s", "curl_context: no log due to stop func", normalized_url_.c_str());
            return false;
        }
        return need_log_;
    }

    void curl_context::log_data(const char* _data, int64_t _size, bool _verbose)
    {
        if (log_truncated_ || _size <= 0)
            return;

        if (log_->available() + verbose_log_->available() + static_cast<uint64_t>(_size) > max_log_size)
        {
            log_->write(log_truncated_marker);
            log_truncated_ = true;
            return;
        }

        if (_size >= static_cast<int64_t>(resolve_failure_text.size()) &&
            std::string_view(_data, static_cast<size_t>(_size)).find(resolve_failure_text) != std::string_view::npos)
        {
            resolve_failure_seen_ = true;
        }

        (_verbose ? verbose_log_ : log_)->write(_data, static_cast<uint64_t>(_size));
    }

    void curl_context::log_text(std::string_view _text, bool _verbose)
    {
        (_verbose ? verbose_log_ : log_)->write(_text);
    }

    // The request body as it went out, decoded when it was sent compressed.
    void curl_context::log_body_sent(const char* _data, size_t _size, std::string_view _failure_text)
    {
        if (compression_method_ == 0)
        {
            log_data(_data, static_cast<int64_t>(_size), false);
            return;
        }

        tools::binary_stream decoded;
        bool ok = false;
        if (compression_method_ == 1)
            ok = tools::decompress(_data, _size, decoded);
        else if (compression_method_ == 2)
            ok = tools::decompress_zstd(_data, _size, request_dictionary_, decoded, transport_hooks::get_dictionary_store().get());

        if (ok)
        {
            const auto text = decoded.read_available();
            log_data(text.data(), static_cast<int64_t>(text.size()), false);
        }
        else
        {
            log_text(_failure_text, false);
        }
    }

    int curl_context::debug_callback(CURL*, curl_infotype _type, char* _data, size_t _size, void* _context)
    {
        auto self = static_cast<curl_context*>(_context);
        if (!self->is_need_log())
            return 0;

        if (_type == CURLINFO_DATA_OUT)
        {
            self->log_body_sent(_data, _size, "*** Unable to decompress sent data ***");
            self->log_text(" ", false);
            return 0;
        }

        if (!is_curl_full_log())
        {
            switch (_type)
            {
            case CURLINFO_TEXT:
                if ((_size > 4 && starts_with(_data, _size, "TLSv")) || (_size > 6 && starts_with(_data, _size, "STATE:")))
                    return 0;
                if (_size > 10 && starts_with(_data, _size, "nread <= 0"))
                    self->log_text(" ", false);
                self->log_data(_data, static_cast<int64_t>(_size), true);
                return 0;
            case CURLINFO_DATA_IN:
            case CURLINFO_SSL_DATA_IN:
            case CURLINFO_SSL_DATA_OUT:
                return 0;
            default:
                break;
            }
        }

        std::string_view block(_data, _size);
        std::string masked;
        if (_type == CURLINFO_HEADER_OUT)
        {
            masked = mask_proxy_credentials(block);
            block = masked;
            const auto agent = block.find("User-Agent:");
            auto head = collapse_white_space(agent == std::string_view::npos ? std::string_view() : block.substr(0, agent));
            head.push_back(' ');
            self->log_data(head.data(), static_cast<int64_t>(head.size()), false);
        }
        else if (_type == CURLINFO_HEADER_IN && starts_with(_data, _size, "HTTP"))
        {
            auto status = collapse_white_space(block);
            status.push_back(' ');
            self->log_data(status.data(), static_cast<int64_t>(status.size()), false);
        }
        self->log_data(block.data(), static_cast<int64_t>(block.size()), true);
        return 0;
    }

    void curl_context::write_log(CURLcode _result)
    {
        if (!is_need_log())
            return;

        if (resolve_failure_seen_ || _result == CURLE_COULDNT_RESOLVE_HOST)
        {
            log_text("Original url: ", false);
            log_text(url_, false);
            log_text(";", false);
            if (post_data_)
            {
                log_text("Post data: ", false);
                log_body_sent(post_data_, static_cast<size_t>(post_data_size_), "*** Unable to decompress post data");
                log_text(" ", false);
            }
        }

        const auto result_text = std::to_string(static_cast<int>(_result)) + " (" + curl_easy_strerror(_result) + ")";
        write_log_message(result_text, start_time_);
    }

    void curl_context::write_log_message(std::string_view _result_text, std::chrono::steady_clock::time_point _start)
    {
        log_text("; curl_easy_perform result is ", false);
        log_text(_result_text, false);
        log_text("; ", false);
        if (error_buffer_[0] != 0)
        {
            log_text(std::string_view(error_buffer_.data(), strnlen(error_buffer_.data(), error_buffer_.size())), false);
            log_text("; ", false);
        }
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - _start).count();
        log_text("completed in " + std::to_string(elapsed) + " ms; ", false);

        log_text("priority is " + std::to_string(priority_) + " ; ", true);

        if (replace_log_function_)
        {
            replace_log_function_(*log_);
            replace_log_function_(*verbose_log_);
        }

        const auto main_text = log_->read_available();
        qInfo().noquote() << QString::fromUtf8(main_text.data(), static_cast<int>(main_text.size()));
        if (lcCurl().isInfoEnabled())
        {
            const auto verbose_text = verbose_log_->read_available();
            qCInfo(lcCurl).noquote() << QString::fromUtf8(verbose_text.data(), static_cast<int>(verbose_text.size()));
        }
    }

    void curl_context::compress_post_data(const char* _data, int64_t _size, bool _copy)
    {
        if (compression_method_ != 0 && _size > 0)
        {
            tools::binary_stream compressed;
            bool ok = false;
            if (compression_method_ == 1 && static_cast<uint64_t>(_size) < tools::max_gzip_input_size)
                ok = tools::compress(_data, static_cast<uint32_t>(_size), compressed, 9);
            else if (compression_method_ == 2 && !request_dictionary_.empty())
                ok = tools::compress_zstd(_data, static_cast<size_t>(_size), request_dictionary_, compressed,
                                          transport_hooks::get_dictionary_store().get());

            const auto name = compression_method_name(compression_method_);
            if (ok && static_cast<int64_t>(compressed.available()) < _size)
            {
                if (compression_method_ == 1)
                {
                    set_custom_header("Content-Encoding: gzip");
                }
                else
                {
                    set_custom_header("Content-Encoding: zstd");
                    set_custom_header(std::string(header_request_dictionary) + ": " + request_dictionary_);
                }
                const auto bytes = compressed.read_available();
                log_text("\n" + normalized_url_ + ' ' + std::string(name) + "; original_size = " + std::to_string(_size) +
                             " compressed_size = " + std::to_string(bytes.size()) + '\n',
                         true);
                post_data_size_ = static_cast<int64_t>(bytes.size());
                post_data_copy_ = std::make_unique<char[]>(bytes.size());
                std::memcpy(post_data_copy_.get(), bytes.data(), bytes.size());
                post_data_ = post_data_copy_.get();
                return;
            }

            if (ok)
                log_text("\n*** compressed size >= original size; sent without compression\n", false);
            else
                log_text("\n*** failed to compress using " + std::string(name) + "; sent without compression\n", false);
            compression_method_ = 0;
        }

        post_data_size_ = _size;
        if (_copy && _data && _size > 0)
        {
            post_data_copy_ = std::make_unique<char[]>(static_cast<size_t>(_size));
            std::memcpy(post_data_copy_.get(), _data, static_cast<size_t>(_size));
            post_data_ = post_data_copy_.get();
        }
        else
        {
            post_data_ = _data;
        }
    }

    void curl_context::decompress_response()
    {
        if (gzip_only_ || output_->available() == 0)
            return;

        auto headers = response_headers_;
        const auto encoding = get_header_value(headers, header_content_encoding);
        if (!encoding.empty())
        {
            tools::binary_stream decoded;
            bool ok = false;
            const auto body = output_->read_available();
            if (encoding == "gzip")
            {
                ok = tools::decompress(body.data(), body.size(), decoded);
            }
            else if (encoding == "zstd")
            {
                auto dictionary = get_header_value(headers, header_response_dictionary);
                if (dictionary.empty())
                    dictionary = response_dictionary_;
                ok = tools::decompress_zstd(body.data(), body.size(), dictionary, decoded, transport_hooks::get_dictionary_store().get());
            }

            if (ok)
                output_->swap(decoded);
            else
                log_text("\n*** failed to decompress response\n", false);
        }

        if (is_need_log())
        {
            const auto body = output_->read_available();
            if (!body.empty())
                log_data(body.data(), static_cast<int64_t>(body.size()), false);
        }
    }

    void curl_context::count_traffic(CURL* _handle)
    {
        curl_off_t downloaded = 0;
        if (curl_easy_getinfo(_handle, CURLINFO_SIZE_DOWNLOAD_T, &downloaded) != CURLE_OK)
            downloaded = 0;
        long header_size = 0;
        if (curl_easy_getinfo(_handle, CURLINFO_HEADER_SIZE, &header_size) == CURLE_OK)
            downloaded += header_size;
        curl_off_t uploaded = 0;
        if (curl_easy_getinfo(_handle, CURLINFO_SIZE_UPLOAD_T, &uploaded) != CURLE_OK)
            uploaded = 0;

        auto& state = traffic();
        state.add(static_cast<uint32_t>(downloaded), static_cast<uint32_t>(uploaded));
        std::call_once(state.timer_once, [] { transport_hooks::add_timer([] { report_traffic(); }, traffic_report_period_ms); });
    }

    void curl_context::report_traffic()
    {
        report_traffic(std::chrono::steady_clock::now());
    }

    void curl_context::report_traffic(std::chrono::steady_clock::time_point _now)
    {
        const auto counts = traffic().take_if_due(_now);
        if (!counts)
            return;
        transport_hooks::insert_event(used_traffic_event, "download", static_cast<int32_t>(counts->first));
        transport_hooks::insert_event(used_traffic_event, "upload", static_cast<int32_t>(counts->second));
    }

    std::pair<uint32_t, uint32_t> curl_context::pending_traffic()
    {
        return traffic().pending();
    }
} // namespace core
