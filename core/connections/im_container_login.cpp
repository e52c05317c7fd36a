// Sign-in, sign-out, local passcode and account-session messages of the IM container.

#include "im_container.h"

#include <algorithm>

#include "base_im.h"
#include "common.shared/config/config.h"
#include "core/configuration/external_config.h"
#include "core/configuration/host_config.h"
#include "core/configuration/url_config.h"
#include "core/core.h"
#include "core/features.h"
#include "core/voip/voip_manager.h"

namespace core
{
    namespace
    {
        constexpr int32_t login_type_password = 0;
        constexpr int32_t login_type_oauth2 = 2;
        constexpr int32_t login_type_browser = 3;
        constexpr int32_t login_type_glenta = 4;

        void post_external_config_error(int32_t _error)
        {
            if (!g_core)
                return;
            coll_helper c(g_core->create_collection(), true);
            if (c.get())
                c.set_value_as_int("error", _error);
            g_core->post_message_to_gui("external_url_config/error", 0, c.get());
        }

        // A login "name@domain#host" signs in as "name@domain".
        void cut_host(std::string& _login)
        {
            const auto at = _login.find('@');
            if (at == std::string::npos)
                return;
            if (const auto hash = _login.find('#', at + 1); hash != std::string::npos)
                _login.resize(hash);
        }
    } // namespace

    void im_container::register_login_messages()
    {
        register_message("login_by_password", &im_container::on_login_by_password);
        register_message("login_get_sms_code", &im_container::on_login_get_sms_code);
        register_message("login_by_phone", &im_container::on_login_by_phone);
        register_message("login_by_oauth2", &im_container::on_login_by_oauth2);
        register_message("login_via_browser", &im_container::on_login_via_browser);
        register_message("login_by_token", &im_container::on_login_by_token);
        register_message("logout", &im_container::on_logout);
        register_message("connect_after_migration", &im_container::on_connect_after_migration);
        register_message("phoneinfo", &im_container::on_phoneinfo);
        register_message("ostim/get_key", &im_container::on_ostim_get_key);
        register_message("get_code_by_phone_call", &im_container::on_get_code_by_phone_call);
        register_message("localpin/set", &im_container::on_localpin_set);
        register_message("localpin/entered", &im_container::on_localpin_entered);
        register_message("localpin/disable", &im_container::on_localpin_disable);
        register_message("localpin/state", &im_container::on_localpin_state);
        register_message("sessions/get", &im_container::on_sessions_get);
        register_message("sessions/reset", &im_container::on_sessions_reset);
        register_message("sessions/resetall", &im_container::on_sessions_reset);
        register_message("restart_session", &im_container::on_restart_session);
        register_message("glenta/providers", &im_container::on_glenta_providers);
        register_message("glenta/auth/callback", &im_container::on_glenta_auth_callback);
        register_message("glenta/auth/provider_edit/callback", &im_container::on_glenta_auth_provider_edit_callback);
        register_message("silent_token/get", &im_container::on_silent_token_get);
        register_message("send_notify_sms", &im_container::on_send_notify_sms);
    }

    void im_container::sign_in(int64_t _seq, const login_info& _info)
    {
        auto im = create_im(im_login_id(std::string(), -1));
        drop_ims();
        if (!im)
            return;
        im->login(_seq, _info);
        ims().push_back(std::move(im));
    }

    void im_container::load_external_config_and_sign_in(int64_t _seq, login_info _info, std::vector<std::string> _candidates,
                                                        bool _agreement_accepted, bool _via_browser)
    {
        std::weak_ptr<im_container> weak = shared_from_this();
        auto on_loaded = [weak, _seq, info = std::move(_info), _agreement_accepted, _via_browser](ext_url_config_error _error,
                                                                                                  std::string _host) mutable
        {
            if (_error != ext_url_config_error::ok)
            {
                post_external_config_error(_via_browser ? 6 : int32_t(_error));
                return;
            }
            if (g_core)
                g_core->set_external_config_url(_host);
            config::hosts::post_hosts_to_gui();

            if (!_via_browser)
            {
                if (features::login_by_oauth2_allowed() && !config::hosts::get_host_url(config::hosts::host_url_type::oauth_auth).empty())
                    info.login_type = login_type_oauth2;
                if (config::get().is_on(config::features::glenta_enabled) &&
                    !config::hosts::get_host_url(config::hosts::host_url_type::glenta_api).empty())
                    info.login_type = login_type_glenta;
            }

            if (config::get().is_on(config::features::external_user_agreement) && !_agreement_accepted)
            {
                if (!g_core)
                    return;
                coll_helper c(g_core->create_collection(), true);
                if (c.get())
                {
                    c.set_value_as_string("terms_of_use_url", config::hosts::get_host_url(config::hosts::host_url_type::terms_of_use));
                    c.set_value_as_string("privacy_policy_url", config::hosts::get_host_url(config::hosts::host_url_type::privacy_policy));
                }
                g_core->post_message_to_gui("need_external_user_agreement", 0, c.get());
                return;
            }

            if (const auto container = weak.lock())
                container->sign_in(_seq, info);
        };

        // the loader tries the list from its back
        std::reverse(_candidates.begin(), _candidates.end());
        config::hosts::load_external_config_from_list(std::move(_candidates), std::move(on_loaded));
    }

