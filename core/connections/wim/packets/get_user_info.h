#pragma once

#include <string>

#include "core/connections/wim/kestrum_packet.h"
#include "core/connections/wim/persons_packet.h"
#include "user_info.h"

namespace core::wim
{
    // The profile of one contact ("getUserInfo").
    class get_user_info : public kestrum_packet, public persons_packet
    {
    public:
        get_user_info(wim_packet_params _params, std::string _aimid);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "getUserInfo"; }
        int32_t get_min_api_version() const override { return first_api_version(); }
        int32_t get_priority() const override { return 3; }

        // One entry, the contact itself.
        const archive::persons_map& get_persons() const override { return persons_; }
        user_info get_info() const { return info_; }

    private:
        std::string aimid_;
        user_info info_;
        archive::persons_map persons_;
    };
} // namespace core::wim
