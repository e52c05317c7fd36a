#include "network_change_notifier_linux.h"

#include "network_interface.h"
#include "platform/network_interfaces.h"

namespace core
{
    std::shared_ptr<network_change_notifier_linux> network_change_notifier_linux::make(const change_delays& _delays, scheduler _scheduler,
                                                                                       std::unique_ptr<network_change_observer> _observer)
    {
        options opts;
        opts.delays = _delays;
        return make(opts, std::move(_scheduler), std::move(_observer), platform::make_netlink_route_source(),
                    [] { return compute_connection_type(); });
    }

    std::shared_ptr<network_change_notifier_linux>
    network_change_notifier_linux::make(const options& _options, scheduler _scheduler, std::unique_ptr<network_change_observer> _observer,
                                        std::unique_ptr<platform::route_event_source> _source, type_function _compute_type)
    {
        return std::shared_ptr<network_change_notifier_linux>(new network_change_notifier_linux(
            _options, std::move(_scheduler), std::move(_observer), std::move(_source), std::move(_compute_type)));
    }

    network_change_notifier_linux::network_change_notifier_linux(const options& _options, scheduler _scheduler,
                                                                 std::unique_ptr<network_change_observer> _observer,
                                                                 std::unique_ptr<platform::route_event_source> _source,
                                                                 type_function _compute_type)
        : network_change_notifier(_options.delays, std::move(_scheduler), std::move(_observer)), options_(_options),
          source_(std::move(_source)), compute_type_(std::move(_compute_type))
    {
        current_type_ = compute_type_();
        last_announced_offline_ = current_type_ == CONNECTION_NONE;
        calculator_->set_last_type(current_type_);
    }

    network_change_notifier_linux::~network_change_notifier_linux()
    {
        // The source's thread is joined here, so no callback runs into a half-destroyed notifier.
        if (source_)
            source_->stop();
        if (retry_timer_id_ != 0)
            scheduler_.stop_timer(retry_timer_id_);
        if (poll_timer_id_ != 0)
            scheduler_.stop_timer(poll_timer_id_);
    }

    void network_change_notifier_linux::start()
    {
        network_change_notifier::start();
        watch_address_changes();
    }

    void network_change_notifier_linux::watch_address_changes()
    {
        std::weak_ptr<network_change_notifier> weak = weak_from_this();
        const auto post = scheduler_.post;
        const bool started =
            source_ && source_->start(
                           [weak, post]
                           {
                               // On the source's thread: hand over to the core thread.
                               post(
                                   [weak]
                                   {
                                       if (const auto self = std::static_pointer_cast<network_change_notifier_linux>(weak.lock()))
                                           self->on_interface_changed();
                                   });
                           });

        if (started)
        {
            if (sequential_failures_ >= 1)
            {
                // Changes were not watched while starting failed.
                post(
                    [weak]
                    {
                        if (const auto self = std::static_pointer_cast<network_change_notifier_linux>(weak.lock()))
                        {
                            self->current_type_ = self->compute_type_();
                            self->calculator_->address_changed(self->current_type_);
                            self->schedule_poll();
                        }
                    });
            }
            sequential_failures_ = 0;
            return;
        }

        ++sequential_failures_;
        retry_timer_id_ = scheduler_.add_timer(
            [weak]
            {
                if (const auto self = std::static_pointer_cast<network_change_notifier_linux>(weak.lock()))
                {
                    self->scheduler_.stop_timer(self->retry_timer_id_);
                    self->retry_timer_id_ = 0;
                    self->watch_address_changes();
                }
            },
            options_.retry_delay);
    }

    void network_change_notifier_linux::on_interface_changed()
    {
        log_text("internal: interface changed");
        current_type_ = compute_type_();
        calculator_->address_changed(current_type_);
        schedule_poll();
    }

    void network_change_notifier_linux::schedule_poll()
    {
        if (poll_timer_id_ != 0)
            scheduler_.stop_timer(poll_timer_id_);
        std::weak_ptr<network_change_notifier> weak = weak_from_this();
        poll_timer_id_ = scheduler_.add_timer(
            [weak]
            {
                if (const auto self = std::static_pointer_cast<network_change_notifier_linux>(weak.lock()))
                {
                    self->scheduler_.stop_timer(self->poll_timer_id_);
                    self->poll_timer_id_ = 0;
                    self->poll_connection_type();
                }
            },
            options_.poll_delay);
    }

    void network_change_notifier_linux::poll_connection_type()
    {
        current_type_ = compute_type_();
        const bool offline = get_current_connection_type() == CONNECTION_NONE;
        ++offline_polls_;
        if (last_announced_offline_ && offline && offline_polls_ <= options_.max_offline_polls)
        {
            schedule_poll();
            return;
        }
        last_announced_offline_ = offline;
        calculator_->type_changed(current_type_);
    }
} // namespace core
