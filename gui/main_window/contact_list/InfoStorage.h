#pragma once

#include <QObject>
#include <QSet>
#include <QString>

namespace Logic
{
    // What the GUI has learnt about chats and users outside the contact list.
    class InfoStorage : public QObject
    {
        Q_OBJECT

    public:
        explicit InfoStorage(QObject* _parent);

        // Deleted contacts, as the contact list reports them.
        void setContactDeleted(const QString& _aimId, bool _deleted);
        bool isContactDeleted(const QString& _aimId) const { return deletedContacts_.contains(_aimId); }

    private:
        QSet<QString> deletedContacts_;
    };
} // namespace Logic
