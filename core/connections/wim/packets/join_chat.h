#pragma once

#include <string>

#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // Joins a chat by its public stamp ("joinChat").
    class join_chat : public kestrum_packet
    {
    public:
        join_chat(wim_packet_params _params, const std::string& _stamp);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t on_response_error_code() override;
        std::string_view get_method() const override { return "joinChat"; }
        int32_t get_min_api_version() const override { return 71; }

        const std::string& get_stamp() const { return stamp_; }

    private:
        std::string stamp_;
    };
} // namespace core::wim
