#pragma once

#include <string>

#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // Closes a poll for further votes ("poll/stop").
    class stop_poll : public kestrum_packet
    {
    public:
        stop_poll(wim_packet_params _params, const std::string& _poll_id);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        std::string_view get_method() const override { return "poll/stop"; }
        int32_t get_min_api_version() const override { return first_api_version(); }

        const std::string& get_poll_id() const { return poll_id_; }

    private:
        std::string poll_id_;
    };
} // namespace core::wim
