#pragma once

#include <cstdint>
#include <memory>

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include "gui/types/chat_info.h"
#include "gui/types/chat_info_errors.h"
#include "gui/types/idinfo.h"
#include "gui/types/user_info.h"

namespace Logic
{
    // What the GUI has learnt about chats and users outside the contact list. A missing id reads
    // as an empty record.
    class InfoStorage : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        // the id entered or left the deleted accounts
        void contactDeletedStateChanged(const QString& _aimid);

    public:
        explicit InfoStorage(QObject* _parent);

        // Listens to the dispatcher; called once at start-up.
        void init();

        void addChatInfo(const Data::ChatInfo& _info);
        void setYourRole(const QString& _aimId, const QString& _role);
        void setContactDeleted(const QString& _aimId, bool _deleted);
        void setThreadsAutoSubscribeWithExisting(const QString& _aimId, bool _value);

        Data::ChatInfo getChatInfo(const QString& _aimId) const;
        QString getName(const QString& _aimId) const;
        QString getAbout(const QString& _aimId) const;
        QString getRules(const QString& _aimId) const;
        QString getYourRole(const QString& _aimId) const;
        QString getStamp(const QString& _aimId) const;
        // The first chat (in no set order) with that stamp; empty when none.
        QString getChatIdByStamp(const QString& _stamp) const;
        bool isChannel(const QString& _aimId) const;
        bool isReadonly(const QString& _aimId) const;
        bool isPublic(const QString& _aimId) const;
        bool isJoinModeration(const QString& _aimId) const;
        bool isTrustRequired(const QString& _aimId) const;
        bool hasFedUsers(const QString& _aimId) const;
        bool isThreadsAutoSubscribeWithExisting(const QString& _aimId) const;
        bool isThreadsEnabled(const QString& _aimId) const;
        Data::UserInfo getUserInfo(const QString& _aimId) const;
        bool isBot(const QString& _aimId) const;
        bool isChatInfoFailed(const QString& _aimId) const;
        bool isNotMember(const QString& _aimId) const;
        bool isContactDeleted(const QString& _aimId) const;
        // the user information reported the account as blocked
        bool isBlockedAccount(const QString& _aimId) const { return BlockedAccounts_.contains(_aimId); }

        void onChatInfo(qlonglong _seq, const std::shared_ptr<Data::ChatInfo>& _info, int _membersLimit);
        void onChatInfoFailed(qlonglong _seq, core::group_chat_info_errors _error, const QString& _aimId);
        void onIdInfo(int64_t _seq, const Data::IdInfo& _info);
        void onUserInfo(int64_t _seq, const QString& _aimId, const Data::UserInfo& _info);

    private:
        // the stored record, or an empty one
        const Data::ChatInfo& chat(const QString& _aimId) const;

        QHash<QString, Data::ChatInfo> ChatInfos_;
        QHash<QString, Data::UserInfo> UserInfos_;
        QSet<QString> FailedChats_;
        QSet<QString> NotMemberChats_;
        QSet<QString> DeletedContacts_;
        QSet<QString> BlockedAccounts_;
    };
} // namespace Logic
