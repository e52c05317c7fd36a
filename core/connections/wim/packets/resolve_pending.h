#pragma once

#include <string>
#include <vector>

#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // Approves or rejects people who asked to join a chat ("chatResolvePending").
    class resolve_pending : public kestrum_packet
    {
    public:
        resolve_pending(wim_packet_params _params, const std::string& _chat_id, const std::vector<std::string>& _persons, bool _approve);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        std::string_view get_method() const override { return "chatResolvePending"; }
        int32_t get_min_api_version() const override { return 71; }

    private:
        std::string chat_id_;
        std::vector<std::string> persons_;
        bool approve_;
    };
} // namespace core::wim
