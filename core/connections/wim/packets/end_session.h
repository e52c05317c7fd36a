#pragma once

#include "core/connections/wim/wim_packet.h"

namespace core::wim
{
    // Ends the session on the service and invalidates its token ("aim/endSession") at sign-out.
    class end_session : public wim_packet
    {
    public:
        explicit end_session(wim_packet_params _params);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t execute_request(const std::shared_ptr<http_request_simple>& _request) override;
        // Sent even without a session: the sign-out goes on whatever the answer.
        bool is_valid() const override { return true; }
        std::string_view get_method() const override { return "endSession"; }
        int32_t get_min_api_version() const override { return 71; }
        int32_t get_priority() const override { return 45; }
    };
} // namespace core::wim
