#include "gui/main_window/contact_list/InfoStorage.h"

#include <QtDebug>

#include "gui/core_dispatcher.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/utils/features.h"

namespace Logic
{
    namespace info_storage_detail
    {
        const QString& readonlyRole()
        {
            static const QString role = QStringLiteral("readonly");
            return role;
        }
    } // namespace info_storage_detail

    InfoStorage::InfoStorage(QObject* _parent) : QObject(_parent) {}

    void InfoStorage::init()
    {
        auto d = Ui::getDispatcher();
        if (!d)
            return;
        connect(d, &Ui::core_dispatcher::chatInfo, this, &InfoStorage::onChatInfo, Qt::UniqueConnection);
        connect(d, &Ui::core_dispatcher::chatInfoFailed, this, &InfoStorage::onChatInfoFailed, Qt::UniqueConnection);
        connect(d, &Ui::core_dispatcher::idInfo, this, &InfoStorage::onIdInfo, Qt::UniqueConnection);
        connect(d, &Ui::core_dispatcher::userInfo, this, &InfoStorage::onUserInfo, Qt::UniqueConnection);
    }

    void InfoStorage::addChatInfo(const Data::ChatInfo& _info)
    {
        if (_info.aimId.isEmpty())
        {
            qWarning().noquote() << "null ChatInfo";
            return;
        }
        const auto& id = _info.aimId;
        const QString previous = ChatInfos_.value(id).yourRole;
        ChatInfos_.insert(id, _info);

        QString role = _info.yourRole;
        if (_info.youPending)
            role = QStringLiteral("pending");
        else if (!_info.youMember || role.isEmpty())
            role = QStringLiteral("notamember");

        if (role != previous)
            GetContactListModel()->setYourRole(id, role);
        // the stored role is always the effective one
        ChatInfos_[id].yourRole = role;

        if (_info.youMember && !_info.yourRole.isEmpty())
            NotMemberChats_.remove(id);
        else
            NotMemberChats_.insert(id);
        FailedChats_.remove(id);
    }

    void InfoStorage::setYourRole(const QString& _aimId, const QString& _role)
    {
        ChatInfos_[_aimId].yourRole = _role;
    }

    void InfoStorage::setContactDeleted(const QString& _aimId, bool _deleted)
    {
        const auto before = DeletedContacts_.size();
        if (_deleted)
            DeletedContacts_.insert(_aimId);
        else
            DeletedContacts_.remove(_aimId);
        if (DeletedContacts_.size() != before)
            Q_EMIT contactDeletedStateChanged(_aimId);
    }

    void InfoStorage::setThreadsAutoSubscribeWithExisting(const QString& _aimId, bool _value)
    {
        if (const auto it = ChatInfos_.find(_aimId); it != ChatInfos_.end())
            it->threadsAutoSubscribeWithExisting = _value;
    }

    const Data::ChatInfo& InfoStorage::chat(const QString& _aimId) const
    {
        static const Data::ChatInfo empty;
        const auto it = ChatInfos_.constFind(_aimId);
        return it == ChatInfos_.cend() ? empty : *it;
    }

    Data::ChatInfo InfoStorage::getChatInfo(const QString& _aimId) const
    {
        return chat(_aimId);
    }
    QString InfoStorage::getName(const QString& _aimId) const
    {
        return chat(_aimId).name;
    }
    QString InfoStorage::getAbout(const QString& _aimId) const
    {
        return chat(_aimId).about;
    }
    QString InfoStorage::getRules(const QString& _aimId) const
    {
        return chat(_aimId).rules;
    }
    QString InfoStorage::getYourRole(const QString& _aimId) const
    {
        return chat(_aimId).yourRole;
    }
    QString InfoStorage::getStamp(const QString& _aimId) const
    {
        return chat(_aimId).stamp;
    }

    QString InfoStorage::getChatIdByStamp(const QString& _stamp) const
    {
        for (auto it = ChatInfos_.cbegin(); it != ChatInfos_.cend(); ++it)
        {
            if (it->stamp == _stamp)
                return it.key();
        }
        return {};
    }

    bool InfoStorage::isChannel(const QString& _aimId) const
    {
        return chat(_aimId).defaultRole == info_storage_detail::readonlyRole();
    }
    bool InfoStorage::isReadonly(const QString& _aimId) const
    {
        return chat(_aimId).yourRole == info_storage_detail::readonlyRole();
    }
    bool InfoStorage::isPublic(const QString& _aimId) const
    {
        return chat(_aimId).isPublic;
    }
    bool InfoStorage::isJoinModeration(const QString& _aimId) const
    {
        return chat(_aimId).approvedJoin;
    }
    bool InfoStorage::isTrustRequired(const QString& _aimId) const
    {
        return chat(_aimId).trustRequired;
    }
    bool InfoStorage::hasFedUsers(const QString& _aimId) const
    {
        return chat(_aimId).federatedUsers;
    }

    bool InfoStorage::isThreadsAutoSubscribeWithExisting(const QString& _aimId) const
    {
        return chat(_aimId).threadsAutoSubscribeWithExisting;
    }

    bool InfoStorage::isThreadsEnabled(const QString& _aimId) const
    {
        return Utils::isThreadsEnabled() && chat(_aimId).threadsEnabled;
    }

    Data::UserInfo InfoStorage::getUserInfo(const QString& _aimId) const
    {
        return UserInfos_.value(_aimId);
    }
    bool InfoStorage::isBot(const QString& _aimId) const
    {
        return UserInfos_.value(_aimId).isBot;
    }
    bool InfoStorage::isChatInfoFailed(const QString& _aimId) const
    {
        return FailedChats_.contains(_aimId);
    }
    bool InfoStorage::isNotMember(const QString& _aimId) const
    {
        return NotMemberChats_.contains(_aimId);
    }
    bool InfoStorage::isContactDeleted(const QString& _aimId) const
    {
        return DeletedContacts_.contains(_aimId);
    }

    void InfoStorage::onChatInfo(qlonglong, const std::shared_ptr<Data::ChatInfo>& _info, int)
    {
        if (!_info)
        {
            qWarning().noquote() << "null ChatInfo";
            return;
        }
        addChatInfo(*_info);
    }

    void InfoStorage::onChatInfoFailed(qlonglong, core::group_chat_info_errors _error, const QString& _aimId)
    {
        if (_error == core::group_chat_info_errors::not_in_chat)
            FailedChats_.insert(_aimId);
    }

    void InfoStorage::onIdInfo(int64_t, const Data::IdInfo& _info)
    {
        if (_info.isChatInfo())
            ChatInfos_[_info.sn].stamp = _info.stamp;
    }

    void InfoStorage::onUserInfo(int64_t, const QString& _aimId, const Data::UserInfo& _info)
    {
        // a blocked account counts as deleted
        const bool deleted = _info.lastseen.state() == Data::LastSeen::State::blocked;
        if (deleted)
            BlockedAccounts_.insert(_aimId);
        else
            BlockedAccounts_.remove(_aimId);
        if (deleted)
            UserInfos_.remove(_aimId);
        else
            UserInfos_.insert(_aimId, _info);
        setContactDeleted(_aimId, deleted);
    }
} // namespace Logic
