#pragma once

#include <deque>

#include <QObject>
#include <QStringList>

namespace SuperApp
{
    // The way back through apps opened one from another. Apps that leave it are reported, so
    // that their back controls can be hidden.
    class History : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        void removedAppsFromGlobalHistory(const QStringList& appsId);

    public:
        explicit History(QObject* _parent = nullptr);

        // A switch from one app to another made by opening it from the first.
        void add(const QString& _from, const QString& _to);
        // The app to return to, or empty.
        QString back();
        void clear();
        QString last() const;
        QStringList entries() const;

    private:
        QString lastFrom_;
        QString lastTo_;
        std::deque<QString> entries_;
    };
} // namespace SuperApp
