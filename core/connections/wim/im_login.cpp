// Connecting, signing in and out, and the session start.

#include <QUrl>
#include <QUrlQuery>
#include <QtGlobal>

#include "auth_parameters.h"
#include "common.shared/config/config.h"
#include "common.shared/versioninfo.h"
#include "core/async_task.h"
#include "core/coll_helper.h"
#include "core/configuration/external_config.h"
#include "core/configuration/host_config.h"
#include "core/connections/login_info.h"
#include "core/core.h"
#include "fetch_parameters.h"
#include "im.h"
#include "im_oauth_state.h"
#include "log_markers.h"
#include "packets/client_login.h"
#include "packets/end_session.h"
#include "packets/oauth2_login.h"
#include "packets/start_session.h"
#include "session_scheduler.h"
#include "wim_packet.h"
#include "wim_send_thread.h"

namespace core::wim
{
    namespace
    {
        constexpr int32_t kind_password = 0;
        constexpr int32_t kind_browser = 2;
        constexpr int32_t kind_browser_no_login = 3;
        constexpr int32_t kind_provider = 4;

        int64_t seconds_now()
        {
            return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        }

        void log_offset(int64_t _offset)
        {
            qDebug("new offset is %lld", static_cast<long long>(_offset));
        }
    } // namespace

    void im::connect()
    {
        const bool pin_enabled = g_core && g_core->is_locked();
        if (config::get().is_on(config::features::external_url_config))
            config::hosts::load_cached_external_config();
        qInfo("pin_enabled=%d", pin_enabled ? 1 : 0);
        if (pin_enabled)
        {
            // nothing goes out until the passcode has been entered
            connect_after_pin_check_ = true;
            return;
        }
        start_connection();
    }

    void im::recover_interrupted_encryption_switch()
    {
        if (!g_core || !g_core->is_encryption_enabled())
            return;
        std::error_code ec;
        const auto archive = get_im_data_path() / "archive";
        for (std::filesystem::directory_iterator it(archive, ec), end; !ec && it != end; it.increment(ec))
        {
            if (!it->is_directory(ec) || !std::filesystem::exists(it->path() / "_db6_0", ec))
                continue;
            // a switch of the encryption stopped half way: finish or undo it, deleting nothing
            qWarning("interrupted encryption switch found in %s", it->path().u8string().c_str());
            g_core->recover_encryption_switch(g_core->get_encryption_setting());
            return;
        }
    }

    void im::start_connection()
    {
        recover_interrupted_encryption_switch();

        if (!load_auth())
        {
            force_logout(false, "!flag_auth");
            return;
        }

        if (!config::get().is_on(config::features::external_url_config))
        {
            continue_connection(true);
            return;
        }

        std::string location = g_core ? g_core->get_external_config_url() : std::string();
        if (location.empty())
        {
            force_logout(false, "config_location is empty");
            return;
        }
        if (auth_params_->app_version.empty() || VersionInfo(auth_params_->app_version) != VersionInfo())
        {
            // the organisation's configuration is chosen by the login
            const QUrl url(QString::fromStdString(location));
            if (!QUrlQuery(url).hasQueryItem(QStringLiteral("email")))
            {
                const auto email = QUrl::toPercentEncoding(QString::fromStdString(auth_params_->aimid)).toStdString();
                const auto updated = location + (url.hasQuery() ? "&" : "?") + "email=" + email;
                if (updated != location)
                {
                    location = updated;
                    if (g_core)
                        g_core->set_external_config_url(location);
                }
            }
        }

        config::hosts::load_external_config(config::hosts::to_external_config_url(location),
                                            [weak = weak_self()](ext_url_config_error _error, std::string)
                                            {
                                                const auto self = weak.lock();
                                                if (!self)
                                                    return;
                                                const bool ok = _error == ext_url_config_error::ok ||
                                                                config::hosts::external_url_config::instance().load_from_file();
                                                self->continue_connection(ok);
                                            });
    }

    void im::continue_connection(bool _success)
    {
        if (!_success)
        {
            force_logout(false, "!up_session");
            return;
        }
        if (auth_params_->o2token)
            start_oauth_refresh_timer();
        post_auth_data();
        // the hot start begins once the file work queued before it has finished
        async_tasks_->run_async_function([]() { return 0; }, "connect_with_stored_auth")->on_result = [weak = weak_self()](int32_t)
        {
            if (const auto self = weak.lock())
                self->connect_with_stored_auth();
        };
    }

