#pragma once

#include <cstdint>
#include <memory>

#include <QMap>
#include <QMetaType>
#include <QString>

#include "gui/types/lastseen.h"
#include "gui/utils/svg_utils.h"

namespace core
{
    class coll_helper;
}

namespace Data
{
    // A person or a chat as the contact list and presences describe it.
    class Buddy
    {
    public:
        // filled by the models and views that show the buddy
        Utils::StyledPixmap pixmap1;
        Utils::StyledPixmap pixmap2;
        Utils::StyledPixmap pixmap3;
        LastSeen lastseen;
        QString aimId;
        QString friendly;
        QString abContactName;
        QString userType;
        QString statusMsg;
        QString otherNumber;
        QString iconId;
        QString bigIconId;
        QString largeIconId;
        int32_t groupId = -1;
        int32_t modelCounter = 0;
        int32_t outgoingMsgCount = 0;
        bool isChat = false;
        bool isMuted = false;
        bool counterEnabled = true;
        bool modelFlag1 = false;
        bool isLiveChat = false;
        bool isOfficial = false;
        bool isPublic = false;
        bool isChannel = false;
        bool isDeleted = false;
        bool modelFlag2 = false;
        bool modelFlag3 = false;
        bool isBot = false;
        bool modelFlag4 = false;
    };

    // An entry of the contact list.
    class Contact : public Buddy
    {
    public:
        virtual ~Contact() = default;
        // The name, or the id while there is none.
        virtual QString getDisplayName() const { return friendly.isEmpty() ? aimId : friendly; }
        virtual int getType() const { return type; }

        int32_t type = 0;
    };

    // A group of the contact list.
    class GroupBuddy
    {
    public:
        int32_t id = -1;
        QString name;
        bool added = false;
        bool removed = false;
    };

    // The row of a group in the contact list.
    class Group : public Contact, public GroupBuddy
    {
    public:
        QString getDisplayName() const override { return name; }
        int getType() const override { return 1; }
    };

    // Every contact with the group it is listed in; ordered by pointer, not by the core's order.
    using ContactList = QMap<std::shared_ptr<Contact>, std::shared_ptr<GroupBuddy>>;

    // Fills _list from a contact-list message; _type gets its "type" (empty without one).
    void unserializeContactList(const core::coll_helper& _coll, ContactList& _list, QString& _type);
    std::shared_ptr<Buddy> unserializePresence(const core::coll_helper& _coll);
} // namespace Data

Q_DECLARE_METATYPE(std::shared_ptr<Data::ContactList>)
Q_DECLARE_METATYPE(std::shared_ptr<Data::Buddy>)
