// The session object: its life, the request frame, the connection state and the token refresh.

#include "im.h"

#include <cstdio>

#include <QtGlobal>

#include "auth_parameters.h"
#include "core/async_task.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/configuration/app_config.h"
#include "core/configuration/host_config.h"
#include "core/core.h"
#include "core/curl_handler.h"
#include "core/features.h"
#include "common.shared/config/config.h"
#include "fetch_parameters.h"
#include "glenta/openid_refresh_token_packet.h"
#include "log_markers.h"
#include "packets/oauth2_login.h"
#include "session_scheduler.h"
#include "wim_packet.h"
#include "wim_send_thread.h"

namespace core::wim
{
    namespace
    {
        // The event stream counts as stale until a fetch completes within this span.
        constexpr tools::ticks stale_span{1'800'000'000};

        bool is_repeatable_result(int32_t _code)
        {
            return is_temporary_error(_code);
        }
    } // namespace

    void im::wake_event::notify()
    {
        {
            std::lock_guard lock(mutex_);
            set_ = true;
        }
        condition_.notify_one();
    }

    bool im::wake_event::wait_for(std::chrono::milliseconds _timeout)
    {
        std::unique_lock lock(mutex_);
        if (!condition_.wait_for(lock, _timeout, [this] { return set_; }))
            return false;
        set_ = false;
        return true;
    }

    void im::wake_event::wait()
    {
        std::unique_lock lock(mutex_);
        condition_.wait(lock, [this] { return set_; });
        set_ = false;
    }

    im::im(const im_login_id& _login, std::shared_ptr<voip_manager::VoipManager> _voip_manager,
           std::shared_ptr<memory_stats::memory_stats_collector> _memory_stats)
        : null_im(_login, std::move(_voip_manager), std::move(_memory_stats)), stop_objects_(std::make_shared<stop_objects>()),
          auth_params_(std::make_shared<auth_parameters>()), pending_auth_params_(std::make_shared<auth_parameters>()),
          fetch_params_(std::make_shared<fetch_parameters>()), send_thread_(std::make_shared<wim_send_thread>()),
          fetch_executer_(std::make_shared<async_executer>("fetch", 1, false)),
          async_tasks_(std::make_shared<async_executer>("im async tasks", 1, false)),
          last_fetch_time_(tools::ticks_since_epoch() - stale_span)
    {
        scheduler_ = std::make_shared<session_scheduler>();
        create_session_caches();
        init_gdpr_state();
    }

    im::~im()
    {
        qDebug("im %d start dtor", get_id());

        // a passcode must not guard an account whose sign-in was never kept
        if (auth_params_ && auth_params_->is_valid() && !auth_params_->serializable && g_core)
            g_core->set_locked(false);

        stop_timer(subscriptions_timer_);
        stop_timer(save_cached_objects_timer_);
        stop_timer(held_notifications_timer_);

        cancel_requests();

        // a fetch or a delayed session start waiting now returns at once and sees itself stopped
        stop_objects_->fetch_wait_event.notify();
        stop_objects_->start_session_wait_event.notify();

        stop_timer(send_stat_timer_);
        stop_timer(ui_activity_timer_);
        stop_timer(external_config_timer_);
        stop_timer(dns_refresh_timer_);
        stop_timer(oauth_refresh_timer_);

        save_cached_objects(force_save::yes);

        qDebug("im %d end dtor", get_id());
    }

    void im::stop_timer(int32_t& _timer_id)
    {
        if (_timer_id == -1 || !scheduler_)
            return;
        const auto id = _timer_id;
        _timer_id = -1;
        scheduler_->stop_timer(id);
    }

    void im::run_later(std::chrono::milliseconds _delay, std::function<void()> _function)
    {
        if (delayed_runner_)
        {
            delayed_runner_(_delay, std::move(_function));
            return;
        }
        scheduler_->add_single_shot_timer(std::move(_function), _delay);
    }

    void im::post_to_gui(std::string_view _name, int64_t _seq, coll_helper& _params) const
    {
        if (g_core)
            g_core->post_message_to_gui(_name, _seq, _params.get());
    }

