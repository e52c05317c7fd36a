#pragma once

#include <string>

#include "core/connections/wim/wim_packet.h"

namespace core::wim
{
    // Turns a country code and a typed number into the number the service uses ("normalizePhoneNumber").
    class normalize_phone : public wim_packet
    {
    public:
        normalize_phone(wim_packet_params _params, const std::string& _country, const std::string& _phone);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t read_response_data(const rapidjson::Value& _data) override;
        int32_t on_http_client_error() override;
        bool is_valid() const override { return true; }
        std::string_view get_method() const override { return "normalizePhoneNumber"; }
        int32_t get_min_api_version() const override { return 71; }
        int32_t get_priority() const override { return 45; }

        const std::string& get_msisdn() const { return msisdn_; }
        bool is_sms_enabled() const { return sms_enabled_; }

    private:
        std::string country_;
        std::string phone_;
        std::string msisdn_;
        bool sms_enabled_ = false;
    };
} // namespace core::wim
