#pragma once

#include <cstdint>

#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // Tells the service whether the user accepted the privacy-policy agreement ("setUserAgreement").
    class gdpr_agreement : public kestrum_packet
    {
    public:
        static constexpr int32_t accepted = 1;

        // Any state other than accepted declines.
        gdpr_agreement(wim_packet_params _params, int32_t _state);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        bool is_valid() const override { return true; }
        std::string_view get_method() const override { return "setUserAgreement"; }
        int32_t get_min_api_version() const override { return 71; }
        int32_t get_priority() const override { return 45; }

    private:
        int32_t state_;
    };
} // namespace core::wim
