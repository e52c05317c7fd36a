#pragma once

#include <cstdint>
#include <string>

#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // Deletes a chat's history up to a message ("delHistory").
    class del_history : public kestrum_packet
    {
    public:
        del_history(wim_packet_params _params, int64_t _up_to_id, const std::string& _contact);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t on_response_error_code() override;
        std::string_view get_method() const override { return "delHistory"; }
        int32_t get_min_api_version() const override { return 71; }
        int32_t get_priority() const override { return 2; }

        int64_t get_up_to_id() const { return up_to_id_; }
        const std::string& get_contact() const { return contact_; }

    private:
        int64_t up_to_id_;
        std::string contact_;
    };
} // namespace core::wim
