#pragma once

#include "core/connections/login_info.h"
#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // Binds a confirmed phone number to the signed-in account ("auth/attachPhone").
    class attach_phone : public kestrum_packet
    {
    public:
        attach_phone(wim_packet_params _params, const phone_info& _info);

        // An empty phone number ends with 1 before anything is sent.
        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        bool is_valid() const override { return true; }
        std::string_view get_method() const override { return "auth/attachPhone"; }
        int32_t get_min_api_version() const override { return 71; }
        int32_t get_priority() const override { return 45; }

        // The finer reading of the answer's status code.
        int32_t get_attach_error() const;

    private:
        phone_info info_;
    };
} // namespace core::wim
