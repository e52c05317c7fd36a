#include "http_request.h"

#include <algorithm>
#include <filesystem>

#include <QDebug>

#include "configuration/app_config.h"
#include "curl_context.h"
#include "curl_tools/transport_hooks.h"
#include "features.h"
#include "tools/binary_stream.h"
#include "tools/strings.h"

namespace core
{
    namespace
    {
        constexpr int64_t default_connect_timeout_s = 5;
        constexpr int64_t default_timeout_s = 8;

        uint32_t max_get_url_length()
        {
            const auto value = features::remote_int_value("max_get_url_length");
            return value ? static_cast<uint32_t>(*value) : http_request_simple::default_max_get_url_length;
        }

        bool is_name_char(char _c)
        {
            return (_c >= 'a' && _c <= 'z') || (_c >= 'A' && _c <= 'Z') || (_c >= '0' && _c <= '9') || _c == '-';
        }

        char ascii_lower(char _c)
        {
            return (_c >= 'A' && _c <= 'Z') ? static_cast<char>(_c - 'A' + 'a') : _c;
        }
    } // namespace

    http_request_simple::http_request_simple(std::string _user_agent, int32_t _priority, stop_function _stop, progress_function _progress)
        : stop_function_(std::move(_stop)), progress_function_(std::move(_progress)), output_(std::make_shared<tools::binary_stream>()),
          header_(std::make_shared<tools::binary_stream>()), priority_(_priority), user_agent_(std::move(_user_agent))
    {
        const auto config = configuration::get_app_config();
        connect_timeout_ms_ = (config ? config->curl_connection_timeout() : default_connect_timeout_s) * 1000;
        timeout_ms_ = (config ? config->curl_timeout() : default_timeout_s) * 1000;
    }

    http_request_simple::~http_request_simple() = default;

    void http_request_simple::set_url(std::string_view _url)
    {
        static constexpr char hex[] = "0123456789ABCDEF";
        std::string encoded;
        encoded.reserve(_url.size());
        for (size_t i = 0; i < _url.size();)
        {
            const auto lead = static_cast<unsigned char>(_url[i]);
            const auto length = tools::utf8_char_length(lead);
            if (length == 1)
            {
                encoded.push_back(_url[i]);
                ++i;
                continue;
            }
            for (const auto end = std::min(i + length, _url.size()); i < end; ++i)
            {
                const auto byte = static_cast<unsigned char>(_url[i]);
                encoded.push_back('%');
                encoded.push_back(hex[byte >> 4]);
                encoded.push_back(hex[byte & 0x0F]);
            }
        }
        url_ = std::move(encoded);
    }

    void http_request_simple::set_normalized_url(std::string_view _normalized_url)
    {
        normalized_url_ = _normalized_url;
    }
    void http_request_simple::set_custom_header(std::string _header)
    {
        custom_headers_.push_back(std::move(_header));
    }

    void http_request_simple::set_etag(std::string_view _etag)
    {
        if (!_etag.empty())
            custom_headers_.push_back("If-None-Match: \"" + std::string(_etag) + '"');
    }

    void http_request_simple::set_keep_alive()
    {
        if (keep_alive_)
            return;
        custom_headers_.emplace_back("Connection: keep-alive");
        keep_alive_ = true;
    }

    void http_request_simple::set_connect_timeout(int64_t _milliseconds)
    {
        connect_timeout_ms_ = _milliseconds;
    }
    void http_request_simple::set_timeout(int64_t _milliseconds)
    {
        timeout_ms_ = _milliseconds;
    }

    void http_request_simple::set_if_modified_since(int64_t _seconds)
    {
        is_time_condition_ = true;
        last_modified_time_ = _seconds;
    }

    void http_request_simple::set_need_log(bool _need_log)
    {
        need_log_ = _need_log;
    }
    void http_request_simple::set_write_data_log(bool _write_data_log)
    {
        write_data_log_ = _write_data_log;
    }
    void http_request_simple::set_replace_log_function(replace_log_function _function)
    {
        replace_log_function_ = std::move(_function);
    }
    void http_request_simple::set_output_stream(std::shared_ptr<tools::stream> _stream)
    {
        output_ = std::move(_stream);
    }

