#pragma once

#include <string>
#include <string_view>

#include "core/connections/wim/conference_params.h"
#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // One conference as "conference/get" describes it.
    struct conference_info
    {
        std::string conference_url;
        std::string conference_id;
        std::string creator;
        std::string numeric_id;
        std::string conference_pin;
        std::string phone_number;
        conference_params params;
    };

    namespace v2
    {
        // Reads one conference back with its settings ("conference/get", API 103 or later).
        class get_conference : public kestrum_packet
        {
        public:
            get_conference(wim_packet_params _params, std::string_view _conference_id);

            int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
            // 15 without a non-empty "conferenceUrl" and "conferenceId".
            int32_t parse_results(const rapidjson::Value& _results) override;
            std::string_view get_method() const override { return "conference/get"; }
            int32_t get_min_api_version() const override { return first_api_version(); }

            const conference_info& get_info() const { return info_; }

        private:
            std::string conference_id_;
            conference_info info_;
        };
    } // namespace v2
} // namespace core::wim
