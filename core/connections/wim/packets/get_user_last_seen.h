#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/connections/wim/kestrum_packet.h"
#include "lastseen.h"

namespace core::wim
{
    // The presence of several users in one call ("getUserLastseen").
    class get_user_last_seen : public kestrum_packet
    {
    public:
        get_user_last_seen(wim_packet_params _params, std::vector<std::string> _ids);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "getUserLastseen"; }
        int32_t get_min_api_version() const override { return first_api_version(); }

        // By user id; users missing from the answer have no entry, the first entry of an id stays.
        const std::map<std::string, lastseen>& get_result() const { return result_; }
        // The ids of get_result() in the order the answer listed them.
        const std::vector<std::string>& get_order() const { return order_; }

    private:
        std::vector<std::string> ids_;
        std::map<std::string, lastseen> result_;
        std::vector<std::string> order_;
    };
} // namespace core::wim
