#pragma once

#include <cstdint>
#include <string>

#include "chat_info.h"
#include "core/connections/wim/kestrum_packet.h"
#include "core/connections/wim/persons_packet.h"

namespace core::wim
{
    struct get_chat_info_params
    {
        std::string aimid;
        // wins over the aimid when both are given
        std::string stamp;
        // 0: the service's usual first page
        int32_t members_limit = 0;
    };

    // One chat by its id or public stamp, with a first page of members ("getChatInfo").
    class get_chat_info : public kestrum_packet, public persons_packet
    {
    public:
        get_chat_info(wim_packet_params _params, get_chat_info_params _chat);

        // Members asked for when the caller gives no limit.
        static constexpr int32_t default_members_limit = 150;

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        int32_t on_response_error_code() override;
        std::string_view get_method() const override { return "getChatInfo"; }
        int32_t get_min_api_version() const override { return 71; }
        int32_t get_priority() const override { return 2; }

        const archive::persons_map& get_persons() const override { return info_.persons_; }
        const chat_info& get_info() const { return info_; }
        const get_chat_info_params& get_request_params() const { return params_; }

    private:
        get_chat_info_params params_;
        chat_info info_;
    };
} // namespace core::wim
