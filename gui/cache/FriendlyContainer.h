#pragma once

#include <cstdint>
#include <unordered_map>

#include <QObject>
#include <QString>

#include "gui/types/friendly.h"

namespace Logic
{
    // The one cache of display names: every widget that shows a contact or a chat by name asks it.
    // Entries are never dropped; the core's "friendly/update" keeps them current.
    class FriendlyContainer : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        void friendlyChanged(const QString& _aimid, const QString& _friendly);
        void friendlyChanged2(const QString& _aimid, const Data::Friendly& _friendly);

    public Q_SLOTS:
        void onFriendlyChangedFromCore(const QString& _aimId, const Data::Friendly& _friendly);

    public:
        FriendlyContainer();
        ~FriendlyContainer() override;

        // The stored record; a made-up one from the id itself when no name is stored.
        Data::Friendly getFriendlyData(const QString& _aimId) const;
        // The display name; the id itself when none is known.
        QString getFriendly(const QString& _aimId) const;
        // An e-mail-like id of a person is shown as it is; otherwise the nick.
        QString getFriendlyOrEmail(const QString& _aimId) const;
        bool getOfficial(const QString& _aimId) const;
        // The official mark learned outside the core's names; an unknown id keeps showing itself.
        void setOfficial(const QString& _aimId, bool _official);

        // A name learned outside the core's announcements; keeps the flags of a known id.
        void updateFriendly(const QString& _aimId, const QString& _friendly, const QString& _nick = QString());
        // Asks the core who the id is while no name is stored; the sequence number, or 0.
        int64_t requestIdInfo(const QString& _aimId) const;
        // Asks the core for the name, or answers at once from memory.
        void requestFriendly(const QString& _aimId);

    private:
        const Data::Friendly* stored(const QString& _aimId) const;

        std::unordered_map<QString, Data::Friendly> names_;
    };

    // Made on first use.
    FriendlyContainer* GetFriendlyContainer();
    // Lets the container go (deleteLater); the next use makes a new one.
    void ResetFriendlyContainer();
} // namespace Logic
