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
} // namespace Utils::MiniApps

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
