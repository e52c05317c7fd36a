#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "chat_contacts.h"
#include "core/connections/wim/kestrum_packet.h"
#include "core/connections/wim/persons_packet.h"

namespace core::wim
{
    // One page of a chat's contacts list ("getChatContacts").
    class get_chat_contacts : public kestrum_packet, public persons_packet
    {
    public:
        get_chat_contacts(wim_packet_params _params, std::string_view _aimid, std::string_view _cursor, uint32_t _page_size);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        int32_t on_response_error_code() override;
        std::string_view get_method() const override { return "getChatContacts"; }
        int32_t get_min_api_version() const override { return first_api_version(); }

        const archive::persons_map& get_persons() const override { return result_.get_persons(); }
        const chat_contacts& get_result() const { return result_; }
        uint32_t get_page_size() const { return page_size_; }

    private:
        std::string aimid_;
        std::string cursor_;
        uint32_t page_size_;
        chat_contacts result_;
    };
} // namespace core::wim
