// The per-chat directory beside the contact list's rows: counters, drafts, scheduled counts,
// gallery counters and threads, and the queries that fall back to the chat information.
#include "gui/main_window/contact_list/ContactListModel.h"

#include <QLoggingCategory>

#include "common.shared/utils/FedAimid.h"
#include "common.shared/utils/chat_id.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/contact_list/InfoStorage.h"
#include "gui/my_info.h"
#include "gui/utils/features.h"

namespace Logic
{
    namespace contact_list_lookups_detail
    {
        Q_LOGGING_CATEGORY(contactListLog, "contact_list")

        // An empty storage stands in while no dispatcher exists (early start-up, some tests).
        const InfoStorage& lookupStorage()
        {
            if (auto d = Ui::getDispatcher(); d && d->getInfoStorage())
                return *d->getInfoStorage();
            static const InfoStorage empty(nullptr);
            return empty;
        }

        InfoStorage* mutableInfoStorage()
        {
            auto d = Ui::getDispatcher();
            return d ? d->getInfoStorage() : nullptr;
        }
    } // namespace contact_list_lookups_detail

    using contact_list_lookups_detail::lookupStorage;

    void ContactListModel::connectLookups()
    {
        auto d = Ui::getDispatcher();
        if (!d)
            return;
        connect(d, &Ui::core_dispatcher::unreads, this, &ContactListModel::onUnreads);
        connect(d, &Ui::core_dispatcher::draft, this, &ContactListModel::onDraft);
        connect(d, &Ui::core_dispatcher::scheduledMessagesCount, this, &ContactListModel::onScheduledMessagesCount);
        connect(d, &Ui::core_dispatcher::dialogGalleryState, this, &ContactListModel::dialogGalleryState);
        connect(d, &Ui::core_dispatcher::threadUpdates, this, &ContactListModel::onThreadUpdates);
    }

    void ContactListModel::onUnreads(const QString& _contact, int _unreads, int _unreadMentions, bool _attention)
    {
        Unreads_[_contact] = {_unreads, _unreadMentions, _attention};
    }

    void ContactListModel::onDraft(const QString& _contact, const Data::Draft& _draft)
    {
        Drafts_[_contact] = !_draft.message.getText().isEmpty();
    }

    void ContactListModel::onScheduledMessagesCount(const QString& _contact, int _queuedCount)
    {
        ScheduledCounts_[_contact] = _queuedCount;
        Q_EMIT scheduledMessagesCountChanged(_contact);
    }

    void ContactListModel::dialogGalleryState(const QString& _aimId, const Data::DialogGalleryState& _state)
    {
        GalleryStates_[_aimId] = _state;
    }

    void ContactListModel::onThreadUpdates(const Data::ThreadUpdates& _updates)
    {
        for (const auto& update : _updates)
            updateThread(update.get());
    }

    void ContactListModel::messageBuddies(const Data::MessageBuddies& _buddies)
    {
        // the message record carries no parent topic yet, so only the thread itself is learnt
        for (const auto& buddy : _buddies)
        {
            if (buddy)
                updateThreadParent(buddy->threadId, nullptr);
        }
    }

    void ContactListModel::updateFromDlgState(const Data::DlgState& _dlgState)
    {
        if (_dlgState.aimId.isEmpty())
            return;
        Drafts_[_dlgState.aimId] = _dlgState.hasDraft();
        Unreads_[_dlgState.aimId] = {int(_dlgState.unreadCount), _dlgState.unreadMentionsCount, _dlgState.attention};
    }

    void ContactListModel::requestUnreadsAndDraft(const QString& _aimId)
    {
        auto d = Ui::getDispatcher();
        if (_aimId.isEmpty() || !d)
            return;
        if (!Unreads_.contains(_aimId))
            d->unreadsGet(_aimId);
        if (!Drafts_.contains(_aimId))
            d->draftGet(_aimId);
    }

    void ContactListModel::updateThreadParent(const QString& _threadId, const Data::ParentTopic* _topic)
    {
        if (_threadId.isEmpty())
            return;
        auto& record = Threads_[_threadId];
        const auto message =
            _topic && _topic->type() == Data::ParentTopic::Type::message ? static_cast<const Data::MessageParentTopic*>(_topic) : nullptr;
        if (!message || message->chat.isEmpty())
            return;
        record.ParentChatId_ = message->chat;
        record.ParentMsgId_ = message->msgId;

        // the core follows the updates of the threads it is told about
        auto d = Ui::getDispatcher();
        if (!d)
            return;
        const auto& storage = lookupStorage();
        if (storage.isNotMember(record.ParentChatId_) || storage.isChatInfoFailed(record.ParentChatId_))
            d->chatsThreadRemove(record.ParentChatId_, record.ParentMsgId_, _threadId);
        else
            d->chatsThreadAdd(record.ParentChatId_, record.ParentMsgId_, _threadId);
    }