    void im::post_to_gui(std::string_view _name, int64_t _seq) const
    {
        if (g_core)
            g_core->post_message_to_gui(_name, _seq, nullptr);
    }

    void im::force_logout(bool _is_auth_error, std::string_view _reason) const
    {
        if (g_core)
            g_core->forceLogout(_is_auth_error, false, _reason);
        else
            qInfo("force logout: %s", std::string(_reason).c_str());
    }

    std::string im::get_uid()
    {
        return auth_params_->aimid;
    }

    std::string im::get_login() const
    {
        return auth_params_->aimid;
    }

    std::string im::get_aimsid() const
    {
        return auth_params_->aimsid;
    }

    std::string im::get_im_folder_name() const
    {
        char name[16];
        std::snprintf(name, sizeof(name), "%04d", get_id() > 0 ? int(get_id()) : 1);
        return name;
    }

    std::filesystem::path im::get_im_path() const
    {
        return std::filesystem::u8path(get_im_folder_name());
    }

    bool im::has_valid_login() const
    {
        return auth_params_->is_valid();
    }

    wim_packet_params im::build_packet_params() const
    {
        return build_packet_params_for(true);
    }

    wim_packet_params im::build_packet_params_for(bool _current) const
    {
        const auto& auth = _current ? *auth_params_ : *pending_auth_params_;

        int64_t generation = 0;
        {
            std::lock_guard lock(stop_objects_->mutex);
            generation = stop_objects_->generation;
        }

        wim_packet_params params;
        params.stop_handler = [weak_stop = std::weak_ptr<stop_objects>(stop_objects_), generation]()
        {
            const auto stop = weak_stop.lock();
            if (!stop)
                return true;
            std::lock_guard lock(stop->mutex);
            return stop->generation != generation;
        };
        params.o2token = auth.o2token;
        params.o2refresh_token = auth.o2refresh_token;
        params.atoken = auth.atoken;
        params.devid = auth.devid;
        params.aimsid = auth.aimsid;
        params.device_id = g_core ? g_core->get_device_id() : std::string();
        params.aimid = auth.aimid;
        params.timeoffset = auth.timeoffset;
        params.timeoffset_local = auth.timeoffset_local;
        const auto options = configuration::get_app_config();
        params.full_log = options && options->is_full_log_enabled();
        params.locale = g_core ? g_core->get_locale() : std::string();
        params.access_token = auth.access_token;
        params.refresh_token = auth.refresh_token;
        params.id_token = auth.id_token;
        params.token_type = auth.token_type;
        params.serial = wim_packet_params::next_serial();
        return params;
    }

    wim_packet_params im::make_wim_params() const
    {
        return build_packet_params();
    }

    wim_packet_params im::make_wim_params_general(bool _is_current_auth_params) const
    {
        return build_packet_params_for(_is_current_auth_params);
    }

    std::shared_ptr<async_task_handlers> im::post_packet(std::shared_ptr<wim_packet> _packet)
    {
        auto handlers = std::make_shared<async_task_handlers>();
        send_thread_->post_packet(_packet,
                                  [weak = weak_self(), packet = _packet, handlers](int32_t _result)
                                  {
                                      const auto self = weak.lock();
                                      if (!self)
                                          return;

                                      self->report_request_statistics(*packet, _result);
                                      self->handle_net_error(packet->get_url(), _result);

                                      if (packet->resend_after_temporary_error() && is_repeatable_result(_result))
                                      {
                                          self->network_retry_queue_.push_back({packet, handlers});
                                          return;
                                      }
                                      if (_result == wpie_invalid_access_token)
                                      {
                                          self->token_retry_queue_.push_back({packet, handlers});
                                          return;
                                      }
                                      if (handlers->on_result)
                                          handlers->on_result(_result);
                                  });
        return handlers;
    }

    void im::cancel_requests()
    {
        {
            std::lock_guard lock(stop_objects_->mutex);
            ++stop_objects_->generation;
        }
        network_retry_queue_.clear();
        // a start or a fetch waiting for its time ends now
        stop_objects_->fetch_wait_event.notify();
        stop_objects_->start_session_wait_event.notify();
        if (g_core)
            g_core->run_in_core_thread([] { curl_handler::instance().process_stopped_tasks(); });
    }

