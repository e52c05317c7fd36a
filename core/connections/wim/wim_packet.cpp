#include "wim_packet.h"

#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <exception>
#include <mutex>

#include "core/configuration/api_version.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"
#include "core/utils.h"

namespace core::wim
{
    namespace
    {
        constexpr uint32_t status_invalid_access_token = 40107;
        constexpr std::string_view authorization_marker = "Authorization: ";

        bool has_unsigned_member(const rapidjson::Value& _object, const char* _name, uint32_t _value)
        {
            const auto it = _object.FindMember(_name);
            return it != _object.MemberEnd() && it->value.IsUint() && it->value.GetUint() == _value;
        }

        // The header value is the token itself: never logged, full log or not.
        log_replace_ranges authorization_range(std::string_view _text)
        {
            const auto end = _text.find_first_of("\r\n");
            const size_t stop = end == std::string_view::npos ? _text.size() : end;
            if (stop == 0)
                return {};
            return {{0, stop - 1}};
        }
    } // namespace

    bool is_network_error(int32_t _code)
    {
        return _code == wpie_network_error || _code == wpie_resolve_error;
    }

    bool is_temporary_error(int32_t _code)
    {
        return is_network_error(_code) || _code == wpie_server_error || _code == wpie_service_error || _code == 2000;
    }

    namespace
    {
        std::mutex api_version_mutex;
        std::function<int32_t()> api_version_source;
    } // namespace

    int32_t effective_api_version()
    {
        std::function<int32_t()> source;
        {
            std::lock_guard lock(api_version_mutex);
            source = api_version_source;
        }
        return source ? source() : get_api_version_info().effective_version();
    }

    void set_effective_api_version_source(std::function<int32_t()> _source)
    {
        std::lock_guard lock(api_version_mutex);
        api_version_source = std::move(_source);
    }

    wim_packet::wim_packet(wim_packet_params _params) : params_(std::move(_params)) {}

    wim_packet::~wim_packet() = default;

    int32_t wim_packet::execute()
    {
        const auto priority = get_priority();
        const auto user_agent = utils::get_user_agent(params_.aimid.empty() ? std::nullopt : std::optional<std::string>(params_.aimid));
        auto request = std::make_shared<http_request_simple>(user_agent, priority, params_.stop_handler);

        ++repeat_count_;

        if (params_.access_token)
            request->set_custom_header(std::string(authorization_marker) + params_.token_type.value_or(std::string()) + ' ' +
                                       *params_.access_token);

        if (const auto result = init_request(request); result != wpie_success)
            return result;

        if (params_.access_token)
        {
            // wrap whatever filter the request installed, so the token is masked in every case
            log_replace_functor authorization_filter;
            authorization_filter.add_marker(authorization_marker, authorization_range);
            request->set_replace_log_function(
                [previous = request->get_replace_log_function(), authorization_filter](tools::binary_stream& _stream)
                {
                    if (previous)
                        previous(_stream);
                    authorization_filter(_stream);
                });
        }

        if (const auto result = execute_request(request); result != wpie_success)
            return result;

        return read_answer(request->get_response());
    }

    int32_t wim_packet::read_answer(const std::shared_ptr<tools::binary_stream>& _response)
    {
        if (is_access_token_invalid(_response))
            return wpie_invalid_access_token;

        try
        {
            return parse_response(_response);
        }
        catch (const std::exception& e)
        {
            qWarning("wim_packet[%s]: exception while reading the answer: %s", std::string(get_method()).c_str(), e.what());
        }
        catch (...)
        {
            qWarning("wim_packet[%s]: unknown exception while reading the answer", std::string(get_method()).c_str());
        }
        return wpie_invalid_response;
    }

