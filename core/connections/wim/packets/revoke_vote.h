#pragma once

#include <string>

#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // Takes the user's vote in a poll back ("poll/revoke").
    class revoke_vote : public kestrum_packet
    {
    public:
        revoke_vote(wim_packet_params _params, const std::string& _poll_id);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        std::string_view get_method() const override { return "poll/revoke"; }
        int32_t get_min_api_version() const override { return first_api_version(); }

        const std::string& get_poll_id() const { return poll_id_; }

    private:
        std::string poll_id_;
    };
} // namespace core::wim
