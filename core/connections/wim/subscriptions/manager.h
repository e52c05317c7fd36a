#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "subscription.h"

namespace core::wim::subscriptions
{
    using subscription_ptr = std::shared_ptr<subscription_base>;

    // The session's wanted subscriptions in the order they were added, without duplicates; tells
    // which of them are due to be sent again. Core thread only.
    class manager
    {
    public:
        // A subscription equal to a held one is not added; the held one is sent again at the next check.
        void add(const subscription_ptr& _subscription);
        // Removes the first held subscription equal to the given one.
        void remove(const subscription_ptr& _subscription);

        bool has_subscriptions() const { return !subscriptions_.empty(); }

        // The subscriptions never sent, or sent at least their interval ago, in list order; each is
        // marked sent now. The list keeps them all.
        std::vector<subscription_ptr> get_due();
        // The same at a given steady-clock time in nanoseconds.
        std::vector<subscription_ptr> get_due(int64_t _now);

    private:
        std::vector<subscription_ptr> subscriptions_;
    };
} // namespace core::wim::subscriptions
