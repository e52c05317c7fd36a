#pragma once

#include "network_change_notifier.h"

namespace platform
{
    class route_event_source;
}

namespace core
{
    // Linux notifier: link and address changes from a route netlink socket; the connection type from the
    // interface list.
    class network_change_notifier_linux : public network_change_notifier
    {
    public:
        using type_function = std::function<int32_t()>;

        struct options
        {
            change_delays delays;
            int64_t poll_delay = 1000;
            int64_t retry_delay = 500;
            // A machine that stays offline is announced only after this many further polls.
            int32_t max_offline_polls = 20;
        };

        // The real event source and interface list.
        static std::shared_ptr<network_change_notifier_linux> make(const change_delays& _delays, scheduler _scheduler,
                                                                   std::unique_ptr<network_change_observer> _observer);
        // Everything injected (tests).
        static std::shared_ptr<network_change_notifier_linux> make(const options& _options, scheduler _scheduler,
                                                                   std::unique_ptr<network_change_observer> _observer,
                                                                   std::unique_ptr<platform::route_event_source> _source,
                                                                   type_function _compute_type);

        ~network_change_notifier_linux() override;

        int32_t get_current_connection_type() const override { return current_type_; }
        void start() override;

    private:
        network_change_notifier_linux(const options& _options, scheduler _scheduler, std::unique_ptr<network_change_observer> _observer,
                                      std::unique_ptr<platform::route_event_source> _source, type_function _compute_type);

        void watch_address_changes();
        void on_interface_changed();
        void schedule_poll();
        void poll_connection_type();

        options options_;
        std::unique_ptr<platform::route_event_source> source_;
        type_function compute_type_;
        int32_t retry_timer_id_ = 0;
        int32_t sequential_failures_ = 0;
        int32_t current_type_ = CONNECTION_NONE;
        int32_t offline_polls_ = 0;
        int32_t poll_timer_id_ = 0;
        bool last_announced_offline_ = false;
    };
} // namespace core
