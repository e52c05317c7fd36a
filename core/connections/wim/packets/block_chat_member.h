#pragma once

#include <string>
#include <string_view>

#include "chat_member_failure.h"
#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // Blocks or unblocks one member of a chat ("blockChatMembers", "unblockChatMembers").
    class block_chat_member : public kestrum_packet
    {
    public:
        block_chat_member(wim_packet_params _params, std::string_view _chat_id, std::string_view _member_id, bool _block,
                          bool _remove_messages);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        bool is_status_ok() const override;
        int32_t on_response_error_code() override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return block_ ? "blockChatMembers" : "unblockChatMembers"; }
        int32_t get_min_api_version() const override { return 71; }

        const std::string& get_chat_id() const { return chat_id_; }
        const std::string& get_member_id() const { return member_id_; }
        bool is_block() const { return block_; }
        const chat_member_failures& get_failures() const { return failures_; }

    private:
        std::string chat_id_;
        std::string member_id_;
        bool block_;
        bool remove_messages_;
        chat_member_failures failures_;
    };
} // namespace core::wim