    void im::enter_local_pin(int64_t _seq, const std::string& _password)
    {
        const bool matches = g_core && g_core->verify_local_pin(_password);
        if (g_core)
        {
            coll_helper c(g_core->create_collection(), true);
            if (c.get())
                c.set_value_as_bool("result", matches);
            post_to_gui("localpin/checked", _seq, c);
        }
        if (matches && connect_after_pin_check_)
        {
            connect_after_pin_check_ = false;
            start_connection();
        }
    }

    void im::set_local_pin(const std::string& _password)
    {
        if (!g_core)
            return;
        g_core->set_local_pin(_password);
        g_core->set_locked(true);
        store_auth_parameters();
    }

    void im::disable_local_pin(int64_t)
    {
        if (!g_core)
            return;
        g_core->set_locked(false);
        store_auth_parameters();
    }

    void im::post_login_result(int64_t _seq, int32_t _result, bool _automatic, bool _need_fill_profile)
    {
        if (!g_core)
            return;
        coll_helper c(g_core->create_collection(), true);
        if (!c.get())
            return;
        if (_result == wpie_success)
        {
            c.set_value_as_bool("result", true);
        }
        else
        {
            if ((_result == 6 || _result == 38) && _automatic)
            {
                coll_helper need(g_core->create_collection(), true);
                need.set_value_as_bool("is_auth_error", true);
                post_to_gui("need_login", 0, need);
                return;
            }
            c.set_value_as_bool("result", false);
            c.set_value_as_int("error", _result == 6 ? 1 : (_result == 38 ? 9 : 2));
        }
        c.set_value_as_bool("need_fill_profile", _need_fill_profile);
        post_to_gui("login_result", _seq, c);
    }

    void im::login(int64_t _seq, const login_info& _info)
    {
        switch (_info.login_type)
        {
        case kind_password:
            login_by_password(_seq, _info, false);
            break;
        case kind_browser:
        case kind_browser_no_login:
            post_require_oauth(_info);
            break;
        case kind_provider:
            post_require_provider_login(_info);
            break;
        default:
            break;
        }
    }

