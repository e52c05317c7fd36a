#pragma once

#include "auth_token_packet.h"

namespace core::wim::glenta
{
    // A token that a mini app obtains for itself.
    class silent_auth_token_packet : public auth_token_packet
    {
    public:
        silent_auth_token_packet(wim_packet_params _params, std::string _client_id);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        // 200 -> 0, any other status -> 3: a refused mini-app token must not sign the user out.
        int32_t execute_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override;

        const std::string& get_silent_token() const { return silent_token_; }

    private:
        std::string client_id_;
        std::string silent_token_;
    };
} // namespace core::wim::glenta