    void im_container::on_login_by_password(int64_t _seq, coll_helper& _params)
    {
        login_info info;
        info.login_type = login_type_password;
        info.login = _params.get_value_as_string("login");
        info.password = _params.get_value_as_string("password");
        info.save_auth_data = _params.get_value_as_bool("save_auth_data");
        info.token_type = _params.is_value_exist("token_type") ? _params.get_value_as_int("token_type") : 0;

        if (!config::get().is_on(config::features::external_url_config) || info.token_type != 1)
        {
            cut_host(info.login);
            sign_in(_seq, info);
            return;
        }

        const auto at = info.login.find('@');
        if (info.login.empty() || at == std::string::npos)
        {
            post_external_config_error(1);
            return;
        }

        std::string email;
        auto candidates = config::hosts::make_external_config_candidates(info.login, email);
        // nothing after "@" or after "#": no host to ask
        const auto hash = info.login.find('#', at + 1);
        const bool no_host = hash == std::string::npos ? at + 1 == info.login.size() : hash + 1 == info.login.size();
        if (no_host)
        {
            post_external_config_error(1);
            return;
        }
        info.login = email;

        const bool accepted = _params.get_value_as_bool("user_agreement_accepted");
        load_external_config_and_sign_in(_seq, std::move(info), std::move(candidates), accepted, false);
    }

    void im_container::on_login_via_browser(int64_t _seq, coll_helper& _params)
    {
        login_info info;
        info.login_type = login_type_browser;
        info.save_auth_data = _params.get_value_as_bool("save_auth_data");
        info.token_type = _params.is_value_exist("token_type") ? _params.get_value_as_int("token_type") : 0;

        if (!config::get().is_on(config::features::external_url_config) || info.token_type != 1)
        {
            sign_in(_seq, info);
            return;
        }

        std::string authorize = config::hosts::get_host_url(config::hosts::host_url_type::oauth_auth);
        if (authorize.empty())
            authorize = urls::get_url(urls::url_type::oauth2_authorize, 0);
        std::vector<std::string> candidates;
        if (auto preset = config::hosts::make_preset_external_config_url(authorize, std::string_view()); !preset.empty())
            candidates.push_back(std::move(preset));

        const bool accepted = _params.get_value_as_bool("user_agreement_accepted");
        load_external_config_and_sign_in(_seq, std::move(info), std::move(candidates), accepted, true);
    }

    void im_container::on_login_get_sms_code(int64_t _seq, coll_helper& _params)
    {
        const std::string phone = _params.get_value_as_string("phone");
        const bool is_login = _params.get_value_as_bool("is_login");
        const std::string locale = _params.get_value_as_string("locale");
        const std::string country = _params.get_value_as_string("country");

        if (!is_login)
        {
            if (const auto im = get_im())
                im->login_get_sms_code(_seq, country, phone, locale, false);
            return;
        }

        drop_ims();
        auto im = create_im(im_login_id(std::string(), -1));
        if (!im)
            return;
        im->login_get_sms_code(_seq, country, phone, locale, true);
        ims().push_back(std::move(im));
    }

    void im_container::on_login_by_phone(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        phone_info info;
        info.phone = _params.get_value_as_string("phone");
        info.sms_code = _params.get_value_as_string("sms_code");
        if (_params.get_value_as_bool("is_login"))
            im->login_by_phone(_seq, info);
        else
            im->attach_phone(_seq, info);
    }

    void im_container::on_login_by_oauth2(int64_t _seq, coll_helper& _params)
    {
        drop_ims();
        auto im = create_im(im_login_id(std::string(), -1));
        if (!im)
            return;
        im->login_by_oauth2(_seq, _params.get_value_as_string("authcode"));
        ims().push_back(std::move(im));
    }

