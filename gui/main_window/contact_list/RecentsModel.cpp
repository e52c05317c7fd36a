#include "gui/main_window/contact_list/RecentsModel.h"

#include <algorithm>

#include <QDebug>
#include <QPointer>
#include <QTimer>

#include "gui/cache/StatusContainer.h"
#include "gui/cache/avatars/AvatarStorage.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/FavoritesUtils.h"
#include "gui/main_window/contact_list/UnknownsModel.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/features.h"
#include "gui/utils/text_utils.h"

namespace Data
{
    // Two reports of one chat that a row draws alike; lets views and model checkers compare rows.
    static bool operator==(const DlgState& _a, const DlgState& _b)
    {
        return _a.aimId == _b.aimId && _a.lastMsgId == _b.lastMsgId && _a.unreadCount == _b.unreadCount &&
               _a.unreadMentionsCount == _b.unreadMentionsCount && _a.yoursLastRead == _b.yoursLastRead &&
               _a.theirsLastRead == _b.theirsLastRead && _a.time == _b.time && _a.serverTime == _b.serverTime &&
               _a.previewText == _b.previewText && _a.draftText == _b.draftText && _a.attention == _b.attention && _a.heads == _b.heads &&
               _a.typings.size() == _b.typings.size() && _a.pinnedServiceItemType == _b.pinnedServiceItemType;
    }
} // namespace Data

namespace Logic
{
    namespace recents_model_detail
    {
        std::function<QDateTime()>& clock()
        {
            static std::function<QDateTime()> c = [] { return QDateTime::currentDateTime(); };
            return c;
        }

        QStringList& pins()
        {
            static QStringList list;
            return list;
        }

        // A newer draft counts as the chat's latest activity.
        int64_t activityKey(const Data::DlgState& _state)
        {
            if (_state.draft.isEmpty())
                return _state.serverTime;
            return std::max<int64_t>(_state.draft.serverTimestamp, _state.serverTime);
        }

        bool isThreadState(const Data::DlgState& _state)
        {
            return _state.noRecentsUpdate || _state.hasParentTopic() || GetContactListModel()->isThread(_state.aimId);
        }

        void recordThreadParent(const QString& _aimId, const std::optional<std::shared_ptr<Data::ParentTopic>>& _topic)
        {
            if (!_topic || !*_topic || (*_topic)->type() != Data::ParentTopic::Type::message)
                return;
            const auto* topic = static_cast<const Data::MessageParentTopic*>(_topic->get());
            if (!topic->chat.isEmpty())
                GetContactListModel()->setThreadParentChat(_aimId, topic->chat);
        }

        bool hasDraftText(const Data::DlgState& _state)
        {
            return !_state.draftText.isEmpty() || !_state.draft.message.getText().isEmpty();
        }

        QPointer<RecentsModel>& instance()
        {
            static QPointer<RecentsModel> model;
            return model;
        }
    } // namespace recents_model_detail

    RecentsModel::RecentsModel(QObject* _parent) : CustomAbstractListModel(_parent)
    {
        // views that only read text see the chat id
        if (!QMetaType::hasRegisteredConverterFunction<Data::DlgState, QString>())
            QMetaType::registerConverter<Data::DlgState, QString>([](const Data::DlgState& _state) { return _state.aimId; });
        if (!QMetaType::hasRegisteredComparators<Data::DlgState>())
            QMetaType::registerEqualsComparator<Data::DlgState>();
        connect(GetAvatarStorage(), &AvatarStorage::avatarChanged, this, &RecentsModel::contactAvatarChanged);
        connect(GetStatusContainer(), &StatusContainer::statusChanged, this, &RecentsModel::contactAvatarChanged);
        if (auto d = Ui::getDispatcher())
        {
            connect(d, &Ui::core_dispatcher::activeDialogHide, this, &RecentsModel::activeDialogHide);
            connect(d, &Ui::core_dispatcher::dlgStates, this, &RecentsModel::dlgStates);
            connect(d, &Ui::core_dispatcher::typingStatus, this, &RecentsModel::typingStatus);
        }
        auto contacts = GetContactListModel();
        connect(contacts, &ContactListModel::selectedContactChanged, this,
                [this](const QString& _aimId, const QString&)
                {
                    const auto prev = selected_;
                    selected_ = _aimId;
                    contactChanged(_aimId);
                    selectedContactChanged(_aimId, prev);
                });
        auto& hub = Utils::InterConnector::instance();
        connect(&hub, &Utils::InterConnector::compactModeChanged, this, &RecentsModel::refresh);
        connect(&hub, &Utils::InterConnector::hideHeads, this, &RecentsModel::refresh);
        connect(&hub, &Utils::InterConnector::showHeads, this, &RecentsModel::refresh);
        startDayTimer();
    }

