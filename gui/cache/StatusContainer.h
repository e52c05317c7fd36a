#pragma once

#include <unordered_map>

#include <QObject>
#include <QString>

#include "gui/statuses/Status.h"

namespace Logic
{
    // The statuses of users, as far as the GUI knows them.
    class StatusContainer : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        void statusChanged(const QString& _aimId);

    public:
        // An empty status when none is known.
        Statuses::Status getStatus(const QString& _aimId) const;
        void setStatus(const QString& _aimId, const Statuses::Status& _status);

    private:
        std::unordered_map<QString, Statuses::Status> statuses_;
    };

    // Made on first use.
    StatusContainer* GetStatusContainer();
    // Lets the container go (deleteLater); the next use makes a new one.
    void ResetStatusContainer();
} // namespace Logic
