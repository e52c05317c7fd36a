#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace core
{
    class coll_helper;
    class icollection;
} // namespace core

class QObject;

namespace Ui
{
    // The GUI's read-only copy of the core's application options ("app_config").
    class AppConfig
    {
    public:
        explicit AppConfig(const core::coll_helper& _collection);

        bool isContextMenuFeaturesUnlocked() const;
        bool showMessageIds() const { return showMessageIds_; }
        bool isServerHistoryEnabled() const { return serverHistoryEnabled_; }
        bool isCrashEnabled() const { return crashEnabled_; }
        bool isTestingEnabled() const { return testingEnabled_; }
        bool isServerSearchEnabled() const { return serverSearch_; }
        bool isFullLogEnabled() const { return fullLog_; }
        bool isUpdateble() const { return updateble_; }
        bool isShowHiddenThemes() const { return showHiddenThemes_; }
        bool isSaveRtpDumpsEnabled() const { return saveRtpDumps_; }
        bool isSysCrashHandlerEnabled() const { return sysCrashHandlerEnabled_; }
        bool isNetCompressionEnabled() const { return netCompression_; }
        bool isWebViewSslCheckEnabled() const { return webViewSslCheck_; }
        bool isShowSecondsInTimePicker() const { return showSecondsInTimePicker_; }
        bool isWatchGuiMemoryEnabled() const { return watchGuiMemory_; }
        bool isShowMessageIdsChanged() const { return showMessageIdsChanged_; }
        bool gdprUserHasAgreed() const { return gdprUserHasAgreed_; }
        int32_t gdprAgreementReportedToServer() const { return gdprAgreementReportedToServer_; }
        bool gdprUserHasLoggedInEver() const { return gdprUserHasLoggedInEver_; }
        bool isGdprAgreementAccepted() const;
        int64_t cacheHistoryPagesSecs() const { return cacheHistoryPagesSecs_; }
        int64_t cacheHistoryPagesCheckIntervalSecs() const { return cacheHistoryPagesCheckIntervalSecs_; }
        uint32_t appUpdateIntervalSecs() const { return appUpdateIntervalSecs_; }
        uint32_t miniAppUpdateIntervalSecs() const { return miniAppUpdateIntervalSecs_; }
        double recentsScrollingScale() const { return recentsScrollingScale_; }
        bool isRuVavivuvPluginEnabled() const { return ruVavivuvPluginEnabled_; }
        bool isTovrikPluginEnabled() const { return tovrikPluginEnabled_; }
        const std::string& getDevId() const { return devId_; }
        const std::string& getAttachPhoneUrl() const { return attachPhoneUrl_; }
        bool hasCustomDevId() const;

        void setFullLogEnabled(bool _on) { fullLog_ = _on; }
        void setUpdateble(bool _on) { updateble_ = _on; }
        void setShowMessageIds(bool _on) { showMessageIds_ = _on; }
        void setSaveRtpDumpsEnabled(bool _on) { saveRtpDumps_ = _on; }
        void setServerSearchEnabled(bool _on) { serverSearch_ = _on; }
        void setNetCompressionEnabled(bool _on) { netCompression_ = _on; }
        void setWatchGuiMemoryEnabled(bool _on) { watchGuiMemory_ = _on; }
        void setShowSecondsInTimePicker(bool _on) { showSecondsInTimePicker_ = _on; }
        void setGdprAgreementReportedToServer(int32_t _state) { gdprAgreementReportedToServer_ = _state; }
        // The developer device id comes from the environment variable PALVEX_CUSTOM_DEV_ID;
        // without it devId stays empty.
        void setCustomDevId(bool _on);
        void setShowMessageIdsChanged(bool _changed) { showMessageIdsChanged_ = _changed; }

    private:
        bool contextMenuFeaturesUnlocked_ = false;
        bool serverHistoryEnabled_ = false;
        bool crashEnabled_ = false;
        bool testingEnabled_ = false;
        bool fullLog_ = false;
        bool updateble_ = false;
        bool showMessageIds_ = false;
        bool saveRtpDumps_ = false;
        bool serverSearch_ = true;
        bool showHiddenThemes_ = false;
        bool sysCrashHandlerEnabled_ = false;
        bool netCompression_ = true;
        bool webViewSslCheck_ = true;
        bool showSecondsInTimePicker_ = false;
        bool watchGuiMemory_ = false;
        bool showMessageIdsChanged_ = false;
        bool gdprUserHasAgreed_ = false;
        int32_t gdprAgreementReportedToServer_ = 0;
        bool gdprUserHasLoggedInEver_ = false;
        int32_t cacheHistoryPagesSecs_ = 0;
        int32_t cacheHistoryPagesCheckIntervalSecs_ = 0;
        uint32_t appUpdateIntervalSecs_ = 0;
        uint32_t miniAppUpdateIntervalSecs_ = 0;
        double recentsScrollingScale_ = 0.0;
        bool ruVavivuvPluginEnabled_ = false;
        bool tovrikPluginEnabled_ = false;
        std::string devId_;
        std::string attachPhoneUrl_;
    };

    using AppConfigUptr = std::unique_ptr<AppConfig>;

    // The current configuration; null until the first "app_config".
    const AppConfig* getAppConfig();
    void setAppConfig(AppConfigUptr _config);

    // Sends "change_app_config" (when _postToCore) and installs a copy of _config when the core
    // answers, whatever the answer says; without posting it installs the copy at once.
    void modifyAppConfig(AppConfig _config, std::function<void(core::icollection*)> _callback = {}, QObject* _owner = nullptr,
                         bool _postToCore = true);
} // namespace Ui