    void RecentsModel::setClock(std::function<QDateTime()> _clock)
    {
        recents_model_detail::clock() = _clock ? std::move(_clock) : [] { return QDateTime::currentDateTime(); };
    }

    void RecentsModel::setPinsSeam(const QStringList& _pins)
    {
        recents_model_detail::pins() = _pins;
    }

    int RecentsModel::dayTimerInterval() const
    {
        return DayTimer_->interval();
    }

    void RecentsModel::startDayTimer()
    {
        if (!DayTimer_)
        {
            DayTimer_ = new QTimer(this);
            DayTimer_->setSingleShot(true);
            connect(DayTimer_, &QTimer::timeout, this,
                    [this]
                    {
                        refresh();
                        startDayTimer();
                    });
        }
        DayTimer_->stop();
        // one minute past the next midnight
        const auto now = recents_model_detail::clock()();
        const qint64 sinceMidnight = now.time().msecsSinceStartOfDay();
        DayTimer_->start(int(86'460'000 - sinceMidnight));
    }

    int RecentsModel::rowCount(const QModelIndex& _parent) const
    {
        return _parent.isValid() ? 0 : Dialogs_.size();
    }

    QVariant RecentsModel::data(const QModelIndex& _index, int _role) const
    {
        if (!_index.isValid() || _index.row() < 0 || _index.row() >= rowCount())
            return {};
        const auto& state = Dialogs_[_index.row()];
        if (_role == Qt::DisplayRole)
            return QVariant::fromValue(state);
        if (_role == Qt::UserRole + 1)
            return state.aimId;
        return {};
    }

    Qt::ItemFlags RecentsModel::flags(const QModelIndex& _index) const
    {
        return _index.isValid() ? CustomAbstractListModel::flags(_index) : Qt::NoItemFlags;
    }

    // The scheduled draft is gone; the state goes through the usual merge so the chat re-sorts.
    void RecentsModel::resetDraft(const QString& _aimId)
    {
        auto state = getDlgState(_aimId);
        state.draft = Data::Draft();
        state.draft.serverTimestamp = 0;
        state.draftText.clear();
        dlgStates({state});
    }

    // No archive row yet, so no row is a service row.
    bool RecentsModel::isServiceItem(const QModelIndex&) const
    {
        return false;
    }

    bool RecentsModel::isClickableItem(const QModelIndex&) const
    {
        return true;
    }

    bool RecentsModel::contains(const QString& _aimId) const
    {
        return Indexes_.contains(_aimId);
    }

    QModelIndex RecentsModel::contactIndex(const QString& _aimId) const
    {
        const auto it = Indexes_.find(_aimId);
        return it == Indexes_.end() ? QModelIndex() : index(*it);
    }

    QStringList RecentsModel::getPins() const
    {
        if (!Utils::isPinChatsEnabled())
            return {};
        return recents_model_detail::pins();
    }

    void RecentsModel::rebuildIndexes()
    {
        Indexes_.clear();
        for (int i = 0; i < Dialogs_.size(); ++i)
            Indexes_.insert(Dialogs_[i].aimId, i);
    }

    void RecentsModel::emitAllRowsChanged()
    {
        if (!Dialogs_.isEmpty())
            Q_EMIT dataChanged(index(0), index(rowCount() - 1));
    }

    void RecentsModel::sortDialogs()
    {
        const auto pins = getPins();
        const auto pinIndex = [&pins](const QString& _aimId) { return pins.indexOf(_aimId); };

        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const auto persistent = persistentIndexList();
        QStringList persistentIds;
        for (const auto& i : persistent)
            persistentIds.push_back(i.row() < Dialogs_.size() ? Dialogs_[i.row()].aimId : QString());

        std::stable_sort(Dialogs_.begin(), Dialogs_.end(),
                         [&pinIndex](const Data::DlgState& _a, const Data::DlgState& _b)
                         {
                             const int a = pinIndex(_a.aimId);
                             const int b = pinIndex(_b.aimId);
                             if (a != -1 && b != -1)
                                 return a < b;
                             if (a != -1 || b != -1)
                                 return a != -1;
                             return recents_model_detail::activityKey(_a) > recents_model_detail::activityKey(_b);
                         });
        rebuildIndexes();

        QModelIndexList moved;
        for (const auto& id : persistentIds)
            moved.push_back(contactIndex(id));
        changePersistentIndexList(persistent, moved);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);

