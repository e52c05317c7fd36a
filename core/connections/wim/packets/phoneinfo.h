#pragma once

#include <string>
#include <vector>

#include "core/connections/wim/wim_packet.h"

namespace core::wim
{
    // What the SMS service knows about a phone number as it is typed ("phoneNumberValidate").
    class phoneinfo : public wim_packet
    {
    public:
        phoneinfo(wim_packet_params _params, const std::string& _phone, const std::string& _language);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_response(const std::shared_ptr<tools::binary_stream>& _response) override;
        bool is_valid() const override { return true; }
        std::string_view get_method() const override { return "phoneNumberValidate"; }
        int32_t get_min_api_version() const override { return 71; }
        int32_t get_priority() const override { return 45; }

        // What the answer told, empty or false where it was silent.
        struct details
        {
            std::string operator_name;
            std::string phone;
            std::string iso_country;
            std::vector<std::string> printable;
            std::string status;
            bool is_ok = false;
            std::string trunk_code;
            std::string modified_phone_number;
            std::string modified_prefix;
            std::vector<int32_t> remaining_lengths;
            std::vector<std::string> prefix_state;
        };
        const details& get_details() const { return details_; }

    private:
        details details_;
        std::string request_phone_;
        std::string language_;
    };
} // namespace core::wim