    void http_request_simple::set_post_data(const char* _data, int32_t _size, bool _copy)
    {
        post_data_ = _data;
        post_data_size_ = _size;
        copy_post_data_ = _copy;
    }

    void http_request_simple::set_post_form(bool _multipart)
    {
        post_form_ = _multipart;
    }

    void http_request_simple::push_post_parameter(std::string _name, std::string _value)
    {
        post_parameters_[std::move(_name)] = std::move(_value);
    }

    void http_request_simple::push_post_form_parameter(std::string _name, std::string _value)
    {
        post_form_parameters_[std::move(_name)] = std::move(_value);
    }

    void http_request_simple::push_post_form_file(std::u16string_view _name, std::u16string_view _file_path)
    {
        tools::binary_stream data;
        if (!data.load_from_file(std::filesystem::path(std::u16string(_file_path))) || data.available() == 0)
            return;
        const auto separator = _file_path.find_last_of(u"\\/");
        const auto file_name = separator == std::u16string_view::npos ? _file_path : _file_path.substr(separator + 1);
        post_form_files_.emplace(tools::from_utf16(_name), std::make_pair(std::u16string(file_name), std::move(data)));
    }

    void http_request_simple::push_post_form_filedata(std::string_view _name, tools::binary_stream _data)
    {
        if (_name.empty() || _data.available() == 0)
            return;
        auto entry = post_form_files_.emplace(std::string(_name), std::make_pair(tools::from_utf8(_name), tools::binary_stream()));
        entry->second.second.swap(_data);
    }

    void http_request_simple::set_range(int64_t _from, int64_t _to)
    {
        range_from_ = _from;
        range_to_ = _to;
    }

    void http_request_simple::set_id(int64_t _id)
    {
        id_ = _id;
    }
    void http_request_simple::set_https_only(bool _https_only)
    {
        https_only_ = _https_only;
    }

    void http_request_simple::set_gzip(bool _gzip_only)
    {
        gzip_only_ = _gzip_only;
    }
    void http_request_simple::set_fresh_connection(bool _fresh_connection)
    {
        fresh_connection_ = _fresh_connection;
    }

    void http_request_simple::set_compression_auto()
    {
        // zstd needs a request dictionary: one exists only while its feature is on
        compression_method_ = transport_hooks::get_request_dictionary().empty() ? 1 : 2;
    }

    std::shared_ptr<tools::binary_stream> http_request_simple::get_response() const
    {
        return std::dynamic_pointer_cast<tools::binary_stream>(output_);
    }

    std::string http_request_simple::get_log_name() const
    {
        if (!normalized_url_.empty())
            return normalized_url_;
        std::string name = url_.substr(0, url_.find('?'));
        for (auto& c : name)
        {
            if (!is_name_char(c))
                c = '_';
        }
        return name;
    }

    std::string http_request_simple::get_post_body() const
    {
        std::string body;
        const bool several = post_parameters_.size() > 1;
        for (const auto& [name, value] : post_parameters_)
        {
            body += name;
            if (several || !value.empty())
            {
                body += '=';
                body += value;
            }
            body += '&';
        }
        if (!body.empty())
            body.pop_back();
        return body;
    }

    bool http_request_simple::is_url_too_long(const request_method& _method, const char* _function)
    {
        if (_method != request_method::get)
            return false;
        const auto limit = max_get_url_length();
        if (url_.size() <= limit)
            return false;
        qCritical().noquote() << QStringLiteral("%1: too long url %2 > %3 [GET %4]")
                                     .arg(QLatin1String(_function))
                                     .arg(url_.size())
                                     .arg(limit)
                                     .arg(QString::fromStdString(normalized_url_));
        response_code_ = 414;
        return true;
    }

    void http_request_simple::configure_context(curl_context& _context, const request_method& _method) const
    {
        if (_method == request_method::post)
        {
            if (post_data_ && post_data_size_ != 0)
                _context.set_post_data(post_data_, static_cast<int64_t>(post_data_size_), copy_post_data_);
            else
                _context.set_post_data(get_post_body());
            _context.set_post_form_parameters(post_form_parameters_);
            _context.set_post_form_buffers(post_form_files_);
            if (post_form_)
                _context.set_post_form();
            else
                _context.set_post();
        }
        else if (_method == request_method::del)
        {
            _context.set_delete();
        }

        if (is_time_condition_)
            _context.set_modified_time(last_modified_time_);
        if (range_from_ >= 0 && range_to_ > 0)
            _context.set_range(range_from_, range_to_);

        _context.set_need_log(need_log_);
        _context.set_write_data_log(write_data_log_);
        _context.set_custom_headers(custom_headers_);
        _context.set_url(url_);
        _context.set_replace_log_function(replace_log_function_);
        _context.set_priority(priority_);
        _context.set_id(id_);
        _context.set_https_only(https_only_);
    }