    void im_container::on_login_by_token(int64_t _seq, coll_helper& _params)
    {
        drop_ims();
        auto im = create_im(im_login_id(std::string(), -1));
        if (!im)
            return;
        im->login_by_token(_seq, _params.get_value_as_string("token"));
        ims().push_back(std::move(im));
    }

    void im_container::on_logout(int64_t, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        std::string login = im->get_login();
        const bool clear = _params.get_value_as_bool("clear");

        if (g_core)
            g_core->post_message_to_gui("need_login", 0, nullptr);

        std::weak_ptr<base_im> weak_im = im;
        std::weak_ptr<im_container> weak = shared_from_this();
        auto after_calls = [weak_im, weak, clear, login = std::move(login)]()
        {
            const auto session = weak_im.lock();
            if (!session)
                return;
            session->logout(
                [weak_im, weak, clear, login]()
                {
                    const auto container = weak.lock();
                    if (!container)
                        return;
                    if (g_core)
                        g_core->send_system_info_event(0);
                    if (const auto session = weak_im.lock())
                        session->erase_auth_data();
                    if (g_core)
                        g_core->set_locked(false);
                    container->drop_ims();
                    if (!g_core)
                        return;
                    g_core->run_in_core_thread(
                        [clear, login]()
                        {
                            if (!g_core)
                                return;
                            if (clear)
                                g_core->clear_user_data(login, false);
                            g_core->repost_gui_settings();
                            g_core->logoutCompleted();
                            g_core->post_message_to_gui("session_finished", 0, nullptr);
                        });
                });
        };

        if (const auto& voip = get_voip_manager())
            voip->end_all_calls(std::move(after_calls));
        else
            after_calls();
    }

    void im_container::on_connect_after_migration(int64_t, coll_helper&)
    {
        drop_ims();
        connect();
    }

    void im_container::on_phoneinfo(int64_t _seq, coll_helper& _params)
    {
        if (ims().empty())
        {
            if (auto im = create_im(im_login_id(std::string(), -1)))
                ims().push_back(std::move(im));
        }
        if (const auto im = get_im())
            im->phoneinfo(_seq, _params.get_value_as_string("phone"), _params.get_value_as_string("gui_locale"));
    }

    void im_container::on_ostim_get_key(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->get_ostim_key(_seq, _params.get_value_as_string("email"));
    }

    void im_container::on_get_code_by_phone_call(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->get_code_by_phone_call(_params.get_value_as_string("ivr_url"));
    }

    void im_container::on_localpin_set(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->set_local_pin(_params.get_value_as_string("password"));
    }

    void im_container::on_localpin_entered(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->enter_local_pin(_seq, _params.get_value_as_string("password"));
    }

    void im_container::on_localpin_disable(int64_t _seq, coll_helper&)
    {
        if (const auto im = get_im())
            im->disable_local_pin(_seq);
    }

    void im_container::on_localpin_state(int64_t, coll_helper& _params)
    {
        if (g_core)
            g_core->on_local_pin_state(_params);
    }

    void im_container::on_sessions_get(int64_t, coll_helper&)
    {
        if (const auto im = get_im())
            im->get_sessions();
    }

    void im_container::on_sessions_reset(int64_t, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        if (_params.is_value_exist("hash"))
            im->reset_session(_params.get_value_as_string("hash"));
        else
            im->reset_session(std::string_view());
    }

    void im_container::on_restart_session(int64_t, coll_helper&)
    {
        if (const auto im = get_im())
            im->restart_session(false);
    }

    void im_container::on_glenta_providers(int64_t _seq, coll_helper&)
    {
        if (const auto im = get_im())
            im->get_providers_list(_seq);
    }

    void im_container::on_glenta_auth_callback(int64_t _seq, coll_helper& _params)
    {
        drop_ims();
        auto im = create_im(im_login_id(std::string(), -1));
        if (!im)
            return;
        im->provider_auth_callback(_seq, _params.get_value_as_string("code"), _params.get_value_as_string("state"));
        ims().push_back(std::move(im));
    }

    void im_container::on_glenta_auth_provider_edit_callback(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const std::string type = _params.get_value_as_string("type");
        const std::string action = _params.get_value_as_string("action");
        const std::string code = _params.get_value_as_string("code");
        const std::string state = _params.get_value_as_string("state");
        im->provider_edit_auth_callback(_seq, code, state, action, type);
    }

    void im_container::on_silent_token_get(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->get_silent_token(_seq, _params.get_value_as_string("miniapp_id"));
    }

    void im_container::on_send_notify_sms(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->send_notify_sms(_params.get_value_as_string("smsNotifyContext"));
    }
} // namespace core