    bool wim_packet::is_access_token_invalid(const std::shared_ptr<tools::binary_stream>& _response)
    {
        if (!_response)
            return false;

        rapidjson::Document doc;
        if (!parse_response_json(_response, doc) || !doc.IsObject())
            return false;

        bool invalid = false;
        if (const auto status = doc.FindMember("status"); status != doc.MemberEnd() && status->value.IsObject())
            invalid = has_unsigned_member(status->value, "code", status_invalid_access_token);
        if (!invalid)
        {
            if (const auto envelope = doc.FindMember("response"); envelope != doc.MemberEnd() && envelope->value.IsObject())
                invalid = has_unsigned_member(envelope->value, "statusCode", status_invalid_access_token);
        }

        if (invalid)
            status_code_ = int32_t(status_invalid_access_token);
        return invalid;
    }

    int32_t wim_packet::init_request(const std::shared_ptr<http_request_simple>&)
    {
        return wpie_success;
    }

    std::optional<int32_t> wim_packet::make_send_error(curl_easy::completion_code _code)
    {
        switch (_code)
        {
        case curl_easy::completion_code::success:
            return std::nullopt;
        case curl_easy::completion_code::resolve_failed:
            return wpie_resolve_error;
        default:
            return wpie_network_error;
        }
    }

    int32_t wim_packet::map_http_status(int32_t _http_code)
    {
        if (_http_code == 200)
            return wpie_success;
        if (_http_code > 400 && _http_code < 500)
            return on_http_client_error();
        if (_http_code >= 500 && _http_code < 600)
            return wpie_server_error;
        return wpie_http_error;
    }

    void wim_packet::store_http_result(const http_request_simple& _request)
    {
        http_code_ = _request.get_response_code();
        // reading the header text leaves the stream's read position where it was
        if (const auto& header = _request.get_header(); header && header->available() > 0)
            header_text_ = std::string(header->read_available());
    }

    int32_t wim_packet::execute_request(const std::shared_ptr<http_request_simple>& _request)
    {
        url_ = _request->get_url();
        const auto code = _request->send_request(is_post() ? request_method::post : request_method::get, request_time_);
        if (const auto error = make_send_error(code))
            return *error;

        store_http_result(*_request);
        return map_http_status(http_code_);
    }

    void wim_packet::execute_request_async(const std::shared_ptr<http_request_simple>& _request, completion_function _handler)
    {
        url_ = _request->get_url();
        auto completion = make_async_completion(
            _request,
            [](wim_packet& _self, const http_request_simple& _answer)
            {
                _self.store_http_result(_answer);
                return _self.map_http_status(_self.http_code_);
            },
            std::move(_handler));

        if (is_post())
            _request->post_async(std::move(completion));
        else
            _request->get_async(std::move(completion));
    }

    std::optional<int32_t> wim_packet::post_request(http_request_simple& _request)
    {
        url_ = _request.get_url();
        if (const auto error = make_send_error(_request.post()))
            return error;
        http_code_ = _request.get_response_code();
        return std::nullopt;
    }

    curl_completion_function wim_packet::make_async_completion(std::shared_ptr<http_request_simple> _request, answer_reader _read,
                                                               completion_function _handler)
    {
        return [weak_self = weak_from_this(), request = std::move(_request), read = std::move(_read),
                handler = std::move(_handler)](curl_easy::completion_code _code)
        {
            const auto self = weak_self.lock();
            if (!self)
                return;

            int32_t result = wpie_success;
            if (const auto error = make_send_error(_code))
                result = *error;
            else
                result = read(*self, *request);
            if (handler)
                handler(result);
        };
    }

    int32_t wim_packet::parse_response(const std::shared_ptr<tools::binary_stream>& _response)
    {
        if (!_response || _response->available() == 0)
            return wpie_empty_response;

        rapidjson::Document doc;
        if (!parse_response_json(_response, doc))
            return wpie_json_parse_error;
        if (!doc.IsObject())
            return wpie_invalid_response;

        const auto envelope = doc.FindMember("response");
        if (envelope == doc.MemberEnd() || !envelope->value.IsObject())
            return wpie_invalid_response;

        const auto& env = envelope->value;
        const auto code = read_status_code(env, "statusCode");
        if (!code)
            return wpie_invalid_response;
        status_code_ = *code;

        if (const auto text = env.FindMember("statusText"); text != env.MemberEnd() && text->value.IsString())
            status_text_.assign(text->value.GetString(), text->value.GetStringLength());
        if (const auto detail = read_status_code(env, "statusDetailCode"))
            status_detail_code_ = *detail;

        const bool ok = is_status_ok();
        const auto data = env.FindMember("data");
        const bool has_data = data != env.MemberEnd();
        if (ok)
            return has_data ? read_response_data(data->value) : on_missing_data();

        if (has_data)
            read_error_data(data->value);
        return on_response_error_code();
    }

