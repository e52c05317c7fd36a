#pragma once

#include <string>
#include <vector>

#include "common_chat.h"
#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // The group chats the user shares with one other user ("getCommonChats").
    class get_common_chats : public kestrum_packet
    {
    public:
        get_common_chats(wim_packet_params _params, const std::string& _aimid);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "getCommonChats"; }
        int32_t get_min_api_version() const override { return first_api_version(); }

        const std::vector<common_chat_info>& get_result() const { return result_; }

    private:
        std::string aimid_;
        std::vector<common_chat_info> result_;
    };
} // namespace core::wim
