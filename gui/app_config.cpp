#include "gui/app_config.h"

#include <QObject>
#include <QtGlobal>

#include "common.shared/config/config.h"
#include "common.shared/crash_handler.h"
#include "core/coll_helper.h"
#include "gui/core_dispatcher.h"
#include "gui/utils/gui_coll_helper.h"

namespace Ui
{
    namespace
    {
        namespace app_config_detail
        {
#ifdef PALVEX_DEVELOP_BUILD
            constexpr bool developBuild = true;
#else
            constexpr bool developBuild = false;
#endif
            AppConfigUptr& current()
            {
                static AppConfigUptr config;
                return config;
            }

            bool boolOr(const core::coll_helper& _c, std::string_view _name, bool _missing)
            {
                return _c.is_value_exist(_name) ? _c.get_value_as_bool(_name) : _missing;
            }

            uint32_t word(const core::coll_helper& _c, std::string_view _name)
            {
                // a tag-10 value: the interval is its low 32 bits
                return uint32_t(reinterpret_cast<uintptr_t>(_c.get_value_as_pointer(_name)));
            }
        } // namespace app_config_detail
    }     // namespace

    AppConfig::AppConfig(const core::coll_helper& _c)
    {
        using namespace app_config_detail;
        contextMenuFeaturesUnlocked_ = _c.get_value_as_bool("dev/unlock_context_menu_features");
        serverHistoryEnabled_ = _c.get_value_as_bool("history.is_server_history_enabled");
        crashEnabled_ = _c.get_value_as_bool("enable_crash");
        testingEnabled_ = _c.get_value_as_bool("enable_testing");
        fullLog_ = _c.get_value_as_bool("fulllog");
        updateble_ = _c.get_value_as_bool("updateble");
        showMessageIds_ = _c.get_value_as_bool("dev/show_message_ids");
        saveRtpDumps_ = boolOr(_c, "dev/save_rtp_dumps", false);
        serverSearch_ = boolOr(_c, "dev/server_search", true);
        showHiddenThemes_ = boolOr(_c, "show_hidden_themes", false);
        sysCrashHandlerEnabled_ = boolOr(_c, "sys_crash_handler_enabled", false);
        netCompression_ = boolOr(_c, "dev/net_compression", true);
        webViewSslCheck_ = boolOr(_c, "dev/webview_ssl_check", true);
        showSecondsInTimePicker_ = boolOr(_c, "dev.show_seconds_in_time_picker", false);
        watchGuiMemory_ = boolOr(_c, "dev/watch_gui_memory", false);

        const bool autoGdpr = config::get().is_on(config::features::auto_accepted_gdpr);
        gdprUserHasAgreed_ = _c.get_value_as_bool("gdpr/user_has_agreed") || autoGdpr;
        gdprAgreementReportedToServer_ = (_c.get_value_as_int("gdpr/agreement_reported_to_server") != 0 || autoGdpr) ? 1 : 0;
        gdprUserHasLoggedInEver_ = _c.get_value_as_bool("gdpr/user_has_logged_in_ever") || autoGdpr;

        cacheHistoryPagesSecs_ = _c.get_value_as_int("dev/cache_history_pages_secs");
        cacheHistoryPagesCheckIntervalSecs_ = _c.get_value_as_int("dev/cache_history_pages_check_interval_secs");
        appUpdateIntervalSecs_ = word(_c, "dev/app_update_interval_secs");
        miniAppUpdateIntervalSecs_ = word(_c, "dev/mini_app_update_interval_secs");
        recentsScrollingScale_ = _c.get_value_as_double("gui/recents_scrolling_scale");
        ruVavivuvPluginEnabled_ = _c.get_value_as_bool("gui/ruvavivuv_plugin_enabled");
        tovrikPluginEnabled_ = _c.get_value_as_bool("gui/tovrik_plugin_enabled");
        devId_ = _c.get_value_as_string("dev_id");
        attachPhoneUrl_ = _c.get_value_as_string("urls.url_attach_phone");

        if (!webViewSslCheck_)
            qWarning("app config: dev/webview_ssl_check is off: web pages will accept every certificate error");

        core::dump::get_crash_handler().set_sys_crash_handler_enabled(sysCrashHandlerEnabled_);
    }

    bool AppConfig::isContextMenuFeaturesUnlocked() const
    {
        return app_config_detail::developBuild || contextMenuFeaturesUnlocked_;
    }

    bool AppConfig::isGdprAgreementAccepted() const
    {
        const auto s = gdprAgreementReportedToServer_;
        return gdprUserHasAgreed_ && (s == 1 || s == 2 || s == 10000);
    }

    bool AppConfig::hasCustomDevId() const
    {
        return !devId_.empty() && devId_ != config::get_dev_id();
    }

    void AppConfig::setCustomDevId(bool _on)
    {
        devId_ = _on ? qEnvironmentVariable("PALVEX_CUSTOM_DEV_ID").toStdString() : std::string();
    }

    const AppConfig* getAppConfig()
    {
        return app_config_detail::current().get();
    }

    void setAppConfig(AppConfigUptr _config)
    {
        auto& current = app_config_detail::current();
        if (_config && current && current->showMessageIds() != _config->showMessageIds())
            _config->setShowMessageIdsChanged(true);
        current = std::move(_config);
    }

    void modifyAppConfig(AppConfig _config, std::function<void(core::icollection*)> _callback, QObject* _owner, bool _postToCore)
    {
        if (!_postToCore)
        {
            setAppConfig(std::make_unique<AppConfig>(_config));
            return;
        }
        auto dispatcher = getDispatcher();
        if (!dispatcher)
            return;
        gui_coll_helper c(dispatcher->createCollection(), true);
        c.set_value_as_bool("fulllog", _config.isFullLogEnabled());
        c.set_value_as_bool("updateble", _config.isUpdateble());
        c.set_value_as_bool("dev/show_message_ids", _config.showMessageIds());
        c.set_value_as_bool("dev/save_rtp_dumps", _config.isSaveRtpDumpsEnabled());
        c.set_value_as_bool("dev/unlock_context_menu_features", _config.isContextMenuFeaturesUnlocked());
        c.set_value_as_bool("gdpr/user_has_logged_in_ever", _config.gdprUserHasLoggedInEver());
        c.set_value_as_bool("dev/server_search", _config.isServerSearchEnabled());
        c.set_value_as_bool("dev/watch_gui_memory", _config.isWatchGuiMemoryEnabled());
        c.set_value_as_bool("dev/net_compression", _config.isNetCompressionEnabled());
        c.set_value_as_bool("dev.show_seconds_in_time_picker", _config.isShowSecondsInTimePicker());
        c.set_value_as_int("dev/cache_history_pages_secs", int32_t(_config.cacheHistoryPagesSecs()));
        c.set_value_as_int("dev/cache_history_pages_check_interval_secs", int32_t(_config.cacheHistoryPagesCheckIntervalSecs()));
        if (!_config.getDevId().empty())
            c.set_value_as_string("dev_id", _config.getDevId());
        dispatcher->postMessageToCore("change_app_config", c.get(), _owner,
                                      [config = std::move(_config), callback = std::move(_callback)](core::icollection* _answer)
                                      {
                                          setAppConfig(std::make_unique<AppConfig>(config));
                                          if (callback)
                                              callback(_answer);
                                      });
    }
} // namespace Ui