    bool wim_packet::parse_response_json(const std::shared_ptr<tools::binary_stream>& _response, rapidjson::Document& _doc)
    {
        const auto body = _response->read_available();
        set_response_text(body.data(), body.size());
        // iterative: deeply nested answers must not exhaust the stack
        _doc.Parse<rapidjson::kParseIterativeFlag>(body.data(), body.size());
        return !_doc.HasParseError();
    }

    std::optional<int32_t> wim_packet::read_status_code(const rapidjson::Value& _object, const char* _name)
    {
        const auto it = _object.FindMember(_name);
        if (it == _object.MemberEnd() || !it->value.IsUint() || it->value.GetUint() > uint32_t(INT32_MAX))
            return std::nullopt;
        return int32_t(it->value.GetUint());
    }

    int32_t wim_packet::read_response_data(const rapidjson::Value&)
    {
        return wpie_success;
    }

    void wim_packet::read_error_data(const rapidjson::Value&) {}

    bool wim_packet::is_status_ok() const
    {
        return status_code_ == 200;
    }

    int32_t wim_packet::on_missing_data()
    {
        return wpie_invalid_response;
    }

    int32_t wim_packet::on_response_error_code()
    {
        switch (status_code_)
        {
        case 400:
            return wpie_bad_request;
        case 401:
        case 460:
            return wpie_invalid_session;
        case 430:
        case 607:
            return wpie_rate_limited;
        default:
            return wpie_request_rejected;
        }
    }

    int32_t wim_packet::on_http_client_error()
    {
        return http_code_ >= 500 && http_code_ < 600 ? wpie_server_error : wpie_http_client_error;
    }

    bool wim_packet::is_valid() const
    {
        return !params_.aimsid.empty() || params_.access_token.has_value();
    }

    bool wim_packet::is_low_priority() const
    {
        return get_priority() > 2;
    }

    bool wim_packet::aux_flag_a() const
    {
        return false;
    }

    bool wim_packet::aux_flag_b() const
    {
        return false;
    }

    int32_t wim_packet::get_priority() const
    {
        return 45;
    }

    bool wim_packet::is_post() const
    {
        return false;
    }

    std::shared_ptr<tools::binary_stream> wim_packet::get_attachment() const
    {
        return {};
    }

    bool wim_packet::resend_after_temporary_error() const
    {
        return false;
    }

    std::string wim_packet::make_uuid() const
    {
        return params_.uuid_source ? params_.uuid_source() : utils::generate_uuid();
    }

    int64_t wim_packet::now_seconds() const
    {
        if (params_.clock_source)
            return params_.clock_source();
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    }

    void wim_packet::set_params(wim_packet_params _params)
    {
        params_ = std::move(_params);
    }

    bool wim_packet::is_stopped() const
    {
        return params_.stop_handler && params_.stop_handler();
    }

    bool wim_packet::is_api_version_supported() const
    {
        return get_min_api_version() <= effective_api_version();
    }

    void wim_packet::set_response_text(const char* _data, size_t _length)
    {
        if (!_data || _length == 0)
            response_text_.clear();
        else
            response_text_.assign(_data, _length);
    }

    std::string wim_packet::extract_etag() const
    {
        std::string lower = header_text_;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });

        auto pos = lower.find("etag: \"");
        size_t start = 0;
        if (pos != std::string::npos)
        {
            start = pos + 7;
        }
        else
        {
            pos = lower.find("etag: w/\"");
            if (pos == std::string::npos)
                return {};
            start = pos + 9;
        }
        const auto end = lower.find('"', start);
        if (end == std::string::npos)
            return {};
        return lower.substr(start, end - start);
    }
} // namespace core::wim
