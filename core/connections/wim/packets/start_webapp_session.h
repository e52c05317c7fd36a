#pragma once

#include <string>
#include <string_view>

#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // Opens a session for one mini app; the answer is the session id the mini app talks under
    // ("webapp/session/start").
    class start_webapp_session : public kestrum_packet
    {
    public:
        start_webapp_session(wim_packet_params _params, std::string_view _miniapp_id);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        // 15 without a string "aimsid".
        int32_t parse_results(const rapidjson::Value& _results) override;
        // 40300 -> 10000.
        int32_t on_response_error_code() override;
        std::string_view get_method() const override { return "webapp/session/start"; }
        int32_t get_min_api_version() const override { return first_api_version(); }

        static constexpr int32_t forbidden_result = 10000;

        const std::string& get_miniapp_id() const { return miniapp_id_; }
        const std::string& get_aimsid() const { return aimsid_; }

    private:
        std::string miniapp_id_;
        std::string aimsid_;
    };
} // namespace core::wim
