#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "core/connections/wim/wim_packet.h"

namespace core::wim
{
    // Opens a protocol session ("aim/startSession"): session id, event URL, service clock, own ids.
    class start_session : public wim_packet
    {
    public:
        // Blocks for at most the given time; returns early when the session is being stopped.
        using wait_function = std::function<bool(std::chrono::milliseconds)>;

        start_session(wim_packet_params _params, std::string _device_id, std::string _language, int64_t _delay_ms,
                      wait_function _wait_function);

        const std::string& get_fetch_url() const { return fetch_url_; }
        const std::string& get_aimsid() const { return aimsid_; }
        const std::string& get_aim_id() const { return aim_id_; }
        const std::string& get_tenant_id() const { return tenant_id_; }
        int64_t get_ts() const { return ts_; }
        // The account must sign in again.
        bool need_relogin() const { return need_relogin_; }
        // The local clock is off: recompute the offset from get_ts and start again.
        bool need_correct_ts() const { return need_correct_ts_; }

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t execute_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t read_response_data(const rapidjson::Value& _data) override;
        void read_error_data(const rapidjson::Value& _data) override;
        int32_t on_response_error_code() override;
        // Valid with a token to start from: there is no session id before the first start.
        bool is_valid() const override;
        bool aux_flag_b() const override;
        std::string_view get_method() const override;
        int32_t get_min_api_version() const override;
        int32_t get_priority() const override;
        bool is_post() const override;

        // The texts sent as "events", "includePresenceFields", "assertCaps" and "interestCaps".
        static std::string events_list();
        static std::string presence_fields_list();
        static std::string assert_caps_list();
        static std::string interest_caps_list();

    private:
        std::string device_id_;
        std::string language_;
        int64_t delay_ms_ = 0;
        wait_function wait_function_;
        bool need_relogin_ = false;
        bool need_correct_ts_ = false;
        std::string fetch_url_;
        std::string aimsid_;
        std::string aim_id_;
        std::string tenant_id_;
        int64_t ts_ = 0;
    };
} // namespace core::wim
