#include "network_change_notifier.h"

#include <QtGlobal>

#include "../core.h"
#include "../curl_handler.h"
#include "network_change_notifier_linux.h"

namespace core
{
    std::string network_change_notifier::connection_type_to_string(int32_t _type)
    {
        switch (_type)
        {
        case CONNECTION_UNKNOWN:
            return "CONNECTION_UNKNOWN";
        case CONNECTION_ETHERNET:
            return "CONNECTION_ETHERNET";
        case CONNECTION_WIFI:
            return "CONNECTION_WIFI";
        case CONNECTION_NONE:
            return "CONNECTION_NONE";
        default:
            return "[Error when detect connection type]";
        }
    }

    network_change_notifier::scheduler network_change_notifier::scheduler::core()
    {
        scheduler result;
        result.add_timer = [](std::function<void()> _function, int64_t _delay) -> int32_t
        { return g_core ? g_core->add_timer(std::move(_function), _delay) : 0; };
        result.stop_timer = [](int32_t _id)
        {
            if (g_core)
                g_core->stop_timer(_id);
        };
        result.post = [](std::function<void()> _function)
        {
            if (g_core)
                g_core->run_in_core_thread(std::move(_function));
        };
        return result;
    }

    std::shared_ptr<network_change_notifier> network_change_notifier::create(std::unique_ptr<network_change_observer> _observer)
    {
        auto notifier = network_change_notifier_linux::make(change_delays{}, scheduler::core(), std::move(_observer));
        log_text("Startup service");
        notifier->start();
        return notifier;
    }

    network_change_notifier::network_change_notifier(const change_delays& _delays, scheduler _scheduler,
                                                     std::unique_ptr<network_change_observer> _observer)
        : scheduler_(std::move(_scheduler)), calculator_(std::make_shared<network_change_calculator>(_delays, scheduler_)),
          observer_(std::move(_observer))
    {
    }

    network_change_notifier::~network_change_notifier()
    {
        log_text("Stop service");
        observer_.reset();
        calculator_.reset();
    }

    void network_change_notifier::start()
    {
        calculator_->set_notifier(weak_from_this());
    }

    void network_change_notifier::log_text(std::string_view _text)
    {
        qInfo("[network_change_notifier]: %s", std::string(_text).c_str());
    }

    network_change_notifier::network_change_calculator::network_change_calculator(const change_delays& _delays, scheduler _scheduler)
        : delays_(_delays), scheduler_(std::move(_scheduler))
    {
    }

    network_change_notifier::network_change_calculator::~network_change_calculator()
    {
        if (timer_id_ != -1)
            scheduler_.stop_timer(timer_id_);
    }

    void network_change_notifier::network_change_calculator::address_changed(int32_t _type)
    {
        pending_type_ = _type;
        restart_timer(last_type_ == CONNECTION_NONE ? delays_.address_delay_offline : delays_.address_delay_online);
    }

    void network_change_notifier::network_change_calculator::type_changed(int32_t _type)
    {
        pending_type_ = _type;
        restart_timer(last_type_ == CONNECTION_NONE ? delays_.type_delay_offline : delays_.type_delay_online);
    }

    void network_change_notifier::network_change_calculator::restart_timer(int64_t _delay)
    {
        if (timer_id_ != -1)
            scheduler_.stop_timer(timer_id_);
        std::weak_ptr<network_change_calculator> weak = weak_from_this();
        timer_id_ = scheduler_.add_timer(
            [weak]()
            {
                const auto self = weak.lock();
                if (!self)
                    return;
                self->scheduler_.stop_timer(self->timer_id_);
                self->timer_id_ = -1;
                self->announce();
            },
            _delay);
    }

    void network_change_notifier::network_change_calculator::announce()
    {
        if (have_announced_ && last_type_ == CONNECTION_NONE && pending_type_ == CONNECTION_NONE)
            return;

        if (const auto notifier = notifier_.lock())
        {
            const std::string text = connection_type_to_string(last_type_) + " -> " + connection_type_to_string(pending_type_);
            auto observer = notifier->observer();
            if (pending_type_ == CONNECTION_NONE && last_type_ != CONNECTION_NONE)
            {
                if (observer)
                    observer->on_network_down();
                log_text("Notify about network down: " + text);
            }
            else if (pending_type_ != CONNECTION_NONE && last_type_ == CONNECTION_NONE)
            {
                if (observer)
                    observer->on_network_up();
                log_text("Notify about network up: " + text);
            }
            else
            {
                if (observer)
                    observer->on_connection_type_changed();
                log_text("Notify about change network connection type: " + text);
            }
        }
        have_announced_ = true;
        last_type_ = pending_type_;
    }

    network_change_observer::network_change_observer()
        : close_([](bool _as_failure) { curl_handler::instance().close_connections(_as_failure); })
    {
    }

    network_change_observer::network_change_observer(close_function _close) : close_(std::move(_close)) {}

    void network_change_observer::on_network_down()
    {
        if (close_)
            close_(true);
    }

    void network_change_observer::on_network_up()
    {
        if (close_)
            close_(false);
    }

    void network_change_observer::on_connection_type_changed()
    {
        if (close_)
            close_(false);
    }
} // namespace core
