#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chat_members.h"
#include "core/connections/wim/kestrum_packet.h"
#include "core/connections/wim/persons_packet.h"

namespace core::wim
{
    // The member entries of given users in one chat ("getChatMemberInfo").
    class get_chat_member_info : public kestrum_packet, public persons_packet
    {
    public:
        get_chat_member_info(wim_packet_params _params, std::string_view _aimid, const std::vector<std::string>& _members);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        int32_t on_response_error_code() override;
        std::string_view get_method() const override { return "getChatMemberInfo"; }
        int32_t get_min_api_version() const override { return first_api_version(); }

        const archive::persons_map& get_persons() const override { return result_.get_persons(); }
        const chat_members& get_result() const { return result_; }

    private:
        std::string aimid_;
        std::vector<std::string> members_;
        chat_members result_;
    };
} // namespace core::wim
