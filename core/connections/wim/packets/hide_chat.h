#pragma once

#include <cstdint>
#include <string>

#include "core/connections/wim/wim_packet.h"

namespace core::wim
{
    // Removes a chat from the recent chats up to a message ("hideChat").
    class hide_chat : public wim_packet
    {
    public:
        hide_chat(wim_packet_params _params, const std::string& _aimid, int64_t _last_msg_id);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        // Any "data", or none, is success with status code 200.
        int32_t read_response_data(const rapidjson::Value& _data) override;
        int32_t on_missing_data() override;
        std::string_view get_method() const override { return "hideChat"; }
        int32_t get_min_api_version() const override { return 71; }

        const std::string& get_aimid() const { return aimid_; }
        int64_t get_last_msg_id() const { return last_msg_id_; }

    private:
        std::string aimid_;
        int64_t last_msg_id_;
    };
} // namespace core::wim
