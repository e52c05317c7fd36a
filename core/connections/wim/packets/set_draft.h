#pragma once

#include <string>
#include <string_view>

#include "core/archive/draft.h"
#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // Sends a chat's draft to the service ("draft/set").
    class set_draft : public kestrum_packet
    {
    public:
        set_draft(wim_packet_params _params, std::string_view _contact, const archive::draft& _draft);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        // The answer's results carry nothing the draft needs.
        int32_t parse_results(const rapidjson::Value& _results) override;

        std::string_view get_method() const override { return "draft/set"; }
        int32_t get_min_api_version() const override;
        int32_t get_priority() const override { return 45; }
        bool resend_after_temporary_error() const override { return true; }

        const std::string& get_contact() const { return contact_; }
        const archive::draft& get_draft() const { return draft_; }

        // The text as sent: at most _limit bytes, cut before a UTF-8 continuation byte so that no
        // character is split.
        static std::string_view cut_text(std::string_view _text, int32_t _limit);

    private:
        std::string contact_;
        archive::draft draft_;
    };
} // namespace core::wim
