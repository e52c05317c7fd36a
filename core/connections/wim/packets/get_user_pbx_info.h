#pragma once

#include <string>
#include <vector>

#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // A contact's numbers on the organisation's telephone exchange ("getUserPbxInfo", API 108 or later).
    class get_user_pbx_info : public kestrum_packet
    {
    public:
        static constexpr int32_t url_api_version = 108;

        get_user_pbx_info(wim_packet_params _params, std::string _aimid);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "getUserPbxInfo"; }
        int32_t get_min_api_version() const override { return first_api_version(); }
        int32_t get_priority() const override { return 3; }

        const std::vector<std::string>& get_numbers() const { return numbers_; }

    private:
        std::string aimid_;
        std::vector<std::string> numbers_;
    };
} // namespace core::wim