    std::function<bool(std::chrono::milliseconds)> im::make_request_wait(wake_event stop_objects::*_event) const
    {
        const auto generation = current_generation();
        return [weak_stop = std::weak_ptr<stop_objects>(stop_objects_), scheduler = scheduler_, generation,
                _event](std::chrono::milliseconds _delay)
        {
            if (_delay.count() <= 0)
                return false;
            const auto stop = weak_stop.lock();
            if (!stop)
                return true;
            return scheduler->wait(_delay,
                                   [stop, generation, _event](std::chrono::milliseconds _duration)
                                   {
                                       const auto until = std::chrono::steady_clock::now() + _duration;
                                       for (;;)
                                       {
                                           const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                               until - std::chrono::steady_clock::now());
                                           if (left.count() <= 0 || !((*stop).*_event).wait_for(left))
                                               return false;
                                           // a wake left over from an older request does not end this wait
                                           std::lock_guard lock(stop->mutex);
                                           if (stop->generation != generation)
                                               return true;
                                       }
                                   });
        };
    }

    int64_t im::current_generation() const
    {
        std::lock_guard lock(stop_objects_->mutex);
        return stop_objects_->generation;
    }

    bool im::is_current_generation(int64_t _generation) const
    {
        std::lock_guard lock(stop_objects_->mutex);
        return stop_objects_->generation == _generation;
    }

    void im::resend_token_queue()
    {
        auto parked = std::exchange(token_retry_queue_, {});
        for (auto& entry : parked)
        {
            entry.packet->set_params(build_packet_params());
            auto handlers = post_packet(entry.packet);
            handlers->on_result = std::move(entry.handlers->on_result);
        }
    }

    void im::resend_repeat_queue()
    {
        auto parked = std::exchange(network_retry_queue_, {});
        for (auto& entry : parked)
        {
            entry.packet->set_params(build_packet_params());
            auto handlers = post_packet(entry.packet);
            handlers->on_result = std::move(entry.handlers->on_result);
        }
    }

    void im::set_connection_state(int32_t _state)
    {
        if (_state == connection_state_)
            return;
        // "online" waits until the update that is running has ended
        if (connection_state_ == 1 && _state == 2)
            return;
        if (connection_state_ == 0 && _state == 2)
            _state = 1;
        if (_state == connection_state_)
            return;

        const auto is_online = [](int32_t _s) { return _s == 2 || _s == 3; };
        if (is_online(_state) && !is_online(connection_state_))
            reapply_status();

        connection_state_ = _state;

        const char* name = nullptr;
        switch (_state)
        {
        case 0:
            name = "connecting";
            break;
        case 1:
            name = "updating";
            break;
        case 2:
        case 3:
            name = "online";
            break;
        default:
            return;
        }
        if (!g_core)
            return;
        coll_helper c(g_core->create_collection(), true);
        if (c.get())
            c.set_value_as_string("state", name);
        post_to_gui("connection/state", 0, c);
    }

    void im::handle_net_error(const std::string& _url, int32_t _error)
    {
        switch (_error)
        {
        case wpie_network_error:
            config::hosts::switch_to_dns_mode(_url, _error);
            set_connection_state(0);
            break;
        case wpie_resolve_error:
            config::hosts::switch_to_ip_mode(_url, _error);
            set_connection_state(0);
            break;
        case wpie_invalid_session:
            restart_session(false);
            break;
        case wpie_invalid_access_token:
            qInfo("%s Invalid access token", log_markers::mask_session_ids(_url).c_str());
            if (auth_params_->has_glenta_tokens())
                refresh_access_token(false);
            else
                qInfo("%s Empty glenta acces token. Don't go to refresh", log_markers::mask_session_ids(_url).c_str());
            break;
        case wpie_invalid_refresh_token:
            force_logout(true, "Invalid refresh token");
            break;
        default:
            set_connection_state(2);
            break;
        }
    }

