#pragma once

#include <QObject>
#include <QString>

namespace Utils::MiniApps
{
    QString getTasksId();
    QString getMailId();
} // namespace Utils::MiniApps

namespace Logic
{
    // The mini apps of the signed-in account; it holds none yet.
    class MiniAppsContainer : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        void updateApps();

    public:
        bool hasApp(const QString& _id) const;
        bool isAppEnabled(const QString& _id) const;
    };

    // The single container, created again, empty, after a reset.
    MiniAppsContainer* getMiniAppsContainer();
    void ResetMiniAppsContainer();
} // namespace Logic
