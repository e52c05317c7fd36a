#pragma once

#include <cstdint>

#include "core/connections/wim/wim_packet.h"

namespace core::wim
{
    // Tells the service the client's offset from UTC ("timezoneSet"), in the service's time.
    class set_timezone : public wim_packet
    {
    public:
        explicit set_timezone(wim_packet_params _params);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        // An answer without "data" is a success here.
        int32_t on_missing_data() override { return wpie_success; }
        std::string_view get_method() const override { return "timezoneSet"; }
        int32_t get_min_api_version() const override { return 71; }
        int32_t get_priority() const override { return 45; }

        // The local offset from UTC in seconds (east positive) less the session's time offset.
        static int64_t offset_to_send(int64_t _local_utc_offset, int64_t _time_offset) { return _local_utc_offset - _time_offset; }
    };
} // namespace core::wim
