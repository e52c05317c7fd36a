#pragma once

#include <string>

#include "core/connections/wim/wim_packet.h"

namespace core::wim
{
    // Asks the service to send a confirmation code by SMS ("phoneValidation").
    class validate_phone : public wim_packet
    {
    public:
        validate_phone(wim_packet_params _params, const std::string& _phone, const std::string& _locale);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t read_response_data(const rapidjson::Value& _data) override;
        int32_t on_response_error_code() override;
        bool is_valid() const override { return true; }
        std::string_view get_method() const override { return "phoneValidation"; }
        int32_t get_min_api_version() const override { return 71; }
        int32_t get_priority() const override { return 45; }

        const std::string& get_phone() const { return phone_; }
        const std::string& get_trans_id() const { return trans_id_; }
        bool is_existing() const { return existing_; }
        int32_t get_code_length() const { return code_length_; }
        const std::string& get_ivr_url() const { return ivr_url_; }
        const std::string& get_checks() const { return checks_; }

    private:
        std::string phone_;
        std::string locale_;
        std::string trans_id_;
        bool existing_ = false;
        int32_t code_length_ = 0;
        std::string ivr_url_;
        std::string checks_;
    };
} // namespace core::wim
