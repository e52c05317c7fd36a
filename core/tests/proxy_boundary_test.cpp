#include <gtest/gtest.h>

#include "core/configuration/app_config.h"
#include "core/core.h"
#include "core/proxy_settings.h"
#include "core_bridge_fixture.h"
#include "tests/support/log_capture.h"

using core_testing::core_bridge_test;

// The proxy password crosses the GUI boundary in both directions; neither log line may show it,
// also with the full log on.
TEST_F(core_bridge_test, ProxyPasswordNeverReachesTheBoundaryLog)
{
    link();
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count));
    core::configuration::set_app_option(core::configuration::Options::full_log, int32_t(1));
    ASSERT_TRUE(core::configuration::get_app_config()->is_full_log_enabled());

    testing_support::log_capture logs;
    send("set_user_proxy_settings", 11,
         [](core::coll_helper& _c)
         {
             _c.set_value_as_int("settings_proxy_type", 0);
             _c.set_value_as_string("settings_proxy_server", "proxy.lan");
             _c.set_value_as_string("settings_proxy_username", "u");
             _c.set_value_as_string("settings_proxy_password", "Zx9-secret");
             _c.set_value_as_bool("settings_proxy_need_auth", true);
         });

    // the message itself sets the user's proxy
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count + 1));
    ASSERT_TRUE(on_core([] {}));
    const auto from_gui = core::g_core->get_proxy_settings();
    EXPECT_TRUE(from_gui.use_proxy);
    EXPECT_EQ(from_gui.server, "proxy.lan");
    EXPECT_EQ(from_gui.password, "Zx9-secret");
    EXPECT_FALSE(from_gui.use_system_proxy) << "absent: false";

    core::proxy_settings user;
    user.proxy_type = 0;
    user.use_proxy = true;
    user.server = "proxy.lan";
    user.port = 3128;
    user.need_auth = true;
    user.username = "u";
    user.password = "Zx9-secret";
    ASSERT_TRUE(on_core([&] { core::g_core->set_user_proxy_settings(user); }));
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count + 2));

    EXPECT_TRUE(logs.contains(QStringLiteral("message=set_user_proxy_settings")));
    EXPECT_TRUE(logs.contains(QStringLiteral("message=proxy_change")));
    EXPECT_TRUE(logs.contains(QStringLiteral("Switch to user proxy: u:****@proxy.lan:3128")));
    EXPECT_FALSE(logs.contains(QStringLiteral("Zx9-secret")));
    core::configuration::set_app_option(core::configuration::Options::full_log, int32_t(0));
}
