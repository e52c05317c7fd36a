#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // Sets, changes or clears the user's own status ("status/set"), for a while or until changed.
    class set_status : public kestrum_packet
    {
    public:
        // A duration of 0 or less keeps the status until it is changed.
        set_status(wim_packet_params _params, std::string_view _status, int64_t _duration, std::string_view _description);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        std::string_view get_method() const override { return "status/set"; }
        int32_t get_min_api_version() const override { return 71; }

        const std::string& get_status() const { return status_; }
        int64_t get_duration() const { return duration_; }
        const std::string& get_description() const { return description_; }

    private:
        std::string status_;
        int64_t duration_ = 0;
        std::string description_;
    };
} // namespace core::wim
