#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include "gui/main_window/mini_apps/MiniAppParameters.h"

namespace Utils::MiniApps
{
    QString getTasksId();
    QString getMailId();
    QString getCalendarId();
    QString getSharedMiniAppId();
    QString getMessengerId();
    QString getSettingsId();
    QString getCallsId();
    QString getVoipId();
    QString getContactsId();
    QString getAmailId();
    QString getTovrikPluginId();

    // The apps shown inside the messenger page.
    bool isMessengerApp(const QString& _id);
    // Every app but the messenger's own and the desktop mail plug-in.
    bool isWebApp(const QString& _id);
    bool isAmailApp(const QString& _id);
    bool isMelkApp(const QString& _id);
    // 0 "native", 1 "miniapp", 2 "webapp", 3 anything else.
    int appTypeFromString(const QString& _type);
} // namespace Utils::MiniApps

namespace Ui
{
    // One mini app's description; empty (not valid) until the container reads apps.
    class MiniApp
    {
    public:
        bool isValid() const { return !id_.isEmpty(); }
        bool isEnabled() const { return enabled_; }
        bool isExternal() const { return external_; }
        bool needsAuth() const { return needsAuth_; }
        int type() const { return type_; }
        const QString& id() const { return id_; }
        const QString& name() const { return name_; }
        QString url(bool _dark) const;
        QString icon(bool _active) const { return _active ? iconActive_ : icon_; }
        QPixmap iconPixmap(bool) const { return {}; }
        // "AS %1Page" with the id's first letter in upper case.
        QString accessibleName() const;

    private:
        QString id_;
        QString name_;
        QString url_;
        QString darkUrl_;
        QString icon_;
        QString iconActive_;
        int type_ = 3;
        bool enabled_ = false;
        bool external_ = false;
        bool needsAuth_ = false;
    };
} // namespace Ui

namespace Logic
{
    // Whether removing an app also drops its web page.
    enum class KeepWebPage
    {
        yes = 0,
        no = 1,
    };

    // The mini apps of the signed-in account; it holds none yet.
    class MiniAppsContainer : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        void appIconUpdated(const QString& _id);
        void updateApps(const QString& _selectedId = QString());
        void updateAppFields(const QString& _id);
        void removeTab(const QString& _id);
        void removeApp(const QString& _id, Logic::KeepWebPage _keepAppPage);
        void removeHiddenPage(const QString& _id);
        void requestAppWithParam(const QString& _id, const Utils::MiniApps::OpenParameters& _param);
        void serviceWorkerPolicyChanged(const QString& _id, bool _enabled);

    public Q_SLOTS:
        void onAppHidden(const QString&) {}

    public:
        QStringList appIds() const { return appIds_; }
        // The order of the apps as read; their records come with the mini apps.
        void setAppIds(const QStringList& _ids) { appIds_ = _ids; }
        Ui::MiniApp app(const QString&) const { return {}; }
        bool isLoaded() const { return true; }
        bool hasApp(const QString& _id) const;
        bool isAppEnabled(const QString& _id) const;
        void setSelectedAppId(const QString& _id) { selectedAppId_ = _id; }

    private:
        QString selectedAppId_;
        QStringList appIds_;
    };

    // The single container, created again, empty, after a reset.
    MiniAppsContainer* getMiniAppsContainer();
    void ResetMiniAppsContainer();
} // namespace Logic

Q_DECLARE_METATYPE(Logic::KeepWebPage)
