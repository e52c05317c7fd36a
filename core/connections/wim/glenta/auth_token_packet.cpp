#include "auth_token_packet.h"

#include "common.shared/config/config.h"
#include "common.shared/json_helper.h"
#include "core/configuration/url_config.h"
#include "core/connections/wim/log_markers.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/strings.h"

namespace core::wim::glenta
{
    auth_token_packet::auth_token_packet(wim_packet_params _params) : glenta_packet(std::move(_params)) {}

    void auth_token_packet::push_parameter(http_request_simple& _request, std::string _name, std::string_view _value)
    {
        _request.push_post_parameter(std::move(_name), tools::percent_encode(_value));
    }

    std::string auth_token_packet::api_device_id()
    {
        return std::string(config::get_dev_id());
    }

    bool auth_token_packet::read_string(const rapidjson::Value& _results, const char* _name, std::string& _target)
    {
        const auto value = common::json::get_string_view_value(_results, _name);
        if (!value)
            return false;
        _target.assign(value->data(), value->size());
        return true;
    }

    int32_t auth_token_packet::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        const auto method = get_method();
        _request->set_url(urls::get_url(urls::url_type::glenta_idm, 1) + std::string(method));
        setup_request(_request, method);
        push_parameter(*_request, "client_secret", api_device_id());

        // the client credentials, codes and tokens never reach the log, the full log included
        log_replace_functor filter;
        log_markers::add_url_params(filter, {"client_secret", "code", "code_verifier", "refresh_token"});
        log_markers::add_json_values(filter, {"access_token", "refresh_token", "id_token", "silent_token"});
        _request->set_replace_log_function([filter](tools::binary_stream& _stream) { filter(_stream); });
        return wpie_success;
    }

    int32_t auth_token_packet::parse_results(const rapidjson::Value& _results)
    {
        return read_string(_results, "token_type", token_type_) ? wpie_success : wpie_invalid_response;
    }

    std::string_view auth_token_packet::get_method() const
    {
        return "auth/token";
    }

    http_method auth_token_packet::get_http_method() const
    {
        return http_method::post;
    }

    std::string_view auth_token_packet::get_content_type() const
    {
        return "application/x-www-form-urlencoded";
    }
} // namespace core::wim::glenta
