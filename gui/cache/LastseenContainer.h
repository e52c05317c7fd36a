#pragma once

#include <unordered_map>

#include <QObject>
#include <QString>

#include "gui/types/lastseen.h"

namespace Logic
{
    // The last-seen states of users, as far as the GUI knows them.
    class LastseenContainer : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        void lastseenChanged(const QString& _aimId);

    public:
        // No time and active when nothing is known.
        Data::LastSeen getLastSeen(const QString& _aimId) const;
        void setLastSeen(const QString& _aimId, const Data::LastSeen& _lastseen);
        void setContactLastSeen(const QString& _aimId, const Data::LastSeen& _lastseen) { setLastSeen(_aimId, _lastseen); }
        // Stored as online now (time 0, active).
        bool isOnline(const QString& _aimId) const;
        // Records the contact as a bot; nothing for an empty id.
        void setContactBot(const QString& _aimId);

    private:
        std::unordered_map<QString, Data::LastSeen> states_;
    };

    // Made on first use.
    LastseenContainer* getLastSeenContainer();
    // Lets the container go (deleteLater); the next use makes a new one.
    void ResetLastSeenContainer();
} // namespace Logic
