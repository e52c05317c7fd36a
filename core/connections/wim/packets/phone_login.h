#pragma once

#include <memory>
#include <string>

#include "core/connections/login_info.h"
#include "core/connections/wim/wim_packet.h"

namespace core::wim
{
    // Signs in with the number, the transaction id and the SMS code ("loginWithPhoneNumber").
    class phone_login : public wim_packet
    {
    public:
        phone_login(wim_packet_params _params, phone_info _info);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t read_response_data(const rapidjson::Value& _data) override;
        int32_t on_response_error_code() override;
        int32_t on_http_client_error() override;
        bool is_valid() const override { return true; }
        std::string_view get_method() const override { return "loginWithPhoneNumber"; }
        int32_t get_min_api_version() const override { return 71; }
        int32_t get_priority() const override { return 45; }

        const std::string& get_token() const { return token_; }
        uint32_t get_expires_in() const { return expires_in_; }
        uint32_t get_host_time() const { return host_time_; }
        int64_t get_time_offset() const { return time_offset_; }
        bool get_need_fill_profile() const { return need_fill_profile_; }

    private:
        std::shared_ptr<phone_info> info_;
        std::string token_;
        uint32_t expires_in_ = 0;
        uint32_t host_time_ = 0;
        int64_t time_offset_ = 0;
        bool need_fill_profile_ = false;
    };
} // namespace core::wim
