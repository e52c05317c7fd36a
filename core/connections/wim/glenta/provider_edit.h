#pragma once

#include <string>

#include "glenta_packet.h"

namespace core::wim::glenta
{
    // Links an identity provider to the account ("provider/create", action 0) or unlinks it
    // ("provider/delete", any other action), with a one-time access token.
    class provider_edit : public glenta_packet
    {
    public:
        provider_edit(wim_packet_params _params, const std::string& _access_token, const std::string& _token_type,
                      const std::string& _provider_type, const int& _action);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t on_response_error_code() override;
        std::string_view get_method() const override;
        http_method get_http_method() const override;

        int32_t get_action() const { return action_; }
        std::string_view get_provider_type() const { return provider_type_; }

    private:
        std::string access_token_;
        // kept for the caller; the service is not sent it
        std::string token_type_;
        std::string provider_type_;
        int32_t action_ = 0;
    };
} // namespace core::wim::glenta
