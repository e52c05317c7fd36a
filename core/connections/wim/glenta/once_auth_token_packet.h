#pragma once

#include "auth_token_packet.h"

namespace core::wim::glenta
{
    // A one-time token for linking or unlinking an identity provider.
    class once_auth_token_packet : public auth_token_packet
    {
    public:
        once_auth_token_packet(wim_packet_params _params, std::string _code, std::string _provider_type, bool _unlink);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;

        const std::string& get_access_token() const { return access_token_; }
        const std::string& get_provider_type() const { return provider_type_; }
        bool get_unlink() const { return unlink_; }

    private:
        std::string code_;
        std::string provider_type_;
        bool unlink_ = false;
        std::string access_token_;
    };
} // namespace core::wim::glenta
