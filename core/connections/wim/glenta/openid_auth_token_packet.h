#pragma once

#include "openid_token_packet.h"

namespace core::wim::glenta
{
    // Exchanges the identity provider's code for the tokens at sign-in.
    class openid_auth_token_packet : public openid_token_packet
    {
    public:
        openid_auth_token_packet(wim_packet_params _params, std::string _code);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        // Runs before there is any session.
        bool is_valid() const override;
        // The PKCE verifier of the sign-in the code belongs to; sent only when set.
        void set_code_verifier(std::string _verifier) { code_verifier_ = std::move(_verifier); }

    private:
        std::string code_;
        std::string code_verifier_;
    };
} // namespace core::wim::glenta
