#pragma once

#include <cstdint>
#include <string>

#include "core/connections/wim/wim_packet.h"

namespace core::wim
{
    // The typing indicator of one chat ("im/setTyping"): 2 typing, 3 typed, 4 looking, else none.
    class send_message_typing : public wim_packet
    {
    public:
        send_message_typing(wim_packet_params _params, const std::string& _contact, int32_t _status, const std::string& _id);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        // Any "data", or none, is success with status code 200.
        int32_t read_response_data(const rapidjson::Value& _data) override;
        int32_t on_missing_data() override;
        std::string_view get_method() const override { return "setTyping"; }
        int32_t get_min_api_version() const override { return 71; }

        // The wire name of a status.
        static std::string_view status_name(int32_t _status);

    private:
        std::string contact_;
        int32_t status_;
        std::string id_;
    };
} // namespace core::wim
