#include "silent_auth_token_packet.h"

#include "core/http_request.h"

namespace core::wim::glenta
{
    silent_auth_token_packet::silent_auth_token_packet(wim_packet_params _params, std::string _client_id)
        : auth_token_packet(std::move(_params)), client_id_(std::move(_client_id))
    {
    }

    int32_t silent_auth_token_packet::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        push_parameter(*_request, "client_id", client_id_);
        push_parameter(*_request, "grant_type", "silent_token");
        return auth_token_packet::init_request(_request);
    }

    int32_t silent_auth_token_packet::execute_request(const std::shared_ptr<http_request_simple>& _request)
    {
        if (const auto error = post_request(*_request))
        {
            set_http_code(-1);
            return *error;
        }
        return get_http_code() == 200 ? wpie_success : wpie_http_error;
    }

    int32_t silent_auth_token_packet::parse_results(const rapidjson::Value& _results)
    {
        if (!read_string(_results, "silent_token", silent_token_))
            return wpie_invalid_response;
        return auth_token_packet::parse_results(_results);
    }

    std::string_view silent_auth_token_packet::get_method() const
    {
        return "auth/token/silent";
    }
} // namespace core::wim::glenta
