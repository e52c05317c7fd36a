#pragma once

#include <cstdint>
#include <string>

#include "core/connections/wim/wim_packet.h"

namespace core::wim
{
    enum class client_login_type : int32_t
    {
        longterm = 0,
        // a one-time password goes out by e-mail: no password is sent and no token comes back
        otp_via_email = 1,
    };

    // Signs in with login and password ("auth/clientLogin"), or asks for a one-time code by e-mail.
    class client_login : public wim_packet
    {
    public:
        client_login(wim_packet_params _params, std::string _login, std::string _password, client_login_type _login_type);

        void set_installation_token(std::string _token) { installation_token_ = std::move(_token); }

        const std::string& get_a_token() const { return a_token_; }
        uint32_t get_expired_in() const { return expired_in_; }
        int64_t get_time_offset() const { return time_offset_; }
        bool get_need_fill_profile() const { return need_fill_profile_; }

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t execute_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t read_response_data(const rapidjson::Value& _data) override;
        int32_t on_missing_data() override;
        int32_t on_response_error_code() override;
        bool is_valid() const override;
        std::string_view get_method() const override;
        int32_t get_min_api_version() const override;
        int32_t get_priority() const override;
        bool is_post() const override;

    private:
        std::string login_;
        std::string password_;
        client_login_type login_type_;
        std::string installation_token_;
        std::string a_token_;
        uint32_t expired_in_ = 0;
        uint32_t host_time_ = 0;
        int64_t time_offset_ = 0;
        bool need_fill_profile_ = false;
    };
} // namespace core::wim