    void im::post_require_oauth(const login_info& _info)
    {
        if (!g_core)
            return;
        const auto authorization = begin_oauth_authorization();
        if (authorization.state.empty())
        {
            qCritical("no random state for the browser sign-in");
            return;
        }

        QUrl url(
            QString::fromStdString("https://" + config::hosts::get_host_url(config::hosts::host_url_type::base) + "/auth/oidc/authorize"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("state"), QString::fromStdString(authorization.state));
        query.addQueryItem(QStringLiteral("code_challenge"), QString::fromStdString(authorization.code_challenge));
        query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
        url.setQuery(query);

        coll_helper c(g_core->create_collection(), true);
        if (!c.get())
            return;
        c.set_value_as_string("auth_url", url.toString(QUrl::FullyEncoded).toStdString());
        if (_info.login_type == 2)
        {
            if (!_info.login.empty())
                c.set_value_as_string("login", _info.login);
            post_to_gui("login/require_oauth", 0, c);
        }
        else
        {
            post_to_gui("login/require_oauth_no_login", 0, c);
        }
    }

    void im::post_require_provider_login(const login_info& _info)
    {
        if (!g_core)
            return;
        // the provider's callback is taken only with the state of a sign-in begun here
        const auto authorization = begin_oauth_authorization();
        if (authorization.state.empty())
        {
            qCritical("no random state for the provider sign-in");
            return;
        }
        coll_helper c(g_core->create_collection(), true);
        if (!c.get())
            return;
        if (!_info.login.empty())
            c.set_value_as_string("login", _info.login);
        c.set_value_as_string("state", authorization.state);
        c.set_value_as_string("code_challenge", authorization.code_challenge);
        post_to_gui("login/require_provider_login", 0, c);
    }

    void im::login_by_password(int64_t _seq, const login_info& _info, bool _automatic)
    {
        const auto type = _info.token_type == 1 ? client_login_type::otp_via_email : client_login_type::longterm;
        auto packet = std::make_shared<client_login>(build_packet_params(), _info.login, _info.password, type);
        post_packet(packet)->on_result =
            [weak = weak_self(), packet, _seq, type, _automatic, save = _info.save_auth_data, login = _info.login](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (_result != wpie_success)
            {
                self->post_login_result(_seq, _result, _automatic, packet->get_need_fill_profile());
                return;
            }
            auto& auth = *self->auth_params_;
            if (type == client_login_type::longterm)
            {
                auth.login = login;
                auth.atoken = packet->get_a_token();
                auth.expiredin = packet->get_expired_in();
                auth.timeoffset = packet->get_time_offset();
                log_offset(auth.timeoffset);
                auth.serializable = save;
            }
            self->post_login_result(_seq, wpie_success, _automatic, packet->get_need_fill_profile());
            // a one-time code went out by e-mail: the user signs in again with it
            if (type == client_login_type::longterm)
                self->start_session(is_login(1), 0);
        };
    }

    void im::login_by_token(int64_t _seq, std::string_view _token)
    {
        auth_params_->atoken = std::string(_token);
        post_login_result(_seq, wpie_success, false, false);
        start_session(is_login(1), 0);
    }

    void im::login_by_oauth2(int64_t _seq, std::string_view _authcode)
    {
        send_oauth2_login(_seq, std::string(_authcode));
    }

    void im::send_oauth2_login(int64_t _seq, std::string _code)
    {
        const auto type = get_oauth2_login_type(config::get().string_value(config::values::oauth_type));
        auto packet = std::make_shared<oauth2_login>(build_packet_params(), _code, type);
        post_packet(packet)->on_result = [weak = weak_self(), packet, _seq, code = std::move(_code)](int32_t _result) mutable
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (_result == wpie_success)
            {
                self->oauth2_login_retry_.reset();
                auto& auth = *self->auth_params_;
                auth.o2token = packet->get_access_token();
                auth.o2refresh_token = packet->get_refresh_token();
                auth.expiredin = packet->get_expired_in();
                self->post_login_result(_seq, wpie_success, false, false);
                self->start_session(is_login(1), 0);
                return;
            }
            if (_result == wpie_network_error || _result == wpie_resolve_error || _result == wpie_bad_request)
            {
                self->run_later(self->oauth2_login_retry_.next(),
                                [weak, _seq, code = std::move(code)]() mutable
                                {
                                    if (const auto self = weak.lock())
                                        self->send_oauth2_login(_seq, std::move(code));
                                });
                return;
            }
            self->oauth2_login_retry_.reset();
            self->auth_params_->o2token.reset();
            self->post_login_result(_seq, _result, false, false);
        };
    }

