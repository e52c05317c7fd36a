#pragma once

#include <unordered_map>

#include <QObject>
#include <QString>

namespace Logic
{
    // The display names of contacts and chats, as far as the GUI knows them.
    class FriendlyContainer : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        void friendlyChanged(const QString& _aimId, const QString& _friendly);

    public:
        // The display name; the id itself when none is known.
        QString getFriendly(const QString& _aimId) const;
        void updateFriendly(const QString& _aimId, const QString& _friendly);

    private:
        std::unordered_map<QString, QString> names_;
    };

    // Made on first use.
    FriendlyContainer* GetFriendlyContainer();
    // Lets the container go (deleteLater); the next use makes a new one.
    void ResetFriendlyContainer();
} // namespace Logic
