#include "gui/main_window/mini_apps/MiniAppsContainer.h"

#include <QPointer>

namespace Utils::MiniApps
{
    QString getTasksId()
    {
        return QStringLiteral("tasks");
    }

    QString getMailId()
    {
        return QStringLiteral("mail");
    }

    QString getCalendarId()
    {
        return QStringLiteral("calendar");
    }

    QString getSharedMiniAppId()
    {
        return QStringLiteral("sharedMiniApp");
    }

    QString getMessengerId()
    {
        return QStringLiteral("messenger");
    }

    QString getSettingsId()
    {
        return QStringLiteral("settings");
    }

    QString getCallsId()
    {
        return QStringLiteral("calls");
    }

    QString getVoipId()
    {
        return QStringLiteral("voip");
    }

    QString getContactsId()
    {
        return QStringLiteral("contacts");
    }

    QString getAmailId()
    {
        return QStringLiteral("amail");
    }

    QString getTovrikPluginId()
    {
        return QStringLiteral("orvane.ws.mail");
    }

    bool isMessengerApp(const QString& _id)
    {
        static const QStringList ids = {QStringLiteral("messenger"),  QStringLiteral("settings"),   QStringLiteral("calls"),
                                        QStringLiteral("contacts"),   QStringLiteral("amail"),      QStringLiteral("melk-mail"),
                                        QStringLiteral("melk-calls"), QStringLiteral("melk-cloud"), QStringLiteral("account_delete")};
        return ids.contains(_id);
    }

    bool isWebApp(const QString& _id)
    {
        return !isMessengerApp(_id) && _id != getTovrikPluginId();
    }

    bool isAmailApp(const QString& _id)
    {
        return _id == getAmailId();
    }

    bool isMelkApp(const QString& _id)
    {
        return _id == QLatin1String("melk-mail") || _id == QLatin1String("melk-cloud") || _id == QLatin1String("melk-calls");
    }

    int appTypeFromString(const QString& _type)
    {
        if (_type == QLatin1String("native"))
            return 0;
        if (_type == QLatin1String("miniapp"))
            return 1;
        if (_type == QLatin1String("webapp"))
            return 2;
        return 3;
    }
} // namespace Utils::MiniApps

namespace Ui
{
    QString MiniApp::url(bool _dark) const
    {
        return (_dark && !darkUrl_.isEmpty()) || url_.isEmpty() ? darkUrl_ : url_;
    }

    QString MiniApp::accessibleName() const
    {
        if (id_.isEmpty())
            return QStringLiteral("InvalidMiniApp");
        return QStringLiteral("AS %1Page").arg(id_.left(1).toUpper() + id_.mid(1));
    }
} // namespace Ui

namespace Logic
{
    namespace mini_apps_container_detail
    {
        QPointer<MiniAppsContainer>& instance()
        {
            static QPointer<MiniAppsContainer> container;
            return container;
        }
    } // namespace mini_apps_container_detail

    bool MiniAppsContainer::hasApp(const QString&) const
    {
        return false;
    }

    bool MiniAppsContainer::isAppEnabled(const QString& _id) const
    {
        return hasApp(_id);
    }

    MiniAppsContainer* getMiniAppsContainer()
    {
        auto& c = mini_apps_container_detail::instance();
        if (!c)
            c = new MiniAppsContainer();
        return c;
    }

    void ResetMiniAppsContainer()
    {
        auto& c = mini_apps_container_detail::instance();
        if (c)
            c->deleteLater();
        c = nullptr;
    }
} // namespace Logic
