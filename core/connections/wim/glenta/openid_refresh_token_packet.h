#pragma once

#include "openid_token_packet.h"

namespace core::wim::glenta
{
    // Refreshes the tokens with the stored refresh token.
    class openid_refresh_token_packet : public openid_token_packet
    {
    public:
        explicit openid_refresh_token_packet(wim_packet_params _params);

        // Without a stored refresh token nothing is sent and the result is 1.
        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
    };
} // namespace core::wim::glenta