    void im::logout(completion _on_complete)
    {
        ending_session_ = true;
        // built before the authorisation is cleared: it names the session that ends
        auto packet = std::make_shared<end_session>(build_packet_params());
        erase_auth_data();
        post_packet(packet)->on_result = [weak = weak_self(), on_complete = std::move(_on_complete)](int32_t)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (on_complete)
                on_complete();
            self->ending_session_ = false;
        };
    }

    void im::erase_auth_data()
    {
        auth_params_->reset();
        auth_params_->o2refresh_token.reset();
        qInfo("im %d erase auth", get_id());

        const auto path = get_auth_file_path();
        async_tasks_->run_async_function(
            [path]()
            {
                std::error_code ec;
                return std::filesystem::remove(path, ec) ? 0 : -1;
            },
            "erase_auth_data");
    }

    void im::start_session(is_login _is_login, int64_t _delay_seconds)
    {
        const bool login_start = static_cast<int32_t>(_is_login) == 1;
        qInfo("is_login=%d, delay=%lld", login_start ? 1 : 0, static_cast<long long>(_delay_seconds));
        if (start_session_running_)
        {
            qWarning("already running, skip");
            return;
        }
        start_session_running_ = true;
        send_thread_->clear();
        send_thread_->lock_sending();
        cancel_requests();
        last_fetch_time_ = now() - tools::ticks(1'800'000'000);

        const std::string locale = g_core ? g_core->get_locale() : std::string();
        const std::string user_key = g_core ? g_core->get_device_id() : std::string();
        auto params = build_packet_params();
        const auto generation = current_generation();
        auto packet = std::make_shared<wim::start_session>(std::move(params), user_key, locale, _delay_seconds * 1000,
                                                           make_request_wait(&stop_objects::start_session_wait_event));
        auto handlers = fetch_executer_->run_async_task(packet, "start_session");
        handlers->on_result = [weak = weak_self(), packet, login_start, locale, generation](int32_t _result)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            qInfo("error=%d", _result);
            self->start_session_running_ = false;
            // a token refresh has stopped this start: it holds the send thread and starts the session again
            if (!self->is_current_generation(generation))
            {
                qInfo("start_session: abandoned");
                return;
            }
            self->send_thread_->unlock_sending();
            if (_result == wpie_success)
                self->on_session_started(packet, login_start, locale);
            else
                self->on_session_start_failed(packet, _result, login_start);
            if (g_core)
                g_core->update_quorix(true);
        };
    }

    void im::on_session_started(const std::shared_ptr<wim_packet>& _packet, bool, const std::string& _locale)
    {
        const auto packet = std::static_pointer_cast<wim::start_session>(_packet);
        auto& auth = *auth_params_;
        if (auth.o2token)
            start_oauth_refresh_timer();
        auth.timeoffset = seconds_now() - packet->get_ts();
        auth.aimsid = packet->get_aimsid();
        auth.aimid = packet->get_aim_id();
        auth.tasks_miniapp_aimsid.clear();
        auth.app_version = VersionInfo().toString();
        auth.locale = _locale;
        auth.tenant_id = packet->get_tenant_id();
        log_offset(auth.timeoffset);
        fetch_params_->fetch_url = packet->get_fetch_url();
        fetch_params_->supported_suggest_types = supported_suggest_types();

        if (g_core)
        {
            im_login_id entry(auth.aimid, -1);
            g_core->remember_login(entry);
            if (entry.id > 0)
                set_id(entry.id);
        }
        create_call_log_cache();
        if (g_core)
        {
            coll_helper c(g_core->create_collection(), true);
            if (c.get() && !auth.aimid.empty())
                c.set_value_as_string("aimId", auth.aimid);
            post_to_gui("session_started", 0, c);
        }
        store_auth_parameters();
        store_fetch_parameters();
        post_auth_data();
        after_session_started();
    }

    void im::on_session_start_failed(const std::shared_ptr<wim_packet>& _packet, int32_t _result, bool _is_login)
    {
        const auto packet = std::static_pointer_cast<wim::start_session>(_packet);
        const auto url = packet->get_url();
        const auto restart = [this, _is_login](int64_t _delay) { start_session(is_login(_is_login ? 1 : 0), _delay); };

        if ((_result == wpie_rate_limited || _result == 36) && _is_login)
        {
            force_logout(true, "net error and is_login == yes");
            return;
        }
        switch (_result)
        {
        case wpie_network_error:
            config::hosts::switch_to_dns_mode(url, _result);
            break;
        case wpie_resolve_error:
            config::hosts::switch_to_ip_mode(url, _result);
            break;
        case 9:
            if (auth_params_->access_token)
            {
                qInfo("wpie_invalid_access_token need refresh token");
                refresh_access_token(true);
                return;
            }
            break;
        case wpie_invalid_access_token:
            if (auth_params_->has_glenta_tokens())
            {
                qInfo("invalid access token, url=%s", log_markers::mask_session_ids(url).c_str());
                refresh_access_token(true);
            }
            else
            {
                qCritical("invalid access token, failed to refresh access token (glenta is not valid), url=%s",
                          log_markers::mask_session_ids(url).c_str());
            }
            return;
        case 2000:
            return;
        default:
            break;
        }

        if (packet->need_relogin())
        {
            force_logout(true, "packet need relogin");
            return;
        }
        if (packet->need_correct_ts())
        {
            if (packet->get_ts() <= 0)
            {
                force_logout(false, "packet need correct ts");
                return;
            }
            auth_params_->timeoffset = seconds_now() - packet->get_ts();
            store_auth_parameters();
            log_offset(auth_params_->timeoffset);
            restart(0);
            return;
        }
        restart(_result == wpie_rate_limited ? 30 : 10);
    }
} // namespace core::wim
