// Application and maintenance messages of the IM container.

#include "im_container.h"

#include "base_im.h"
#include "core/core.h"
#include "core/proxy_settings.h"

namespace core
{
    void im_container::register_app_messages()
    {
        register_message("set_user_proxy_settings", &im_container::on_set_user_proxy_settings);
        register_message("set_locale", &im_container::on_set_locale);
        register_message("ui_activity_state", &im_container::on_ui_activity_state);
        register_message("updates/init", &im_container::on_updates_init);
        register_message("updates/check", &im_container::on_updates_check);
        register_message("updates/run", &im_container::on_updates_run);
        register_message("updates/sparkle_response", &im_container::on_updates_sparkle_response);
        register_message("connection/reset", &im_container::on_connection_reset);
        register_message("recent_avatars_size/update", &im_container::on_recent_avatars_size_update);
        register_message("set_install_beta_updates", &im_container::on_set_install_beta_updates);
    }

    void im_container::on_set_user_proxy_settings(int64_t, coll_helper& _params)
    {
        proxy_settings settings;
        settings.proxy_type = _params.get_value_as_int("settings_proxy_type");
        settings.use_proxy = settings.proxy_type != int32_t(proxy_type::auto_proxy);
        settings.server = _params.get_value_as_string("settings_proxy_server");
        settings.port = _params.get_value_as_int("settings_proxy_port");
        settings.username = _params.get_value_as_string("settings_proxy_username");
        settings.password = _params.get_value_as_string("settings_proxy_password");
        settings.need_auth = _params.get_value_as_bool("settings_proxy_need_auth");
        settings.auth_type = _params.get_value_as_int("settings_proxy_auth_type");
        settings.use_system_proxy = _params.get_value_as_bool("settings_proxy_use_sys_proxy");
        if (g_core)
            g_core->set_user_proxy_settings(settings);
    }

    void im_container::on_set_locale(int64_t, coll_helper& _params)
    {
        // a signed-in session's choice: nothing without one
        if (g_core && get_im())
            g_core->set_locale(_params.get_value_as_string("locale"));
    }

    void im_container::on_set_install_beta_updates(int64_t, coll_helper& _params)
    {
        if (g_core && _params.is_value_exist("enabled"))
            g_core->set_install_beta_updates(_params.get_value_as_bool("enabled"));
    }

    void im_container::on_ui_activity_state(int64_t, coll_helper& _params)
    {
        if (auto im = get_im(); im && _params.get_value_as_bool("active"))
            im->set_last_user_activity(_params.get_value_as_int64("time"));
        if (g_core)
            g_core->on_ui_activity_state(_params);
    }

    void im_container::on_connection_reset(int64_t, coll_helper&)
    {
        if (g_core)
            g_core->reset_connections();
    }

    void im_container::on_recent_avatars_size_update(int64_t, coll_helper& _params)
    {
        if (g_core && _params.is_value_exist("size"))
            g_core->set_recents_avatars_size(_params.get_value_as_int("size"));
    }

    void im_container::on_updates_init(int64_t, coll_helper& _params)
    {
        if (g_core)
            g_core->on_updates_init(_params);
    }

    void im_container::on_updates_check(int64_t _seq, coll_helper& _params)
    {
        if (g_core)
            g_core->on_updates_check(_seq, _params);
    }

    void im_container::on_updates_run(int64_t, coll_helper&)
    {
        if (g_core)
            g_core->on_updates_run();
    }

    void im_container::on_updates_sparkle_response(int64_t, coll_helper&)
    {
        if (g_core)
            g_core->on_updates_sparkle_response();
    }
} // namespace core
