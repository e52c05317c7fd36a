#include "glenta_packet.h"

#include <exception>

#include <QtGlobal>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "common.shared/json_helper.h"
#include "core/features.h"
#include "core/http_request.h"
#include "core/tools/binary_stream.h"

namespace core::wim::glenta
{
    namespace
    {
        curl_easy::completion_code send(http_request_simple& _request, http_method _method)
        {
            switch (_method)
            {
            case http_method::post:
                return _request.post();
            case http_method::get:
                return _request.get();
            case http_method::del:
                return _request.del();
            }
            return curl_easy::completion_code::failed;
        }
    } // namespace

    glenta_packet::glenta_packet(wim_packet_params _params) : wim_packet(std::move(_params)) {}

    glenta_packet::~glenta_packet() = default;

    void glenta_packet::setup_request(const std::shared_ptr<http_request_simple>& _request, std::string_view _method) const
    {
        _request->set_keep_alive();
        _request->set_custom_header("Content-Type: " + std::string(get_content_type()));
        _request->set_normalized_url(_method);
        if (!_request->is_compressed())
            _request->set_compression_auto();
    }

    void glenta_packet::set_json_body(const std::shared_ptr<http_request_simple>& _request, rapidjson::Document& _doc,
                                      rapidjson::Document::AllocatorType&)
    {
        // equal requests must compress alike
        if (features::zstd_dict_request_enabled() && _doc.IsObject())
            common::json::sort_members(_doc);

        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        _doc.Accept(writer);
        request_body_.assign(buffer.GetString(), buffer.GetSize());
        _request->set_post_data(request_body_.data(), int32_t(request_body_.size()), true);
        if (!_request->is_compressed())
            _request->set_compression_auto();
    }

    int32_t glenta_packet::map_glenta_http_status(int32_t _http_code)
    {
        if (_http_code == 401)
            return wpie_invalid_refresh_token;
        if (_http_code >= 500 && _http_code < 600)
            return wpie_server_error;
        if (_http_code == 200)
            return wpie_success;
        return wpie_http_error;
    }

    int32_t glenta_packet::execute_request(const std::shared_ptr<http_request_simple>& _request)
    {
        set_url(_request->get_url());
        if (const auto error = make_send_error(send(*_request, get_http_method())))
            return *error;
        set_http_code(_request->get_response_code());
        return map_glenta_http_status(get_http_code());
    }

    void glenta_packet::execute_request_async(const std::shared_ptr<http_request_simple>& _request, completion_function _handler)
    {
        set_url(_request->get_url());
        auto completion = make_async_completion(
            _request,
            [](wim_packet& _self, const http_request_simple& _answer)
            {
                auto& self = static_cast<glenta_packet&>(_self);
                self.set_http_code(_answer.get_response_code());
                return map_glenta_http_status(self.get_http_code());
            },
            std::move(_handler));

        switch (get_http_method())
        {
        case http_method::post:
            _request->post_async(std::move(completion));
            break;
        case http_method::get:
            _request->get_async(std::move(completion));
            break;
        case http_method::del:
            _request->del_async(std::move(completion));
            break;
        default:
            completion(curl_easy::completion_code::failed);
            break;
        }
    }

    int32_t glenta_packet::parse_response(const std::shared_ptr<tools::binary_stream>& _response)
    {
        if (!_response || _response->available() == 0)
            return get_http_method() == http_method::post ? wpie_empty_response : wpie_success;

        try
        {
            rapidjson::Document doc;
            if (!parse_response_json(_response, doc))
                return wpie_json_parse_error;

            if (!doc.IsObject())
                return parse_results(doc);
            const auto status = doc.FindMember("status");
            if (status == doc.MemberEnd())
                return parse_results(doc);
            if (!status->value.IsObject())
                return wpie_json_parse_error;
            const auto code = read_status_code(status->value, "code");
            if (!code)
                return wpie_json_parse_error;
            set_status_code(*code);

            if (!is_result_ok())
                return on_response_error_code();
            const auto results = doc.FindMember("results");
            if (results != doc.MemberEnd() && results->value.IsObject())
                return parse_results(results->value);
            return parse_results(doc);
        }
        catch (const std::exception& e)
        {
            qCritical("%s: parse response error - %s", get_url().c_str(), e.what());
        }
        // an answer that could not be read is not a success
        return wpie_invalid_response;
    }

    int32_t glenta_packet::on_response_error_code()
    {
        switch (get_status_code())
        {
        case 40000:
            return wpie_client_error;
        case 40107:
            return wpie_invalid_access_token;
        case 50000:
            return wpie_service_error;
        default:
            return wpie_request_rejected;
        }
    }

    int32_t glenta_packet::get_min_api_version() const
    {
        return 1;
    }

    int32_t glenta_packet::parse_results(const rapidjson::Value&)
    {
        return wpie_success;
    }

    bool glenta_packet::is_result_ok() const
    {
        return get_status_code() == 20000;
    }

    std::string_view glenta_packet::get_content_type() const
    {
        return "application/json;charset=utf-8";
    }
} // namespace core::wim::glenta
