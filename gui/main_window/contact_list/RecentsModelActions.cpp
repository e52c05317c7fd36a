#include <algorithm>

#include <QCoreApplication>
#include <QDebug>
#include <QObject>

#include "gui/core_dispatcher.h"
#include "gui/main_window/contact_list/Common.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/IgnoreModel.h"
#include "gui/main_window/contact_list/RecentsModel.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/dialog_utils.h"
#include "gui/utils/features.h"
#include "gui/utils/gui_coll_helper.h"

namespace Logic
{
    namespace recents_actions_detail
    {
        // Unread messages and the attention mark both make a chat worth jumping to.
        bool wantsAttention(const Data::DlgState& _state)
        {
            return _state.attention || (_state.unreadCount > 0 && isUnreadCounted(_state));
        }

        bool hasUnreadPart(const Data::DlgState& _state)
        {
            return _state.unreadCount != 0 || _state.yoursLastRead < _state.lastMsgId;
        }
    } // namespace recents_actions_detail

    Data::DlgState RecentsModel::getDlgState(const QString& _aimId, bool) const
    {
        const auto it = Indexes_.find(_aimId);
        if (it != Indexes_.end())
            return Dialogs_[*it];
        for (const auto& state : ThreadStates_)
        {
            if (state.aimId == _aimId)
                return state;
        }
        return Data::DlgState();
    }

    bool RecentsModel::isStranger(const QString& _aimId) const
    {
        return getDlgState(_aimId).stranger;
    }

    bool RecentsModel::isSuspicious(const QString& _aimId) const
    {
        const auto it = Indexes_.find(_aimId);
        return it != Indexes_.end() && Dialogs_[*it].suspicious;
    }

    int32_t RecentsModel::getTime(const QString& _aimId) const
    {
        const auto it = Indexes_.find(_aimId);
        return it == Indexes_.end() ? -1 : Dialogs_[*it].time;
    }

    int RecentsModel::getUnreadCount(const QString& _aimId) const
    {
        const auto it = Indexes_.find(_aimId);
        return it == Indexes_.end() ? 0 : int(Dialogs_[*it].unreadCount);
    }

    int RecentsModel::getMentionsCount(const QString& _aimId) const
    {
        const auto it = Indexes_.find(_aimId);
        return it == Indexes_.end() ? 0 : Dialogs_[*it].unreadMentionsCount;
    }

    int64_t RecentsModel::getLastMsgId(const QString& _aimId) const
    {
        const auto it = Indexes_.find(_aimId);
        return it == Indexes_.end() ? -1 : Dialogs_[*it].lastMsgId;
    }

    bool RecentsModel::hasAttention(const QString& _aimId) const
    {
        const auto it = Indexes_.find(_aimId);
        return it != Indexes_.end() && Dialogs_[*it].attention;
    }

    QString RecentsModel::firstAimId() const
    {
        return Dialogs_.isEmpty() ? QString() : Dialogs_.front().aimId;
    }

    bool RecentsModel::isPinned(const QString& _aimId) const
    {
        return getPins().contains(_aimId);
    }

    int RecentsModel::pinnedCount() const
    {
        return Utils::isPinChatsEnabled() ? getPins().size() : 0;
    }

    int RecentsModel::pinnedUnreadsCount() const
    {
        int total = 0;
        for (const auto& state : Dialogs_)
        {
            if (isPinned(state.aimId) && isUnreadCounted(state))
                total += int(state.unreadCount);
        }
        return total;
    }

    int RecentsModel::pinnedMutedMentionsCount() const
    {
        return int(std::count_if(Dialogs_.begin(), Dialogs_.end(),
                                 [this](const Data::DlgState& _s)
                                 { return _s.unreadMentionsCount > 0 && isPinned(_s.aimId) && GetContactListModel()->isMuted(_s.aimId); }));
    }

    bool RecentsModel::hasPinnedAttention() const
    {
        return std::any_of(Dialogs_.begin(), Dialogs_.end(),
                           [this](const Data::DlgState& _s) { return _s.attention && isPinned(_s.aimId); });
    }

