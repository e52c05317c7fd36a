#pragma once

#include <cstdint>
#include <string>

#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // Pins a message of a chat, or unpins it ("pinMessage").
    class pin_message : public kestrum_packet
    {
    public:
        pin_message(wim_packet_params _params, std::string _aimid, int64_t _msg_id, bool _unpin);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        std::string_view get_method() const override { return "pinMessage"; }
        int32_t get_min_api_version() const override { return first_api_version(); }

        const std::string& get_aimid() const { return aimid_; }
        int64_t get_msg_id() const { return msg_id_; }
        bool is_unpin() const { return unpin_; }

    private:
        std::string aimid_;
        int64_t msg_id_;
        bool unpin_;
    };
} // namespace core::wim