    void ContactListModel::updateThread(const Data::ThreadUpdate* _update)
    {
        if (!_update || _update->threadId.isEmpty())
            return;
        Threads_[_update->threadId].IsSubscriber_ = _update->isSubscriber;
        updateThreadParent(_update->threadId, _update->parentTopic.get());
    }

    void ContactListModel::registerThread(const QString& _threadId)
    {
        updateThreadParent(_threadId, nullptr);
    }

    void ContactListModel::setThreadIsTask(const QString& _threadId, bool _value)
    {
        if (!_threadId.isEmpty())
            Threads_[_threadId].IsTask_ |= _value;
    }

    void ContactListModel::setThreadTaskAssignee(const QString& _threadId, const QString& _assignee)
    {
        if (!_threadId.isEmpty())
            Threads_[_threadId].TaskAssignee_ = _assignee;
    }

    void ContactListModel::setThreadTaskCreator(const QString& _threadId, const QString& _creator)
    {
        if (!_threadId.isEmpty())
            Threads_[_threadId].TaskCreator_ = _creator;
    }

    void ContactListModel::setChatStamp(const QString& _aimId, const QString& _stamp)
    {
        if (const auto it = kinds_.find(_aimId); !_aimId.isEmpty() && it != kinds_.end())
            it->second.stamp = _stamp;
    }

    void ContactListModel::setYourRole(const QString& _aimId, const QString& _role)
    {
        if (const auto it = kinds_.find(_aimId); it != kinds_.end() && it->second.role != _role)
        {
            qCInfo(contact_list_lookups_detail::contactListLog).noquote()
                << QStringLiteral("contact-list-debug setYourRole before, _aimId=%1, role=%2").arg(_aimId, _role);
            it->second.role = _role;
        }
        if (auto storage = contact_list_lookups_detail::mutableInfoStorage())
            storage->setYourRole(_aimId, _role);
        Q_EMIT yourRoleChanged(_aimId);
    }

    int ContactListModel::getUnreadsCount(const QString& _aimId) const
    {
        return Unreads_.value(_aimId).unreads;
    }
    bool ContactListModel::hasUnreadMentions(const QString& _aimId) const
    {
        return Unreads_.value(_aimId).mentions > 0;
    }
    bool ContactListModel::getAttention(const QString& _aimId) const
    {
        return Unreads_.value(_aimId).attention;
    }
    bool ContactListModel::hasUnreadsInfo(const QString& _aimId) const
    {
        return Unreads_.contains(_aimId);
    }
    bool ContactListModel::hasDraft(const QString& _aimId) const
    {
        return Drafts_.value(_aimId, false);
    }
    bool ContactListModel::hasDraftInfo(const QString& _aimId) const
    {
        return Drafts_.contains(_aimId);
    }

    int ContactListModel::getScheduledMessagesCount(const QString& _aimId) const
    {
        if (const auto it = ScheduledCounts_.constFind(_aimId); it != ScheduledCounts_.cend())
            return *it;
        if (auto d = Ui::getDispatcher())
            d->scheduledMessagesGet(_aimId, true);
        return 0;
    }

    const Data::DialogGalleryState& ContactListModel::getDialogGalleryState(const QString& _aimId, int _mode) const
    {
        static const Data::DialogGalleryState empty;
        const auto it = GalleryStates_.find(_aimId);
        const auto& state = it == GalleryStates_.end() ? empty : it->second;
        if (_mode == 1 && state.isEmpty())
        {
            if (auto d = Ui::getDispatcher())
                d->requestGalleryState(_aimId);
        }
        return state;
    }

    bool ContactListModel::isThread(const QString& _aimId) const
    {
        return !_aimId.isEmpty() && (Threads_.find(_aimId) != Threads_.end() || kind(_aimId).isThread);
    }

    std::optional<QString> ContactListModel::getThreadParentChat(const QString& _threadId) const
    {
        const auto t = thread(_threadId);
        return t && !t->ParentChatId_.isEmpty() ? std::optional<QString>(t->ParentChatId_) : std::nullopt;
    }

    bool ContactListModel::isThreadSubscriber(const QString& _threadId) const
    {
        const auto t = thread(_threadId);
        return t && t->IsSubscriber_;
    }

    bool ContactListModel::isTaskThread(const QString& _threadId) const
    {
        const auto t = thread(_threadId);
        return t && t->IsTask_;
    }

