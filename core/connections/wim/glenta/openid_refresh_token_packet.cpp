#include "openid_refresh_token_packet.h"

#include <QtGlobal>

#include "core/http_request.h"

namespace core::wim::glenta
{
    openid_refresh_token_packet::openid_refresh_token_packet(wim_packet_params _params) : openid_token_packet(std::move(_params)) {}

    int32_t openid_refresh_token_packet::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        const auto& refresh_token = get_params().refresh_token;
        if (!refresh_token || refresh_token->empty())
        {
            qWarning("auth/token: no refresh token to refresh with");
            return 1;
        }
        push_parameter(*_request, "refresh_token", *refresh_token);
        push_parameter(*_request, "grant_type", "refresh_token");
        push_parameter(*_request, "scope", "refresh");
        push_parameter(*_request, "client_id", api_device_id());
        return openid_token_packet::init_request(_request);
    }
} // namespace core::wim::glenta
