#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/connections/wim/wim_packet.h"

namespace core::wim
{
    enum class oauth2_login_type : int32_t
    {
        oauth2_mail = 0,
        keycloak = 1,
    };

    // "keycloak" selects keycloak; every other text, letter case included, oauth2_mail.
    oauth2_login_type get_oauth2_login_type(std::string_view _text);

    // Exchanges the identity provider's authorization code for tokens, or refreshes the access
    // token with the stored refresh token. The provider answers a plain JSON object.
    class oauth2_login : public wim_packet
    {
    public:
        // A refresh with the params' refresh token; the flavour comes from the configuration.
        explicit oauth2_login(wim_packet_params _params);
        // A code exchange.
        oauth2_login(wim_packet_params _params, std::string _code, oauth2_login_type _login_type);

        const std::string& get_access_token() const { return access_token_; }
        const std::string& get_refresh_token() const { return refresh_token_; }
        uint32_t get_expired_in() const { return expired_in_; }

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_response(const std::shared_ptr<tools::binary_stream>& _response) override;
        int32_t on_http_client_error() override;
        bool is_valid() const override;
        std::string_view get_method() const override;
        int32_t get_min_api_version() const override;
        bool is_post() const override;

    private:
        std::string code_;
        std::string access_token_;
        std::string refresh_token_;
        uint32_t expired_in_ = 0;
        oauth2_login_type login_type_;
    };
} // namespace core::wim
