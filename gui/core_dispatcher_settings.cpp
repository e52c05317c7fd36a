// Settings, configuration, connection and update traffic of the core dispatcher.
#include "gui/core_dispatcher.h"

#include <QNetworkProxy>

#include "common.shared/log_categories.h"
#include "common.shared/utils/system_utils.h"
#include "core/coll_helper.h"
#include "gui/app_config.h"
#include "gui/gui_settings.h"
#include "gui/remote_config.h"
#include "gui/url_config.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/ProxySettings.h"
#include "gui/utils/features.h"
#include "gui/utils/gui_coll_helper.h"
#include "gui/utils/utils.h"

namespace Ui
{
    void core_dispatcher::registerSettingsHandlers()
    {
        const auto member = [this](const char* _name, void (core_dispatcher::*_handler)(int64_t, core::coll_helper))
        { handlers_.emplace(_name, [this, _handler](int64_t _seq, core::coll_helper& _c) { (this->*_handler)(_seq, _c); }); };
        const auto add = [this](const char* _name, Handler _handler) { handlers_.emplace(_name, std::move(_handler)); };

        member("gui_settings", &core_dispatcher::onGuiSettings);
        member("app_config", &core_dispatcher::onAppConfig);
        member("proxy_change", &core_dispatcher::onProxyChange);
        member("connection/state", &core_dispatcher::onConnectionState);
        member("external_url_config/hosts", &core_dispatcher::onExternalUrlConfigHosts);

        add("app_config_changed", [this](int64_t, core::coll_helper&) { Q_EMIT appConfigChanged(); });
        add("updates/ready", [this](int64_t, core::coll_helper&) { Q_EMIT updatesReady(); });
        add("updates/not_ready", [this](int64_t _seq, core::coll_helper& _c)
            { Q_EMIT updatesNotReady(_seq, _c.get_value_as_bool("network_error"), _c.get_value_as_bool("update_error")); });
        add("updates/failed", [this](int64_t, core::coll_helper&) { Q_EMIT updatesFailed(); });
        add("updates/want_restart", [](int64_t, core::coll_helper&) { Utils::restartApplication(); });
        // known, and nothing to do on this platform
        add("updates/sparkle_request", [](int64_t, core::coll_helper&) {});
        add("external_url_config/error",
            [this](int64_t, core::coll_helper& _c) { Q_EMIT externalUrlConfigUpdated(_c.get_value_as_int("error")); });
        add("quorix/update/data",
            [](int64_t, core::coll_helper& _c)
            {
                Logic::updateRemoteConfig(_c);
                Q_EMIT Utils::InterConnector::instance().quorixUpdated();
            });
    }

    void core_dispatcher::onGuiSettings(int64_t, core::coll_helper _params)
    {
        common::utils::setOsVersion(_params.get_value_as_string("os_version"));
        auto settings = getGuiSettings();
        settings->clear();
        settings->unserialize(_params);
        Q_EMIT guiSettings();
    }

    void core_dispatcher::onAppConfig(int64_t, core::coll_helper _params)
    {
        setAppConfig(std::make_unique<AppConfig>(_params));
        Q_EMIT appConfig();
    }

    void core_dispatcher::initUpdatesManager()
    {
        const auto [allowed, reason] = Utils::updatesAllowed();
        if (!allowed && lcAutoupdates().isInfoEnabled())
            qCInfo(lcAutoupdates, "autoupdates disabled by reason: %s", reason.toUtf8().constData());
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_bool("enabled", allowed);
        postMessageToCore("updates/init", c.get());
    }

    int64_t core_dispatcher::setInstallBetaUpdates(bool _enabled)
    {
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_bool("enabled", _enabled);
        return postMessageToCore("set_install_beta_updates", c.get());
    }

    bool core_dispatcher::isInstallBetaUpdatesEnabled() const
    {
        return Utils::updatesAllowed().first && Utils::isBetaUpdateAllowed() && installBetaUpdates_;
    }

    void core_dispatcher::onProxyChange(int64_t, core::coll_helper _params)
    {
        if (_params.is_value_exist("is_system") && _params.get_value_as_bool("is_system"))
            return;

        Utils::ProxySettings proxy;
        const auto readInt = [&_params](std::string_view _name, int& _field)
        {
            if (_params.is_value_exist(_name))
                _field = _params.get_value_as_int(_name);
        };
        const auto readBool = [&_params](std::string_view _name, bool& _field)
        {
            if (_params.is_value_exist(_name))
                _field = _params.get_value_as_bool(_name);
        };
        const auto readText = [&_params](std::string_view _name, QString& _field)
        {
            if (_params.is_value_exist(_name))
                _field = QString::fromUtf8(_params.get_value_as_string(_name));
        };
        readInt("settings_proxy_type", proxy.type);
        readInt("settings_proxy_auth_type", proxy.authType);
        readText("settings_proxy_username", proxy.username);
        readBool("settings_proxy_need_auth", proxy.needAuth);
        readText("settings_proxy_password", proxy.password);
        readText("settings_proxy_server", proxy.proxyServer);
        readInt("settings_proxy_port", proxy.port);
        readBool("settings_proxy_use_sys_proxy", proxy.useSystemProxy);

        const auto type = Utils::ProxySettings::toQtProxyType(proxy.type);
        QNetworkProxy qtProxy(type);
        if (type != QNetworkProxy::NoProxy)
        {
            qtProxy.setHostName(proxy.proxyServer);
            qtProxy.setPort(quint16(proxy.port));
            if (proxy.needAuth)
            {
                qtProxy.setUser(proxy.username);
                qtProxy.setPassword(proxy.password);
            }
        }
        // a type without a proxy turns the GUI's own proxy off too, so that its traffic follows
        // the user's choice
        QNetworkProxy::setApplicationProxy(qtProxy);

        *Utils::getProxySettings() = proxy;
        Q_EMIT getUserProxy();
    }

    void core_dispatcher::onConnectionState(int64_t, core::coll_helper _params)
    {
        const QString text = QString::fromUtf8(_params.get_value_as_string("state"));
        auto state = ConnectionState::stateUnknown;
        if (text == QLatin1String("connecting"))
            state = ConnectionState::stateConnecting;
        else if (text == QLatin1String("updating"))
            state = ConnectionState::stateUpdating;
        else if (text == QLatin1String("online"))
            state = ConnectionState::stateOnline;
        if (state == connectionState_)
            return;
        connectionState_ = state;
        Q_EMIT connectionStateChanged(state);
    }

    void core_dispatcher::onExternalUrlConfigHosts(int64_t, core::coll_helper _params)
    {
        QString error;
        if (!getUrlConfig().updateFromJson(QByteArray(_params.get_value_as_string("hosts")), error))
            qWarning() << "Failed to parse hosts from core. Error:" << error;
        Q_EMIT externalUrlConfigUpdated(0);
    }
} // namespace Ui
