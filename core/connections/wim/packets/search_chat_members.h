#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "get_chat_members.h"

namespace core::wim
{
    // One page of a chat's members that match a keyword ("searchChatMembers").
    class search_chat_members : public member_list_packet
    {
    public:
        search_chat_members(wim_packet_params _params, std::string_view _aimid, std::string_view _role, std::string_view _keyword,
                            uint32_t _page_size, std::string_view _cursor);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        std::string_view get_method() const override { return "searchChatMembers"; }

    private:
        std::string aimid_;
        std::string role_;
        std::string keyword_;
        std::string cursor_;
    };
} // namespace core::wim
