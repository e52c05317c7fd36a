#pragma once

#include <string>

#include "core/connections/wim/wim_packet.h"

namespace core::wim
{
    // Sets or clears the attention mark of a chat ("recently/setAttentionAttribute", a GET).
    class set_attention_attribute : public wim_packet
    {
    public:
        set_attention_attribute(wim_packet_params _params, std::string _aimid, bool _value);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        // HTTP 200 is success whatever the body holds.
        int32_t parse_response(const std::shared_ptr<tools::binary_stream>& _response) override;
        std::string_view get_method() const override { return "setAttentionAttribute"; }
        int32_t get_min_api_version() const override;

        const std::string& get_aimid() const { return aimid_; }
        bool get_value() const { return value_; }

    private:
        std::string aimid_;
        bool value_;
    };
} // namespace core::wim
