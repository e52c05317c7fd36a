#pragma once

#include "core/connections/wim/kestrum_packet.h"
#include "core/privacy_settings.h"

namespace core::wim
{
    // The user's current privacy choices ("getPrivacySettings").
    class get_privacy_settings : public kestrum_packet
    {
    public:
        explicit get_privacy_settings(wim_packet_params _params);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "getPrivacySettings"; }
        int32_t get_min_api_version() const override { return first_api_version(); }

        const privacy_settings& get_settings() const { return settings_; }

    private:
        privacy_settings settings_;
    };
} // namespace core::wim
