#pragma once

#include <string>
#include <vector>

#include "chat_member_failure.h"
#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // Adds people to a group chat ("group/members/add"); 20070 is a partial success with failures.
    class add_members : public kestrum_packet
    {
    public:
        add_members(wim_packet_params _params, std::string _chat_id, std::vector<std::string> _members, bool _unblock);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        bool is_status_ok() const override;
        int32_t on_response_error_code() override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "group/members/add"; }
        int32_t get_min_api_version() const override { return 71; }

        const std::string& get_chat_id() const { return chat_id_; }
        const chat_member_failures& get_failures() const { return failures_; }

    private:
        std::string chat_id_;
        std::vector<std::string> members_;
        bool unblock_;
        chat_member_failures failures_;
    };
} // namespace core::wim
