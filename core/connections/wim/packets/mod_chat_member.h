#pragma once

#include <string>

#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // Gives a chat member a role ("modChatMember").
    class mod_chat_member : public kestrum_packet
    {
    public:
        mod_chat_member(wim_packet_params _params, const std::string& _chat_id, const std::string& _member_id, const std::string& _role);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        std::string_view get_method() const override { return "modChatMember"; }
        int32_t get_min_api_version() const override { return 71; }

    private:
        std::string chat_id_;
        std::string member_id_;
        std::string role_;
    };
} // namespace core::wim
