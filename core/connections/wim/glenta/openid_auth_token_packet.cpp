#include "openid_auth_token_packet.h"

#include "core/http_request.h"

namespace core::wim::glenta
{
    openid_auth_token_packet::openid_auth_token_packet(wim_packet_params _params, std::string _code)
        : openid_token_packet(std::move(_params)), code_(std::move(_code))
    {
    }

    int32_t openid_auth_token_packet::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        push_parameter(*_request, "code", code_);
        push_parameter(*_request, "grant_type", "authorization_code");
        push_parameter(*_request, "scope", "openid");
        push_parameter(*_request, "client_id", api_device_id());
        if (!code_verifier_.empty())
            push_parameter(*_request, "code_verifier", code_verifier_);
        return openid_token_packet::init_request(_request);
    }

    bool openid_auth_token_packet::is_valid() const
    {
        return true;
    }
} // namespace core::wim::glenta
