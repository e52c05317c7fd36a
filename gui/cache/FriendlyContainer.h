#pragma once

#include <unordered_map>
#include <unordered_set>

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
        // The official mark of a known id; false for an unknown one.
        bool getOfficial(const QString& _aimId) const { return officials_.count(_aimId) != 0; }
        void setOfficial(const QString& _aimId, bool _official)
        {
            if (_official)
                officials_.insert(_aimId);
            else
                officials_.erase(_aimId);
        }

    private:
        std::unordered_map<QString, QString> names_;
        std::unordered_set<QString> officials_;
    };

    // Made on first use.
    FriendlyContainer* GetFriendlyContainer();
    // Lets the container go (deleteLater); the next use makes a new one.
    void ResetFriendlyContainer();
} // namespace Logic
