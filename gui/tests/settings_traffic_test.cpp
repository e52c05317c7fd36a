#include <gtest/gtest.h>

#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTimer>

#include "common.shared/utils/system_utils.h"
#include "gui/app_config.h"
#include "gui/gui_settings.h"
#include "gui/remote_config.h"
#include "gui/tests/dispatcher_fixture.h"
#include "gui/url_config.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/ProxySettings.h"
#include "tests/support/log_capture.h"

using gui_testing::DispatcherTest;

namespace
{
    using SettingsTraffic = DispatcherTest;
}

TEST_F(SettingsTraffic, connectionStateChangesAreReportedOnce)
{
    QSignalSpy changed(dispatcher(), &Ui::core_dispatcher::connectionStateChanged);
    EXPECT_EQ(dispatcher()->getConnectionState(), Ui::ConnectionState::stateConnecting);
    const std::pair<const char*, Ui::ConnectionState> cases[] = {
        {"updating", Ui::ConnectionState::stateUpdating},     {"online", Ui::ConnectionState::stateOnline},
        {"offline", Ui::ConnectionState::stateUnknown},       {"Online", Ui::ConnectionState::stateUnknown},
        {"connecting", Ui::ConnectionState::stateConnecting},
    };
    int expectedSignals = 0;
    for (const auto& [text, state] : cases)
    {
        const bool differs = state != dispatcher()->getConnectionState();
        deliver("connection/state", 0, {{"state", text}});
        expectedSignals += differs ? 1 : 0;
        EXPECT_EQ(dispatcher()->getConnectionState(), state) << text;
        EXPECT_EQ(changed.count(), expectedSignals) << text;
    }
    deliver("connection/state", 0, {{"state", "connecting"}});
    EXPECT_EQ(changed.count(), expectedSignals);
    EXPECT_EQ(changed.last().at(0).value<Ui::ConnectionState>(), Ui::ConnectionState::stateConnecting);
}

TEST_F(SettingsTraffic, proxyChange)
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("old.example.org"), 3128));
    QSignalSpy proxy(dispatcher(), &Ui::core_dispatcher::getUserProxy);

    // the system proxy changes nothing at all
    deliver("proxy_change", 0, {{"is_system", true}, {"settings_proxy_type", 4}, {"settings_proxy_server", "s"}});
    EXPECT_EQ(proxy.count(), 0);
    EXPECT_EQ(QNetworkProxy::applicationProxy().hostName(), QStringLiteral("old.example.org"));
    EXPECT_EQ(Utils::getProxySettings()->type, -1);

    deliver("proxy_change", 0,
            {{"settings_proxy_type", 4},
             {"settings_proxy_server", "socks.example.org"},
             {"settings_proxy_port", 1080},
             {"settings_proxy_need_auth", false},
             {"settings_proxy_username", "u"},
             {"settings_proxy_password", "p"},
             {"settings_proxy_use_sys_proxy", false}});
    EXPECT_EQ(proxy.count(), 1);
    const auto applied = QNetworkProxy::applicationProxy();
    EXPECT_EQ(applied.type(), QNetworkProxy::Socks5Proxy);
    EXPECT_EQ(applied.hostName(), QStringLiteral("socks.example.org"));
    EXPECT_EQ(applied.port(), 1080);
    EXPECT_TRUE(applied.user().isEmpty());
    EXPECT_TRUE(applied.password().isEmpty());
    const auto record = *Utils::getProxySettings();
    EXPECT_EQ(record.username, QStringLiteral("u"));
    EXPECT_EQ(record.password, QStringLiteral("p"));
    EXPECT_FALSE(record.useSystemProxy);
    EXPECT_EQ(record.authType, 0);

    deliver("proxy_change", 0,
            {{"settings_proxy_type", 0},
             {"settings_proxy_server", "http.example.org"},
             {"settings_proxy_port", 8080},
             {"settings_proxy_need_auth", true},
             {"settings_proxy_username", "u2"},
             {"settings_proxy_password", "p2"}});
    EXPECT_EQ(QNetworkProxy::applicationProxy().type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(QNetworkProxy::applicationProxy().user(), QStringLiteral("u2"));
    EXPECT_EQ(QNetworkProxy::applicationProxy().password(), QStringLiteral("p2"));

    // a type without a proxy turns the application proxy off
    deliver("proxy_change", 0, {{"settings_proxy_type", -1}});
    EXPECT_EQ(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
    EXPECT_EQ(Utils::getProxySettings()->proxyServer, QString());
    EXPECT_EQ(proxy.count(), 3);
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

TEST_F(SettingsTraffic, appConfigInitialisesTheUpdates)
{
    testing_support::log_capture log;
    QSignalSpy config(dispatcher(), &Ui::core_dispatcher::appConfig);
    deliver("app_config", 0, {{"updateble", false}});
    EXPECT_EQ(config.count(), 1);
    ASSERT_NE(Ui::getAppConfig(), nullptr);
    EXPECT_FALSE(Ui::getAppConfig()->isUpdateble());
    auto init = core_->received("updates/init");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].collection, (QJsonObject{{"enabled", false}}));
    EXPECT_TRUE(log.contains(QStringLiteral("autoupdates disabled by reason: disabled in app config")));

    log.clear();
    deliver("app_config", 0, {{"updateble", true}});
    init = core_->received("updates/init");
    ASSERT_EQ(init.size(), 2u);
    EXPECT_EQ(init[1].collection, (QJsonObject{{"enabled", true}}));
    EXPECT_FALSE(log.contains(QStringLiteral("autoupdates disabled")));
}

