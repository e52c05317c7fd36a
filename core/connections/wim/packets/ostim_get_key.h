#pragma once

#include <string>

#include "core/connections/wim/wim_packet.h"

namespace core::wim
{
    // Asks for the one-time key of the legacy "ostim" protocol for one of the user's e-mail
    // addresses ("ostimGetKey"). Its answer reports success with the status code 20000.
    class ostim_get_key : public wim_packet
    {
    public:
        ostim_get_key(wim_packet_params _params, const std::string& _email);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        // A status code other than 20000 is no failure: the result is 0 and the key stays empty.
        bool is_status_ok() const override;
        int32_t on_response_error_code() override;
        int32_t read_response_data(const rapidjson::Value& _data) override;
        std::string_view get_method() const override { return "ostimGetKey"; }
        int32_t get_min_api_version() const override { return 71; }
        int32_t get_priority() const override { return 45; }

        const std::string& get_key() const { return key_; }

    private:
        std::string email_;
        std::string key_;
    };
} // namespace core::wim
