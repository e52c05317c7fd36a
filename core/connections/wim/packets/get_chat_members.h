#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "chat_members.h"
#include "core/connections/wim/kestrum_packet.h"
#include "core/connections/wim/persons_packet.h"

namespace core::wim
{
    // A page of chat members, listed or searched: 20002 also gives the page and tells the caller
    // to drop the pages it holds.
    class member_list_packet : public kestrum_packet, public persons_packet
    {
    public:
        member_list_packet(wim_packet_params _params, uint32_t _page_size) : kestrum_packet(std::move(_params)), page_size_(_page_size) {}

        bool is_status_ok() const override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        int32_t on_response_error_code() override;
        int32_t get_min_api_version() const override { return first_api_version(); }

        const archive::persons_map& get_persons() const override { return result_.get_persons(); }
        const chat_members& get_result() const { return result_; }
        bool get_reset_pages() const { return reset_pages_; }
        uint32_t get_page_size() const { return page_size_; }

    private:
        uint32_t page_size_;
        bool reset_pages_ = false;
        chat_members result_;
    };

    // One page of a chat's members, of one role on the first page ("getChatMembers").
    class get_chat_members : public member_list_packet
    {
    public:
        get_chat_members(wim_packet_params _params, std::string_view _aimid, std::string_view _role, uint32_t _page_size,
                         std::string_view _cursor);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        std::string_view get_method() const override { return "getChatMembers"; }
        int32_t get_priority() const override { return 3; }

    private:
        std::string aimid_;
        std::string role_;
        std::string cursor_;
    };

    // Status codes of the member list requests: 40001 -> 33, 40002 -> 37, else _base.
    int32_t member_list_error_code(int32_t _status_code, int32_t _base);
} // namespace core::wim