    void im::refresh_access_token(bool _restart_session)
    {
        if (refresh_token_running_)
        {
            qCritical("CORE: parallel refresh access token call has been skipped");
            return;
        }
        refresh_token_running_ = true;
        send_thread_->lock_sending();
        cancel_requests();

        auto params = build_packet_params();
        const auto generation = current_generation();
        auto packet = std::make_shared<glenta::openid_refresh_token_packet>(std::move(params));
        auto handlers = fetch_executer_->run_async_task(packet, "refresh_access_token");
        handlers->on_result = [weak = weak_self(), packet, _restart_session, generation](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            self->refresh_token_running_ = false;

            // a session start has taken over since: it holds the send thread and restarts the loop
            if (!self->is_current_generation(generation))
            {
                qInfo("refresh_access_token: abandoned, result %d", _result);
                return;
            }

            if (_result == wpie_success)
            {
                self->access_token_retry_.reset();
                auto& auth = *self->auth_params_;
                auth.access_token = packet->get_access_token();
                auth.refresh_token = packet->get_refresh_token();
                auth.id_token = packet->get_id_token();
                self->store_auth_parameters();
                self->send_thread_->unlock_sending();
                self->resend_token_queue();
                // the refresh stopped the fetch loop; this is the one place that starts it again
                if (_restart_session)
                    self->restart_session(false);
                else
                    self->poll(false, 0, 0);
                return;
            }

            if (_result == wpie_network_error || _result == wpie_resolve_error || _result == wpie_server_error)
            {
                self->run_later(self->access_token_retry_.next(),
                                [weak]()
                                {
                                    if (const auto self = weak.lock())
                                        self->refresh_access_token(false);
                                });
                return;
            }

            self->access_token_retry_.reset();
            qInfo("refresh_access_token: packet need relogin");
            self->force_logout(true, "refresh_access_token: packet need relogin");
        };
    }

    void im::start_oauth_refresh_timer()
    {
        if (oauth_refresh_timer_ != -1 || !g_core)
            return;
        if (!features::login_by_oauth2_allowed())
            return;
        oauth_refresh_timer_ = scheduler_->add_timer(
            [weak = weak_self()]()
            {
                if (const auto self = weak.lock())
                    self->refresh_oauth2();
            },
            std::chrono::seconds(features::oauth2_refresh_interval()));
    }

    void im::refresh_oauth2()
    {
        auto packet = std::make_shared<oauth2_login>(build_packet_params());
        post_packet(packet)->on_result = [weak = weak_self(), packet](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (_result == wpie_success)
            {
                self->oauth2_refresh_retry_.reset();
                self->auth_params_->o2token = packet->get_access_token();
                self->auth_params_->expiredin = packet->get_expired_in();
                self->store_auth_parameters();
                return;
            }
            if (_result == wpie_network_error || _result == wpie_resolve_error || _result == wpie_server_error)
            {
                self->run_later(self->oauth2_refresh_retry_.next(),
                                [weak]()
                                {
                                    if (const auto self = weak.lock())
                                        self->refresh_oauth2();
                                });
                return;
            }
            self->oauth2_refresh_retry_.reset();
            self->stop_timer(self->oauth_refresh_timer_);
            self->force_logout(true, "refresh_oauth2: packet need relogin");
        };
    }

    void im::oauth2_relogin(bool _is_login)
    {
        auto packet = std::make_shared<oauth2_login>(build_packet_params());
        post_packet(packet)->on_result = [weak = weak_self(), packet, _is_login](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (_result == wpie_success)
            {
                self->oauth2_relogin_retry_.reset();
                self->auth_params_->o2token = packet->get_access_token();
                self->auth_params_->expiredin = packet->get_expired_in();
                self->start_session(is_login(_is_login ? 1 : 0), 0);
                return;
            }
            if (_result == wpie_network_error || _result == wpie_resolve_error)
            {
                self->run_later(self->oauth2_relogin_retry_.next(),
                                [weak, _is_login]()
                                {
                                    if (const auto self = weak.lock())
                                        self->oauth2_relogin(_is_login);
                                });
                return;
            }
            self->oauth2_relogin_retry_.reset();
            self->auth_params_->o2token.reset();
            self->force_logout(true, "refresh_oauth2: packet need relogin");
        };
    }

    void im::restart_session(bool _is_login)
    {
        if (auth_params_->has_o2token())
            oauth2_relogin(_is_login);
        else
            start_session(is_login(_is_login ? 1 : 0), 0);
    }
} // namespace core::wim
