// The fetch loop: one long poll outstanding while the session is started, and what its answers do.

#include <algorithm>
#include <cstdlib>
#include <limits>

#include <QUrl>
#include <QUrlQuery>
#include <QtGlobal>

#include "auth_parameters.h"
#include "common.shared/config/config.h"
#include "core/async_task.h"
#include "core/configuration/app_config.h"
#include "core/configuration/host_config.h"
#include "core/core.h"
#include "core/features.h"
#include "events/fetch_event_dispatch.h"
#include "fetch_parameters.h"
#include "im.h"
#include "log_helpers.h"
#include "packets/fetch.h"
#include "session_scheduler.h"

namespace core::wim
{
    namespace
    {
        // The fetch was stopped before or while it ran.
        constexpr int32_t request_stopped = 16;
        constexpr auto network_retry_delay = std::chrono::seconds(5);
        constexpr auto cache_save_period = std::chrono::seconds(10);
        constexpr auto activity_period = std::chrono::seconds(5);
        constexpr int64_t default_config_period_s = 3600;
        constexpr int64_t day_s = 86400;
        // A fetch whose offset moved further than this also reports the time zone again.
        constexpr int64_t offset_jump_s = 300;
        // Without a hot-start mark the service sends this many events or more while it catches up.
        constexpr int32_t hotstart_events_threshold = 20;

        int64_t to_seconds(tools::ticks _t)
        {
            return std::chrono::duration_cast<std::chrono::seconds>(_t).count();
        }

        int64_t to_milliseconds(tools::ticks _t)
        {
            return std::chrono::duration_cast<std::chrono::milliseconds>(_t).count();
        }

        std::string aimsid_of(const std::string& _url)
        {
            const QUrlQuery query(QUrl(QString::fromStdString(_url)));
            return query.queryItemValue(QStringLiteral("aimsid"), QUrl::FullyDecoded).toStdString();
        }
    } // namespace

    void im::set_scheduler(std::shared_ptr<session_scheduler> _scheduler)
    {
        scheduler_ = _scheduler ? std::move(_scheduler) : std::make_shared<session_scheduler>();
    }

    tools::ticks im::now() const
    {
        return scheduler_->now();
    }

    std::vector<int32_t> im::supported_suggest_types() const
    {
        std::vector<int32_t> types;
        const auto& product = config::get();
        if (!product.is_on(config::features::smartreplies) || !product.is_on(config::features::smartreply_suggests_feature_enabled))
            return types;
        if (features::smartreply_suggests_text())
            types.push_back(3);
        if (features::smartreply_suggests_stickers())
            types.push_back(1);
        return types;
    }

