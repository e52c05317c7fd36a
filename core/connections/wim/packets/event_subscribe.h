#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "core/connections/wim/kestrum_packet.h"
#include "core/connections/wim/subscriptions/subscription.h"

namespace core::wim
{
    // Sends the subscriptions that are due, one item per kind with the payloads of that kind merged
    // ("eventSubscribe").
    class event_subscribe : public kestrum_packet
    {
    public:
        using subscription_list = std::vector<std::shared_ptr<subscriptions::subscription_base>>;

        event_subscribe(wim_packet_params _params, subscription_list _subscriptions);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        std::string_view get_method() const override { return "eventSubscribe"; }
        int32_t get_min_api_version() const override { return first_api_version(); }

        // The subscriptions by kind, kinds in the order they first appear; equal requests build
        // equal bodies, which the dictionary compression relies on.
        const std::vector<std::pair<subscriptions::subscription_type, subscription_list>>& get_groups() const { return groups_; }

    private:
        std::vector<std::pair<subscriptions::subscription_type, subscription_list>> groups_;
    };
} // namespace core::wim