    bool RecentsModel::hasPinnedMentions() const
    {
        return std::any_of(Dialogs_.begin(), Dialogs_.end(),
                           [this](const Data::DlgState& _s) { return _s.unreadMentionsCount > 0 && isPinned(_s.aimId); });
    }

    int RecentsModel::totalUnreads() const
    {
        int total = 0;
        for (const auto& state : Dialogs_)
        {
            if (isUnreadCounted(state) && !GetIgnoreModel()->contains(state.aimId))
                total += int(state.unreadCount);
        }
        return total;
    }

    bool RecentsModel::hasAttentionDialogs() const
    {
        return std::any_of(Dialogs_.begin(), Dialogs_.end(), [](const Data::DlgState& _s) { return _s.attention; });
    }

    bool RecentsModel::hasUnreads(const QSet<QString>& _aimIds) const
    {
        for (const auto& id : _aimIds)
        {
            const auto it = Indexes_.find(id);
            if (!id.isEmpty() && it != Indexes_.end() && (Dialogs_[*it].unreadCount > 0 || Dialogs_[*it].attention))
                return true;
        }
        return false;
    }

    QString RecentsModel::nextAimId(const QString& _aimId) const
    {
        const auto it = Indexes_.find(_aimId);
        return it == Indexes_.end() || *it + 1 >= Dialogs_.size() ? QString() : Dialogs_[*it + 1].aimId;
    }

    QString RecentsModel::prevAimId(const QString& _aimId) const
    {
        const auto it = Indexes_.find(_aimId);
        return it == Indexes_.end() || *it == 0 ? QString() : Dialogs_[*it - 1].aimId;
    }

    // No chat is archived yet, so the archive flag changes nothing.
    QString RecentsModel::nextUnreadAimId(const QString& _aimId, bool) const
    {
        const auto it = Indexes_.find(_aimId);
        const int position = it == Indexes_.end() ? -1 : *it;
        const int start = (position == -1 || position == Dialogs_.size() - 1) ? 0 : position + 1;
        for (int i = start; i < Dialogs_.size(); ++i)
        {
            if (recents_actions_detail::wantsAttention(Dialogs_[i]))
                return Dialogs_[i].aimId;
        }
        if (start == 0)
            return QString();
        for (const auto& state : Dialogs_)
        {
            if (recents_actions_detail::wantsAttention(state))
                return state.aimId == _aimId ? QString() : state.aimId;
        }
        return QString();
    }

    std::pair<int, int> RecentsModel::markAllAsRead()
    {
        const auto text = [](const char* _source) { return QCoreApplication::translate("popup_window", _source); };
        const bool confirmed =
            Utils::getConfirmation(text("Cancel"), text("Yes"), text("Do you really want mark all as read?"), text("Mark all as read"));
        if (!confirmed)
            return {0, 0};
        int chats = 0;
        int messages = 0;
        // the list may change under the attention requests; walk a copy of the ids
        const auto dialogs = Dialogs_;
        for (const auto& state : dialogs)
        {
            if (recents_actions_detail::hasUnreadPart(state))
            {
                messages += int(state.unreadCount);
                ++chats;
                if (auto d = Ui::getDispatcher())
                    d->dlgStateSetLastRead(state.aimId, state.lastMsgId, 1);
                const auto i = contactIndex(state.aimId);
                if (i.isValid())
                    Q_EMIT dataChanged(i, i);
                Q_EMIT updated();
            }
            else if (state.attention)
            {
                setAttention(state.aimId, false);
            }
        }
        return {chats, messages};
    }

