#include "file_gateway.h"

#include <rapidjson/document.h>

#include "common.shared/config/config.h"
#include "core/configuration/url_config.h"
#include "core/connections/wim/log_markers.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"
#include "core/tools/strings.h"

namespace core::wim
{
    namespace file_gateway
    {
        std::string join_query(const std::map<std::string, std::string>& _params)
        {
            std::string query;
            for (const auto& [key, value] : _params)
            {
                if (!query.empty())
                    query += '&';
                query += key;
                query += '=';
                query += value;
            }
            return query;
        }

        int32_t parse_answer(std::string_view _body, int32_t& _status, const char* _first_name, std::string& _first,
                             const char* _second_name, std::string& _second)
        {
            if (_body.empty())
                return wpie_empty_response;

            rapidjson::Document doc;
            doc.Parse<rapidjson::kParseIterativeFlag>(_body.data(), _body.size());
            if (doc.HasParseError())
                return wpie_json_parse_error;
            if (!doc.IsObject())
                return wpie_invalid_response;

            const auto status = doc.FindMember("status");
            if (status == doc.MemberEnd() || !status->value.IsObject())
                return wpie_invalid_response;
            const auto code = status->value.FindMember("code");
            if (code == status->value.MemberEnd() || !code->value.IsUint() || code->value.GetUint() > uint32_t(INT32_MAX))
                return wpie_invalid_response;
            _status = int32_t(code->value.GetUint());
            if (_status != 200)
                return wpie_success;

            const auto result = doc.FindMember("result");
            if (result == doc.MemberEnd() || !result->value.IsObject())
                return wpie_invalid_response;
            const auto first = result->value.FindMember(_first_name);
            const auto second = result->value.FindMember(_second_name);
            if (first == result->value.MemberEnd() || !first->value.IsString() || second == result->value.MemberEnd() ||
                !second->value.IsString())
                return wpie_invalid_response;
            _first.assign(first->value.GetString(), first->value.GetStringLength());
            _second.assign(second->value.GetString(), second->value.GetStringLength());
            return wpie_success;
        }

        std::string content_disposition(std::string_view _file_name)
        {
            std::string quoted;
            for (const char c : _file_name)
            {
                const auto u = static_cast<unsigned char>(c);
                // a line break would end the header; other controls have no place in a name
                if (u < 0x20 || u == 0x7f)
                    continue;
                if (c == '"' || c == '\\')
                    quoted += '\\';
                quoted += c;
            }
            return "attachment; filename=\"" + quoted + "\"; filename*=UTF-8''" + tools::percent_encode(_file_name);
        }

        void set_log_filter(http_request_simple& _request, bool _full_log, bool _range_answer)
        {
            log_replace_functor filter;
            log_markers::add_session_id(filter);
            filter.add_url_marker("a");
            if (_range_answer && !_full_log)
            {
                filter.add_message_markers();
                filter.add_json_marker("fileid");
                filter.add_json_marker("static_url");
            }
            _request.set_replace_log_function([filter](tools::binary_stream& _stream) { filter(_stream); });
        }
    } // namespace file_gateway

    get_gateway::get_gateway(wim_packet_params _params, std::string _file_name, int64_t _file_size, std::optional<int64_t> _duration,
                             std::optional<int32_t> _content_type, std::optional<std::string> _language)
        : wim_packet(std::move(_params)), file_name_(std::move(_file_name)), file_size_(_file_size), duration_(_duration),
          content_type_(_content_type), language_(std::move(_language))
    {
    }

    int32_t get_gateway::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        std::map<std::string, std::string> params;
        params["aimsid"] = tools::percent_encode(get_params().aimsid);
        params["client"] = tools::percent_encode(config::platform_string_value(config::values::app_name_win));
        if (duration_)
            params["duration"] = std::to_string(*duration_);
        params["f"] = "json";
        params["filename"] = tools::percent_encode(file_name_);
        params["k"] = get_params().devid;
        // the language comes from outside: it must not add parameters of its own
        if (language_)
            params["language"] = tools::percent_encode(*language_);
        params["r"] = make_uuid();
        params["size"] = std::to_string(file_size_);
        if (content_type_ && *content_type_ == 5)
            params["type"] = "ptt";

        _request->set_url(urls::get_url(urls::url_type::files, 1) + "/init?" + file_gateway::join_query(params));
        _request->set_normalized_url(get_method());
        _request->set_keep_alive();
        file_gateway::set_log_filter(*_request, get_params().full_log, false);
        return wpie_success;
    }

    int32_t get_gateway::on_http_client_error()
    {
        return get_http_code() == 413 ? file_gateway::wpie_file_too_large : wpie_http_client_error;
    }

    int32_t get_gateway::parse_response(const std::shared_ptr<tools::binary_stream>& _response)
    {
        if (!_response)
            return wpie_empty_response;
        int32_t status = -1;
        const auto result = file_gateway::parse_answer(_response->read_available(), status, "host", host_, "url", url_);
        if (status >= 0)
            set_status_code(status);
        return result;
    }

    send_file::send_file(wim_packet_params _params, const send_file_params& _range, std::string _host, std::string _url)
        : wim_packet(std::move(_params)), host_(std::move(_host)), url_(std::move(_url)), range_(_range)
    {
    }

    int32_t send_file::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        _request->set_timeout(15000);
        _request->set_need_log(get_params().full_log);
        _request->set_keep_alive();
        _request->set_custom_header("Session-ID: " + std::to_string(range_.session_id));
        _request->set_custom_header("Content-Disposition: " + file_gateway::content_disposition(range_.file_name));
        _request->set_custom_header("Content-Type: application/octet-stream");
        _request->set_custom_header("Content-Range: bytes " + std::to_string(range_.offset) + '-' +
                                    std::to_string(range_.offset + range_.size - 1) + '/' + std::to_string(range_.file_size));
        _request->set_post_data(range_.data, int32_t(range_.size), false);

        std::map<std::string, std::string> params;
        params["aimsid"] = tools::percent_encode(get_params().aimsid);
        params["f"] = "json";
        params["k"] = get_params().devid;
        params["r"] = make_uuid();

        _request->set_url("https://" + host_ + url_ + '?' + file_gateway::join_query(params));
        _request->set_normalized_url(get_method());
        file_gateway::set_log_filter(*_request, get_params().full_log, true);
        return wpie_success;
    }

    int32_t send_file::execute_request(const std::shared_ptr<http_request_simple>& _request)
    {
        if (const auto error = post_request(*_request))
            return *error;
        const auto code = get_http_code();
        if (code == 200 || code == 201 || code == 206)
            return wpie_success;
        if (code >= 400 && code <= 499)
            return wpie_http_client_error;
        return wpie_http_error;
    }

    int32_t send_file::parse_response(const std::shared_ptr<tools::binary_stream>& _response)
    {
        if (!_response)
            return wpie_empty_response;
        int32_t status = -1;
        const auto result = file_gateway::parse_answer(_response->read_available(), status, "static_url", static_url_, "fileid", file_id_);
        if (status >= 0)
            set_status_code(status);
        return result;
    }
} // namespace core::wim
