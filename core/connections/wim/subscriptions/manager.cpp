#include "manager.h"

#include <algorithm>

namespace core::wim::subscriptions
{
    namespace
    {
        auto find_equal(std::vector<subscription_ptr>& _list, const subscription_base& _subscription)
        {
            return std::find_if(_list.begin(), _list.end(), [&_subscription](const subscription_ptr& _held)
                                { return _held->equal(_subscription); });
        }
    } // namespace

    void manager::add(const subscription_ptr& _subscription)
    {
        if (!_subscription)
            return;
        if (const auto it = find_equal(subscriptions_, *_subscription); it != subscriptions_.end())
            (*it)->reset_renewal();
        else
            subscriptions_.push_back(_subscription);
    }

    void manager::remove(const subscription_ptr& _subscription)
    {
        if (!_subscription)
            return;
        if (const auto it = find_equal(subscriptions_, *_subscription); it != subscriptions_.end())
            subscriptions_.erase(it);
    }

    std::vector<subscription_ptr> manager::get_due()
    {
        if (subscriptions_.empty())
            return {};
        return get_due(subscription_base::steady_now());
    }

    std::vector<subscription_ptr> manager::get_due(int64_t _now)
    {
        std::vector<subscription_ptr> due;
        for (const auto& subscription : subscriptions_)
        {
            if (subscription->has_renewal_time())
            {
                const auto elapsed = std::chrono::nanoseconds(_now - subscription->renewal_time());
                if (elapsed < subscription->renew_interval())
                    continue;
            }
            subscription->mark_renewed(_now);
            due.push_back(subscription);
        }
        return due;
    }
} // namespace core::wim::subscriptions