    void im::after_session_started()
    {
        load_favorites()->on_result = [weak = weak_self()](int32_t)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            self->load_smartreply_suggests_from_file()->on_result = [weak](int32_t)
            {
                if (const auto self = weak.lock())
                    self->poll(true, 0, 0);
            };
        };
    }

    void im::poll(bool _first, int32_t _mode, int32_t _failures)
    {
        if (!im_created_)
            on_im_created();

        if (fetch_params_->fetch_url.empty())
        {
            restart_session(false);
            return;
        }

        const auto generation = current_generation();

        fetch_params_->supported_suggest_types = supported_suggest_types();
        fetch_params_->hotstart = features::fetch_hotstart_enabled() && _mode == 2;

        // the service answers at once when asked with one millisecond
        const int64_t timeout_ms = (_first || _mode == 1 || _mode == 2) ? 1 : fetch_params_->fetch_timeout * 1000;
        // a request built now cannot start before now, whatever the stored time says
        const auto scheduled_start = std::max(fetch_params_->next_fetch_time, now());

        auto wait = make_request_wait(&stop_objects::fetch_wait_event);
        auto clock = [scheduler = scheduler_]() { return scheduler->now(); };
        auto packet =
            std::make_shared<fetch>(build_packet_params(), *fetch_params_, timeout_ms, !active_, std::move(wait), std::move(clock));
        fetch_executer_->run_async_task(packet, "fetch")->on_result =
            [weak = weak_self(), packet, _first, _mode, _failures, generation, scheduled_start](int32_t _result)
        {
            if (const auto self = weak.lock())
                self->on_fetch_completed(packet, _result, _first, _mode, _failures, generation, scheduled_start);
        };
    }

    void im::on_fetch_completed(const std::shared_ptr<fetch>& _packet, int32_t _result, bool _first, int32_t _mode, int32_t _failures,
                                int64_t _generation, tools::ticks _scheduled_start)
    {
        // what the offset check allows, with the time-out this fetch was made with
        const int64_t plausible_ms = fetch_params_->fetch_timeout * 1000 + _packet->get_timeout();

        fetch_params_->next_fetch_time = _packet->get_next_fetch_time();
        const auto configured_timeout = features::remote_int_value("fetch_timeout").value_or(-1);
        fetch_params_->fetch_timeout = configured_timeout >= 0 ? configured_timeout : _packet->get_fetch_timeout();

        if (_result == request_stopped)
            return;

        // a newer loop, or none, has taken over: the answer belongs to a session state that is gone
        if (!is_current_generation(_generation))
            return;

        if (_result == wpie_success)
        {
            update_activity_presence();
            dispatch_fetch_events(_packet, weak_self(),
                                  [weak = weak_self(), _packet, _first, _mode, _generation, _scheduled_start, plausible_ms](int32_t)
                                  {
                                      auto apply = [weak, _packet, _first, _mode, _generation, _scheduled_start, plausible_ms]()
                                      {
                                          if (const auto self = weak.lock())
                                              self->on_fetch_events_applied(_packet, _first, _mode, _generation, _scheduled_start,
                                                                            plausible_ms);
                                      };
                                      if (!g_core || g_core->is_core_thread())
                                          apply();
                                      else
                                          g_core->run_in_core_thread(std::move(apply));
                                  });
            return;
        }

        switch (_result)
        {
        case wpie_network_error:
        case wpie_resolve_error:
        {
            if (_result == wpie_network_error)
                config::hosts::switch_to_dns_mode(_packet->get_url(), _result);
            else
                config::hosts::switch_to_ip_mode(_packet->get_url(), _result);
            set_connection_state(0);
            fetch_params_->next_fetch_time = now() + network_retry_delay;
            if (_failures > 2 && _first && g_core && g_core->try_to_apply_alternative_settings())
            {
                poll(_first, 1, 0);
                return;
            }
            const int32_t limit = std::numeric_limits<int32_t>::max() - 1;
            poll(_first, 1, _failures < limit ? _failures + 1 : limit);
            return;
        }
        case wpie_server_error:
            fetch_params_->next_fetch_time = now() + network_retry_delay;
            poll(_first, 3, _failures);
            return;
        case wpie_invalid_access_token:
            qWarning("poll: wpie_invalid_access_token need refresh token");
            fetch_params_->next_fetch_time = now() + network_retry_delay;
            // the refresh stops this loop and starts the next one when it ends: never two loops
            refresh_access_token(false);
            return;
        default:
            restart_session(false);
            return;
        }
    }

    void im::on_fetch_events_applied(const std::shared_ptr<fetch>& _packet, bool _first, int32_t _mode, int64_t _generation,
                                     tools::ticks _scheduled_start, int64_t _plausible_ms)
    {
        // the loop was restarted while the events were applied
        if (!is_current_generation(_generation))
            return;

        const auto ended = _packet->get_session_ended();
        if (!ending_session_ && ended != fetch::session_running)
        {
            if (g_core)
                g_core->forceLogout(ended == fetch::session_ended, ended == fetch::session_ended_143, "dispatch_events");
            return;
        }

        fetch_params_->fetch_url = _packet->get_next_fetch_url();
        if (aimsid_of(fetch_params_->fetch_url) != auth_params_->aimsid)
        {
            qCritical("aimsid unexpectedly changed");
            force_logout(false, "aimsid unexpectedly changed");
            return;
        }

        const auto current = now();
        fetch_params_->last_fetch_mark = to_seconds(current) + _packet->get_time_offset();
        check_long_fetch_gap();
        last_fetch_time_ = current;
        store_fetch_parameters();

        correct_time_offset(*_packet, _scheduled_start, _plausible_ms);

        if (!is_current_generation(_generation))
            return;

        const bool more_hotstart_data = features::fetch_hotstart_enabled() ? !_packet->is_hotstart_data_complete()
                                                                           : _packet->get_events_count() >= hotstart_events_threshold;
        if (_mode == 2 && more_hotstart_data)
        {
            set_connection_state(1);
            poll(false, 2, 0);
        }
        else
        {
            set_connection_state(3);
            poll(false, 0, 0);
        }

        // queues itself behind the file and cache work already waiting
        run_follow_up_sequence();

        if (_first)
            on_login_completed();
    }

    void im::correct_time_offset(const fetch& _packet, tools::ticks _scheduled_start, int64_t _plausible_ms)
    {
        // a fetch that ran longer than it asked the service to wait says nothing reliable about the clock
        if ((_packet.get_now() - _packet.get_start_execute()) * 1000 > _packet.get_timeout())
            return;

        const auto difference = now() - _scheduled_start;
        if (to_milliseconds(difference) > _plausible_ms)
        {
            write_fetch_time_warning_in_log(difference.count());
            return;
        }

        auto& auth = *auth_params_;
        const auto old_offset = auth.timeoffset;
        const auto old_local = auth.timeoffset_local;
        auth.timeoffset = _packet.get_time_offset();
        auth.timeoffset_local = _packet.get_time_offset_local();
        write_offset_in_log(auth.timeoffset);

        if (std::llabs(auth.timeoffset - old_offset) > offset_jump_s || std::llabs(auth.timeoffset_local - old_local) > offset_jump_s)
        {
            write_time_offests_in_log(_packet);
            store_auth_parameters();
            send_timezone();
        }
    }

    void im::on_login_completed()
    {
        if (g_core)
            g_core->loginCompleted();

        if (config::get().is_on(config::features::group_policy_enabled))
        {
            qInfo("[GROUP POLICY]: Login complete - try load mini apps settings");
            read_mini_apps_settings();
        }

        start_daily_statistics();
    }

    void im::start_daily_statistics()
    {
        stop_timer(send_stat_timer_);

        const int64_t last_sent = g_core ? g_core->get_last_stat_send_time() : 0;
        const int64_t elapsed = to_seconds(now()) - last_sent;
        auto daily = [weak = weak_self()]()
        {
            if (const auto self = weak.lock())
                self->send_dau_statistics();
        };

        if (elapsed > day_s)
        {
            send_dau_statistics();
            send_stat_timer_ = scheduler_->add_timer(std::move(daily), std::chrono::seconds(day_s));
            return;
        }

        // the first tick completes the day since the last ping, then the rhythm is daily
        send_stat_timer_ = scheduler_->add_timer(
            [weak = weak_self(), daily]()
            {
                const auto self = weak.lock();
                if (!self)
                    return;
                self->send_dau_statistics();
                self->stop_timer(self->send_stat_timer_);
                self->send_stat_timer_ = self->scheduler_->add_timer(daily, std::chrono::seconds(day_s));
            },
            std::chrono::seconds(day_s - std::max<int64_t>(elapsed, 0)));
    }

    void im::on_im_created()
    {
        im_created_ = true;
        post_to_gui("im/created", 0);

        stop_timer(save_cached_objects_timer_);
        save_cached_objects_timer_ = scheduler_->add_timer(
            [weak = weak_self()]()
            {
                if (const auto self = weak.lock())
                    self->save_cached_objects(force_save::no);
            },
            cache_save_period);

        stop_timer(ui_activity_timer_);
        ui_activity_timer_ = scheduler_->add_timer(
            [weak = weak_self()]()
            {
                if (const auto self = weak.lock())
                    self->update_activity_presence();
            },
            activity_period);

        const auto options = configuration::get_app_config();
        const int64_t interval = options && options->update_interval() != 0 ? int64_t(options->update_interval()) : default_config_period_s;
        stop_timer(external_config_timer_);
        external_config_timer_ = scheduler_->add_timer(
            [weak = weak_self()]()
            {
                if (const auto self = weak.lock())
                    self->load_external_config();
            },
            std::chrono::seconds(interval));
    }
} // namespace core::wim