    int64_t ContactListModel::getThreadParentMessageId(const QString& _threadId) const
    {
        const auto t = thread(_threadId);
        return t && !t->ParentChatId_.isEmpty() ? t->ParentMsgId_ : -1;
    }

    QString ContactListModel::getThreadTaskAssignee(const QString& _threadId) const
    {
        const auto t = thread(_threadId);
        return t ? t->TaskAssignee_ : QString();
    }

    QString ContactListModel::getThreadTaskCreator(const QString& _threadId) const
    {
        const auto t = thread(_threadId);
        return t ? t->TaskCreator_ : QString();
    }

    QString ContactListModel::getYourRole(const QString& _aimId) const
    {
        const auto i = item(_aimId);
        return i ? i->role : lookupStorage().getYourRole(_aimId);
    }

    QString ContactListModel::getChatStamp(const QString& _aimId) const
    {
        const auto i = _aimId.isEmpty() ? nullptr : item(_aimId);
        return i ? i->stamp : lookupStorage().getStamp(_aimId);
    }

    bool ContactListModel::isYouAdmin(const QString& _aimId) const
    {
        const auto role = getYourRole(_aimId);
        return role == u"admin" || role == u"moder";
    }

    bool ContactListModel::isActiveMember(const QString& _aimId) const
    {
        const bool readonly = isReadonly(_aimId);
        const bool channel = !_aimId.isEmpty() && isChannel(_aimId);
        const auto& storage = lookupStorage();
        if (storage.isNotMember(_aimId) || storage.isChatInfoFailed(_aimId))
            return false;
        // a channel's reader still takes part
        return !(readonly && !channel);
    }

    bool ContactListModel::canWriteToThreads(const QString& _parentChat) const
    {
        const auto& storage = lookupStorage();
        if (storage.isNotMember(_parentChat) || storage.isChatInfoFailed(_parentChat))
            return false;
        // a channel's readers may still answer in its threads
        return !isReadonly(_parentChat) || isChannel(_parentChat);
    }

    bool ContactListModel::isReadonly(const QString& _aimId) const
    {
        if (const auto i = item(_aimId))
            return i->isReadonly;
        if (const auto contact = getContactItem(_aimId))
            return contact->isReadonly();
        return lookupStorage().isReadonly(_aimId);
    }

    bool ContactListModel::isChannel(const QString& _aimId) const
    {
        if (_aimId.isEmpty())
            return false;
        if (const auto i = item(_aimId))
            return i->isChannel;
        if (const auto contact = getContactItem(_aimId))
            return contact->isChannel();
        return lookupStorage().isChannel(_aimId);
    }

    bool ContactListModel::isBot(const QString& _aimId) const
    {
        if (const auto i = item(_aimId))
            return i->isBot;
        if (const auto contact = getContactItem(_aimId))
            return contact->isBot();
        return lookupStorage().isBot(_aimId);
    }

    bool ContactListModel::isOfficial(const QString& _aimId) const
    {
        const auto i = item(_aimId);
        return i && i->isOfficial;
    }

    bool ContactListModel::isPublic(const QString& _aimId) const
    {
        const auto i = item(_aimId);
        return i ? i->isPublic : lookupStorage().isPublic(_aimId);
    }

    bool ContactListModel::isTrustRequired(const QString& _aimId) const
    {
        return !_aimId.isEmpty() && Utils::isRestrictedFilesEnabled() && lookupStorage().isTrustRequired(_aimId);
    }

    bool ContactListModel::hasFedUsers(const QString& _aimId) const
    {
        const auto i = item(_aimId);
        return i ? i->hasFedUsers : lookupStorage().hasFedUsers(_aimId);
    }

    bool ContactListModel::isFederated(const QString& _aimId) const
    {
        if (FedAimid::isFedAimid(_aimId))
        {
            const FedAimid fed(_aimId);
            if (!fed.isValid())
                return false;
            const auto myInfo = Ui::getMyInfo();
            if (!myInfo || fed.tenantId() != myInfo->tenantId())
                return true;
            return fed.isChat() && hasFedUsers(_aimId);
        }
        return common::utils::isChat(_aimId) && hasFedUsers(_aimId);
    }

    bool ContactListModel::checkContactFlag(const QString& _aimId) const
    {
        const auto i = item(_aimId);
        return i && !i->notInList;
    }

    int ContactListModel::getOutgoingMsgCount(const QString& _aimId) const
    {
        const auto i = item(_aimId);
        return i ? i->outgoingMsgCount : -2;
    }
} // namespace Logic
