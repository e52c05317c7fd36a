#pragma once

#include "core/connections/wim/kestrum_packet.h"
#include "core/privacy_settings.h"

namespace core::wim
{
    // Stores the privacy groups the user set ("updatePrivacySettings").
    class set_privacy_settings : public kestrum_packet
    {
    public:
        set_privacy_settings(wim_packet_params _params, privacy_settings _settings);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        std::string_view get_method() const override { return "updatePrivacySettings"; }
        int32_t get_min_api_version() const override { return first_api_version(); }

        const privacy_settings& get_settings() const { return settings_; }

    private:
        privacy_settings settings_;
    };
} // namespace core::wim
