#pragma once

#include <cstdint>
#include <memory>

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVector>

#include "gui/types/lastseen.h"

namespace core
{
    class coll_helper;
}

namespace Data
{
    struct ChatMemberInfo
    {
        QString aimId;
        QString role;
        LastSeen lastseen;
        QDateTime canRemoveTill;
        bool isCreator = false;
    };

    // A group chat or channel as the core describes it.
    struct ChatInfo
    {
        QString aimId;
        QString name;
        QString location;
        QString about;
        QString rules;
        QString yourRole;
        QString owner;
        QString membersVersion;
        QString infoVersion;
        QString stamp;
        QString creator;
        QString defaultRole;
        QString inviter;
        int32_t createTime = -1;
        int32_t adminsCount = -1;
        int32_t membersCount = -1;
        int32_t friendsCount = -1;
        int32_t blockedCount = -1;
        int32_t pendingCount = -1;
        int32_t yourInvitesCount = -1;
        bool youBlocked = false;
        bool youPending = false;
        bool isPublic = false;
        bool approvedJoin = false;
        bool threadsEnabled = false;
        bool isLive = false;
        bool isControlled = false;
        bool youMember = false;
        bool trustRequired = false;
        bool threadsAutoSubscribe = false;
        bool threadsAutoSubscribeWithExisting = false;
        bool federatedUsers = false;
        QVector<ChatMemberInfo> members;
    };

    struct ChatMembersPage
    {
        QString aimId;
        QString cursor;
        QVector<ChatMemberInfo> members;
    };

    struct ChatContacts
    {
        QString aimId;
        QString cursor;
        QVector<QString> members;
    };

    struct ChatsHomePage
    {
        QVector<ChatInfo> chats;
        QString newTag;
        bool needRestart = false;
        bool finished = false;
    };

    ChatInfo unserializeChatInfo(const core::coll_helper& _coll);
    // With an empty creator id every admin counts as a creator.
    QVector<ChatMemberInfo> unserializeChatMembers(const core::coll_helper& _coll, const QString& _creator);
    ChatMembersPage unserializeChatMembersPage(const core::coll_helper& _coll);
    ChatContacts unserializeChatContacts(const core::coll_helper& _coll);
    ChatsHomePage unserializeChatsHome(const core::coll_helper& _coll);

    // What the signed-in user may do in a chat; false for a null pointer.
    bool isYouAdmin(const std::shared_ptr<ChatInfo>& _info);
    bool isYouAdminOrModer(const std::shared_ptr<ChatInfo>& _info);
    bool isYouMember(const std::shared_ptr<ChatInfo>& _info);
    bool isReadonlyByDefault(const std::shared_ptr<ChatInfo>& _info);
    bool isChatControlled(const std::shared_ptr<ChatInfo>& _info);
    bool isYouReadonly(const ChatInfo& _info);
} // namespace Data

Q_DECLARE_METATYPE(Data::ChatMemberInfo)
Q_DECLARE_METATYPE(Data::ChatMemberInfo*)
Q_DECLARE_METATYPE(Data::ChatInfo)
Q_DECLARE_METATYPE(std::shared_ptr<Data::ChatInfo>)
Q_DECLARE_METATYPE(std::shared_ptr<Data::ChatMembersPage>)
Q_DECLARE_METATYPE(std::shared_ptr<Data::ChatContacts>)
Q_DECLARE_METATYPE(QVector<Data::ChatInfo>)
Q_DECLARE_METATYPE(QVector<Data::ChatMemberInfo>)