    curl_easy::completion_code http_request_simple::send_request(const request_method& _method, double& _request_time)
    {
        if (is_url_too_long(_method, "send_request"))
            return curl_easy::completion_code::failed;

        auto context = std::make_shared<curl_context>(output_, stop_function_, progress_function_, keep_alive_);
        auto proxy = transport_hooks::get_proxy_settings();
        _request_time = 0;

        context->init(connect_timeout_ms_, timeout_ms_, std::move(proxy), user_agent_);
        context->set_compression_method(compression_method_);
        context->set_gzip_only(gzip_only_);
        context->set_fresh_connection(fresh_connection_);
        context->set_normalized_url(get_log_name());
        configure_context(*context, _method);

        const auto code = context->execute();
        if (code == curl_easy::completion_code::success)
        {
            response_code_ = context->get_response_code();
            header_ = context->get_response_headers();
            _request_time = context->get_total_time();
        }
        return code;
    }

    void http_request_simple::send_request_async(const request_method& _method, completion_function _handler)
    {
        auto proxy = transport_hooks::get_proxy_settings();

        if (is_url_too_long(_method, "send_request_async"))
        {
            if (_handler)
                _handler(curl_easy::completion_code::failed);
            return;
        }

        auto context = std::make_shared<curl_context>(output_, stop_function_, progress_function_, keep_alive_);
        context->init(connect_timeout_ms_, timeout_ms_, std::move(proxy), user_agent_);
        context->set_compression_method(compression_method_);
        context->set_gzip_only(gzip_only_);
        context->set_normalized_url(get_log_name());

        configure_context(*context, _method);

        context->execute_async(
            [this, context, handler = std::move(_handler)](curl_easy::completion_code _code)
            {
                response_code_ = context->get_response_code();
                if (_code == curl_easy::completion_code::success)
                    header_ = context->get_response_headers();
                if (handler)
                    handler(_code);
            });
    }

    curl_easy::completion_code http_request_simple::get()
    {
        double time = 0;
        return send_request(request_method::get, time);
    }

    curl_easy::completion_code http_request_simple::get(double& _request_time)
    {
        return send_request(request_method::get, _request_time);
    }

    curl_easy::completion_code http_request_simple::post()
    {
        double time = 0;
        return send_request(request_method::post, time);
    }

    curl_easy::completion_code http_request_simple::del()
    {
        double time = 0;
        return send_request(request_method::del, time);
    }

    void http_request_simple::get_async(completion_function _handler)
    {
        send_request_async(request_method::get, std::move(_handler));
    }
    void http_request_simple::post_async(completion_function _handler)
    {
        send_request_async(request_method::post, std::move(_handler));
    }
    void http_request_simple::del_async(completion_function _handler)
    {
        send_request_async(request_method::del, std::move(_handler));
    }

    std::string get_header_value(const std::shared_ptr<tools::binary_stream>& _headers, std::string_view _name)
    {
        if (!_headers || _name.empty() || _headers->available() == 0)
            return {};

        const auto data = _headers->read_available();
        const auto match = std::search(data.begin(), data.end(), _name.begin(), _name.end(),
                                       [](char _a, char _b) { return ascii_lower(_a) == ascii_lower(_b); });
        if (match == data.end())
            return {};

        const auto after_name = static_cast<size_t>(match - data.begin()) + _name.size();
        if (data.substr(after_name, 2) != ": " || after_name + 2 >= data.size())
            return {};

        const auto value_start = after_name + 2;
        const auto line_end = data.find("\r\n", value_start);
        return std::string(data.substr(value_start, line_end == std::string_view::npos ? std::string_view::npos : line_end - value_start));
    }
} // namespace core
