#include "once_auth_token_packet.h"

#include "core/http_request.h"

namespace core::wim::glenta
{
    once_auth_token_packet::once_auth_token_packet(wim_packet_params _params, std::string _code, std::string _provider_type, bool _unlink)
        : auth_token_packet(std::move(_params)), code_(std::move(_code)), provider_type_(std::move(_provider_type)), unlink_(_unlink)
    {
    }

    int32_t once_auth_token_packet::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        push_parameter(*_request, "client_id", api_device_id());
        push_parameter(*_request, "code", code_);
        push_parameter(*_request, "grant_type", "authorization_code");
        push_parameter(*_request, "scope", "token.once");
        return auth_token_packet::init_request(_request);
    }

    int32_t once_auth_token_packet::parse_results(const rapidjson::Value& _results)
    {
        if (!read_string(_results, "access_token", access_token_))
            return wpie_invalid_response;
        return auth_token_packet::parse_results(_results);
    }
} // namespace core::wim::glenta