    void RecentsModel::sendLastRead(const QString& _aimId, bool _allowed, int _mode)
    {
        const QString aimId = _aimId.isEmpty() ? GetContactListModel()->selectedContact() : _aimId;
        if (!_allowed || aimId.isEmpty())
            return;
        const int readAll = _mode == 0 ? 1 : 0;
        const auto it = Indexes_.find(aimId);
        if (it != Indexes_.end())
        {
            auto& state = Dialogs_[*it];
            if (!recents_actions_detail::hasUnreadPart(state))
                return;
            state.unreadCount = 0;
            if (auto d = Ui::getDispatcher())
                d->dlgStateSetLastRead(aimId, state.lastMsgId, readAll);
            const auto i = index(*it);
            Q_EMIT dataChanged(i, i);
            Q_EMIT updated();
            return;
        }
        for (auto& state : ThreadStates_)
        {
            if (state.aimId == aimId && recents_actions_detail::hasUnreadPart(state))
            {
                state.unreadCount = 0;
                if (auto d = Ui::getDispatcher())
                    d->dlgStateSetLastRead(aimId, state.lastMsgId, readAll);
                return;
            }
        }
    }

    void RecentsModel::setAttention(const QString& _aimId, bool _value)
    {
        const QString aimId = _aimId.isEmpty() ? GetContactListModel()->selectedContact() : _aimId;
        const auto it = Indexes_.find(aimId);
        if (it != Indexes_.end())
        {
            Dialogs_[*it].attention = _value;
            Q_EMIT dlgStateChanged(Dialogs_[*it]);
            const auto i = index(*it);
            Q_EMIT dataChanged(i, i);
            Q_EMIT updated();
        }
        if (auto d = Ui::getDispatcher())
        {
            Ui::gui_coll_helper c(d->createCollection(), true);
            c.set_value_as_qstring("contact", aimId);
            c.set_value_as_bool("value", _value);
            d->postMessageToCore("dialogs/set_attention_attribute", c.get());
        }
    }

    void RecentsModel::hideChat(const QString& _aimId)
    {
        if (auto d = Ui::getDispatcher())
        {
            Ui::gui_coll_helper c(d->createCollection(), true);
            c.set_value_as_qstring("contact", _aimId);
            d->postMessageToCore("dialogs/hide", c.get());
        }
        Q_EMIT updated();
    }

    void RecentsModel::moveToTop(const QString& _aimId)
    {
        const auto it = Indexes_.find(_aimId);
        if (it == Indexes_.end() || isPinned(_aimId))
            return;
        const int position = *it;
        const int pinsOffset = pinnedCount();
        if (pinsOffset >= Dialogs_.size() || position < pinsOffset)
        {
            qCritical("invalid indexes: pinsOffset = %d, Dialogs_ size = %d, currentIndex = %d", pinsOffset, int(Dialogs_.size()),
                      position);
            return;
        }
        if (position == pinsOffset)
            return;

        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const auto persistent = persistentIndexList();
        QStringList persistentIds;
        for (const auto& i : persistent)
            persistentIds.push_back(i.row() < Dialogs_.size() ? Dialogs_[i.row()].aimId : QString());
        Dialogs_.move(position, pinsOffset);
        rebuildIndexes();
        QModelIndexList moved;
        for (const auto& id : persistentIds)
            moved.push_back(contactIndex(id));
        changePersistentIndexList(persistent, moved);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);

        Q_EMIT dataChanged(index(0), index(position));
        Q_EMIT updated();
    }

    void RecentsModel::unknownToRecents(const Data::DlgState& _state)
    {
        if (Indexes_.contains(_state.aimId) || !_state.hasPreviewText())
            return;
        const int position = Dialogs_.size();
        beginInsertRows(QModelIndex(), position, position);
        Dialogs_.push_back(_state);
        Indexes_.insert(_state.aimId, position);
        Q_EMIT Utils::InterConnector::instance().hideRecentsPlaceholder();
        endInsertRows();
        sortDialogs();
    }

    bool RecentsModel::isDropableItem(const QModelIndex& _index) const
    {
        return isDropableAimId(_index.data(Qt::UserRole + 1).toString());
    }

    // Channels take posts only from those who may write there.
    bool RecentsModel::isDropableAimId(const QString& _aimId) const
    {
        if (_aimId.isEmpty() || _aimId == QLatin1String("~archive~"))
            return false;
        const auto contacts = GetContactListModel();
        if (!contacts->contains(_aimId))
            return false;
        return !contacts->isChannel(_aimId) || !contacts->isReadonly(_aimId);
    }
} // namespace Logic
