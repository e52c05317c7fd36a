#pragma once

#include "auth_token_packet.h"

namespace core::wim::glenta
{
    // The common part of the two openid exchanges: access, refresh and id token.
    class openid_token_packet : public auth_token_packet
    {
    public:
        explicit openid_token_packet(wim_packet_params _params);

        int32_t parse_results(const rapidjson::Value& _results) override;

        const std::string& get_access_token() const { return access_token_; }
        const std::string& get_refresh_token() const { return refresh_token_; }
        const std::string& get_id_token() const { return id_token_; }

    private:
        std::string access_token_;
        std::string refresh_token_;
        std::string id_token_;
    };
} // namespace core::wim::glenta
