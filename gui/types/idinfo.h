#pragma once

#include <cstdint>

#include <QMetaType>
#include <QString>

namespace core
{
    class coll_helper;
}

namespace Data
{
    // What a nick or an id resolves to: a user, a chat, or nothing.
    struct IdInfo
    {
        QString description;
        QString name;
        QString nick;
        QString sn;
        QString firstName;
        QString middleName;
        QString lastName;
        bool isBot = false;
        int64_t memberCount = 0;
        QString stamp;
        // 0 nothing found, 1 user, 2 chat
        int type = 0;

        bool isChatInfo() const { return type == 2; }
        bool isUserInfo() const { return type == 1; }
        // The name to show, built from the name parts where that is the user's choice.
        QString getName() const;
    };

    // An empty record (type 0) for an answer with "error".
    IdInfo unserializeIdInfo(const core::coll_helper& _coll);
} // namespace Data

Q_DECLARE_METATYPE(Data::IdInfo)
