#pragma once

#include <cstdint>
#include <string>

#include "core/connections/wim/wim_packet.h"

namespace core::wim
{
    // The daily activity ping to the statistics host ("dauStatistics").
    class send_stat : public wim_packet
    {
    public:
        explicit send_stat(wim_packet_params _params);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t read_response_data(const rapidjson::Value&) override { return wpie_success; }
        std::string_view get_method() const override { return "dauStatistics"; }
        int32_t get_min_api_version() const override { return 71; }
        int32_t get_priority() const override { return 45; }

        // Whole hours east of UTC in the service's time, halves away from zero; "+" before a positive number.
        static std::string timezone_hours(int64_t _local_utc_offset, int64_t _time_offset);
    };
} // namespace core::wim