TEST_F(SettingsTraffic, externalUrlConfigHosts)
{
    testing_support::log_capture log;
    QSignalSpy updated(dispatcher(), &Ui::core_dispatcher::externalUrlConfigUpdated);
    deliver("external_url_config/hosts", 0, {{"hosts", R"({"profile": "u.example.org", "auth_url": "https://id.example.org"})"}});
    EXPECT_EQ(Ui::getUrlConfig().getUrlProfile(), QStringLiteral("u.example.org"));
    deliver("external_url_config/hosts", 0, {{"hosts", "{not json"}});
    EXPECT_TRUE(log.contains(QStringLiteral("Failed to parse hosts from core. Error:")));
    // the earlier hosts stay
    EXPECT_EQ(Ui::getUrlConfig().getAuthUrl(), QStringLiteral("https://id.example.org"));
    deliver("external_url_config/error", 0, {{"error", 3}});
    ASSERT_EQ(updated.count(), 3);
    EXPECT_EQ(updated.at(0).at(0).toInt(), 0);
    EXPECT_EQ(updated.at(1).at(0).toInt(), 0);
    EXPECT_EQ(updated.at(2).at(0).toInt(), 3);
}

TEST_F(SettingsTraffic, guiSettingsFillTheStore)
{
    QSignalSpy settings(dispatcher(), &Ui::core_dispatcher::guiSettings);
    const QJsonArray values = {QJsonObject{{"name", "first_run"}, {"value", QJsonObject{{"$stream", "AQ=="}}}}};
    deliver("gui_settings", 0, {{"os_version", "Debian 12"}, {"values", values}});
    EXPECT_EQ(settings.count(), 1);
    EXPECT_EQ(common::utils::getOsVersion(), "Debian 12");
    EXPECT_TRUE(Ui::getGuiSettings()->isLoaded());
    EXPECT_TRUE(Ui::getGuiSettings()->getBoolValue("first_run", false));
}

TEST_F(SettingsTraffic, quorixDataReachesTheRemoteValues)
{
    QSignalSpy quorix(&Utils::InterConnector::instance(), &Utils::InterConnector::quorixUpdated);
    deliver("quorix/update/data", 0, {{"data", R"({"traffic_test_key": 42})"}});
    EXPECT_EQ(Logic::remoteConfigInt("traffic_test_key", 0), 42);
    // a text that does not parse still tells the GUI
    deliver("quorix/update/data", 0, {{"data", "{"}});
    EXPECT_EQ(Logic::remoteConfigInt("traffic_test_key", 0), 42);
    EXPECT_EQ(quorix.count(), 2);
}

TEST_F(SettingsTraffic, updatesMessages)
{
    QSignalSpy notReady(dispatcher(), &Ui::core_dispatcher::updatesNotReady);
    deliver("updates/not_ready", 9, {{"network_error", true}, {"update_error", false}});
    EXPECT_EQ(notReady.at(0), (QVariantList{QVariant::fromValue<qint64>(9), true, false}));
    deliver("updates/sparkle_request", 0);

    // the restart ends the event loop with 10
    int exitCode = -1;
    QTimer::singleShot(0, [this] { deliver("updates/want_restart", 0); });
    exitCode = QCoreApplication::exec();
    EXPECT_EQ(exitCode, 10);
}