        emitAllRowsChanged();
        Q_EMIT orderChanged();
    }

    void RecentsModel::resetNoFilter(bool _noFilter)
    {
        NoFilter_ = _noFilter;
        sortDialogs();
    }

    void RecentsModel::removeAt(int _position)
    {
        beginRemoveRows(QModelIndex(), _position, _position);
        Dialogs_.removeAt(_position);
        rebuildIndexes();
        endRemoveRows();
    }

    void RecentsModel::dlgStates(const QVector<Data::DlgState>& _states)
    {
        int changes = 0;
        for (const auto& incoming : _states)
        {
            if (Favorites::isFavorites(incoming.aimId))
            {
                auto copy = incoming;
                copy.pinnedServiceItemType = Data::DlgState::PinnedServiceItemType::Favorites;
                Q_EMIT dlgStateChanged(copy);
                continue;
            }

            if (recents_model_detail::isThreadState(incoming))
            {
                const auto it = std::find_if(ThreadStates_.begin(), ThreadStates_.end(),
                                             [&incoming](const Data::DlgState& _s) { return _s.aimId == incoming.aimId; });
                if (it == ThreadStates_.end())
                {
                    ThreadStates_.push_back(incoming);
                }
                else
                {
                    if (it->yoursLastRead != incoming.yoursLastRead)
                        Q_EMIT readStateChanged(incoming.aimId);
                    *it = incoming;
                }
                recents_model_detail::recordThreadParent(incoming.aimId, incoming.parentTopic);
                Q_EMIT updated();
                continue;
            }

            const auto found = Indexes_.find(incoming.aimId);
            if (!incoming.isChat && incoming.suspicious)
            {
                if (found != Indexes_.end())
                {
                    removeAt(*found);
                    ++changes;
                    if (GetContactListModel()->selectedContact() == incoming.aimId)
                        Q_EMIT Utils::InterConnector::instance().unknownsGoSeeThem();
                }
                continue;
            }

            if (found != Indexes_.end())
            {
                ++changes;
                auto& stored = Dialogs_[*found];
                if (stored.yoursLastRead != incoming.yoursLastRead)
                    Q_EMIT readStateChanged(incoming.aimId);
                if (stored.stranger && !incoming.stranger)
                {
                    if (auto d = Ui::getDispatcher())
                        d->sendStatsEvent(61000, {{"type", "disappeared"}, {"chat_type", Utils::chatTypeByAimId(incoming.aimId)}});
                }
                // the stored read position already covers what the core now reports as last
                const bool keepUnreadCounter =
                    stored.yoursLastRead >= incoming.yoursLastRead && stored.unreadCount == 0 && stored.yoursLastRead == incoming.lastMsgId;
                qInfo().noquote() << QStringLiteral("GUI new dlgState for chat %1: current unread count = %2, new unread count = %3, "
                                                    "keepUnreadCounter = %4")
                                         .arg(incoming.aimId)
                                         .arg(stored.unreadCount)
                                         .arg(incoming.unreadCount)
                                         .arg(keepUnreadCounter ? 1 : 0);
                const auto oldText = stored.previewText;
                const auto oldKind = stored.previewKind;
                const auto oldYoursLastRead = stored.yoursLastRead;
                const auto oldLastMsgId = stored.lastMsgId;
                const auto oldTime = stored.time;
                const auto serviceItem = stored.pinnedServiceItemType;
                stored = incoming;
                stored.pinnedServiceItemType = serviceItem;
                if (keepUnreadCounter)
                {
                    stored.yoursLastRead = oldYoursLastRead;
                    stored.unreadCount = 0;
                }
                if (stored.hasLastMsgIdAbove0())
                {
                    if (!stored.hasPreviewText() && stored.delUpTo != stored.lastMsgId)
                    {
                        stored.previewText = oldText;
                        stored.previewKind = oldKind;
                    }
                    if (stored.lastMsgId == oldLastMsgId && stored.unreadCount == 0 && stored.previewText == oldText)
                        stored.time = oldTime;
                }
                else
                {
                    stored.time = oldTime;
                }
            }
            else if (incoming.hasLastMsgIdAbove0() || incoming.hasPreviewText() || recents_model_detail::hasDraftText(incoming))
            {
                ++changes;
                const int position = Dialogs_.size();
                beginInsertRows(QModelIndex(), position, position);
                Dialogs_.push_back(incoming);
                Indexes_.insert(incoming.aimId, position);
                endInsertRows();
                Q_EMIT Utils::InterConnector::instance().hideRecentsPlaceholder();
                qInfo().noquote() << QStringLiteral("GUI added dlgState for chat %1: unread count = %2, text is empty = %3")
                                         .arg(incoming.aimId)
                                         .arg(incoming.unreadCount)
                                         .arg(incoming.hasPreviewText() ? 0 : 1);
            }
            Q_EMIT dlgStateChanged(incoming);
        }

        if (changes > 0)
        {
            sortDialogs();
            Q_EMIT updated();
        }
        Q_EMIT dlgStatesHandled(_states);
        refresh();
    }

    void RecentsModel::activeDialogHide(const QString& _aimId, Ui::ClosePage _closePage)
    {
        if (!Indexes_.contains(_aimId))
            return;
        contactChanged(_aimId);
        removeAt(Indexes_.value(_aimId));
        if (_closePage == Ui::ClosePage::Yes && GetContactListModel()->selectedContact() == _aimId)
            Q_EMIT Utils::InterConnector::instance().closeDialog();
        if (Dialogs_.isEmpty() && GetUnknownsModel()->itemsCount() == 0)
            Q_EMIT Utils::InterConnector::instance().showRecentsPlaceholder();
        refresh();
        Q_EMIT updated();
    }

    void RecentsModel::contactRemoved(const QString& _aimId)
    {
        activeDialogHide(_aimId, Ui::ClosePage::Yes);
    }

    void RecentsModel::contactChanged(const QString& _aimId)
    {
        const auto it = Indexes_.find(_aimId);
        if (it == Indexes_.end() || *it >= Dialogs_.size())
            return;
        Q_EMIT dlgStateChanged(Dialogs_[*it]);
        Q_EMIT dataChanged(index(*it), index(*it));
    }

    void RecentsModel::selectedContactChanged(const QString& _new, const QString& _prev)
    {
        for (const auto& id : {_new, _prev})
        {
            const auto i = contactIndex(id);
            if (i.isValid())
                Q_EMIT dataChanged(i, i);
        }
    }

    // The chat's own picture, or one of the read heads drawn in its row.
    void RecentsModel::contactAvatarChanged(const QString& _aimId)
    {
        for (int i = 0; i < Dialogs_.size(); ++i)
        {
            const auto& heads = Dialogs_[i].heads;
            const bool inHeads = std::any_of(heads.begin(), heads.end(), [&_aimId](const auto& _head) { return _head.first == _aimId; });
            if (Dialogs_[i].aimId == _aimId || inHeads)
                Q_EMIT dataChanged(index(i), index(i));
        }
    }

    void RecentsModel::typingStatus(const Logic::TypingFires& _typing, bool _isTyping)
    {
        const auto it = Indexes_.find(_typing.aimId);
        if (it == Indexes_.end())
            return;
        auto& state = Dialogs_[*it];
        state.setTyping(_typing, _isTyping);
        Q_EMIT dlgStateChanged(state);
        Q_EMIT dataChanged(index(0), index(*it));
    }

    void RecentsModel::refresh()
    {
        Q_EMIT refreshAll();
        emitAllRowsChanged();
    }

    void RecentsModel::refreshUnknownMessages()
    {
        Data::DlgState state;
        state.aimId = QStringLiteral("~unknowns~");
        Q_EMIT dlgStateChanged(state);
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0), index(0));
    }

    RecentsModel* GetRecentsModel()
    {
        auto& model = recents_model_detail::instance();
        if (!model)
            model = new RecentsModel();
        return model;
    }

    void ResetRecentsModel()
    {
        auto& model = recents_model_detail::instance();
        if (model)
            model->deleteLater();
        model = nullptr;
    }

    UnknownsModel* GetUnknownsModel()
    {
        static QPointer<UnknownsModel> model;
        if (!model)
            model = new UnknownsModel();
        return model;
    }
} // namespace Logic
