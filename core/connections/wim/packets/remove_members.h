#pragma once

#include <string>
#include <vector>

#include "chat_member_failure.h"
#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // Removes people from a group chat ("group/members/delete").
    class remove_members : public kestrum_packet
    {
    public:
        remove_members(wim_packet_params _params, std::string _chat_id, std::vector<std::string> _members);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        bool is_status_ok() const override;
        int32_t on_response_error_code() override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "group/members/delete"; }
        int32_t get_min_api_version() const override { return 71; }

        const std::string& get_chat_id() const { return chat_id_; }
        const chat_member_failures& get_failures() const { return failures_; }

    private:
        std::string chat_id_;
        std::vector<std::string> members_;
        chat_member_failures failures_;
    };
} // namespace core::wim
