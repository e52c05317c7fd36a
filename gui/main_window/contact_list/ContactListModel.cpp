#include "gui/main_window/contact_list/ContactListModel.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

#include <QCollator>
#include <QCoreApplication>
#include <QLocale>

#include "common.shared/utils/chat_id.h"
#include "gui/utils/gui_coll_helper.h"
#include "gui/cache/LastseenContainer.h"
#include "gui/cache/StatusContainer.h"
#include "gui/cache/avatars/AvatarStorage.h"
#include "gui/core_dispatcher.h"
#include "gui/gui_settings.h"
#include "gui/main_window/contact_list/FavoritesUtils.h"
#include "gui/main_window/contact_list/InfoStorage.h"
#include "gui/main_window/contact_list/Placeholders.h"
#include "gui/main_window/contact_list/ServiceContacts.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/features.h"
#include "gui/utils/translator.h"

namespace Logic
{
    namespace contact_list_model_detail
    {
        constexpr int sortIntervalMs = 30000;
        constexpr int presenceRefreshMs = 2000;

        bool groupsEnabled()
        {
            return Ui::getGuiSettings()->getBoolValue("cl_groups_enabled", false);
        }

        InfoStorage* infoStorage()
        {
            auto dispatcher = Ui::getDispatcher();
            return dispatcher ? dispatcher->getInfoStorage() : nullptr;
        }

        // The incoming record replaces the stored one, except what only an earlier message knows.
        void applyBuddy(Data::Contact& _stored, const Data::Buddy& _incoming)
        {
            const auto groupId = _stored.groupId;
            const auto abContactName = _stored.abContactName;
            const auto isChat = _stored.isChat;
            const auto checked = _stored.modelFlag1;
            static_cast<Data::Buddy&>(_stored) = _incoming;
            if (_incoming.groupId == -1)
                _stored.groupId = groupId;
            if (_incoming.abContactName.isEmpty())
                _stored.abContactName = abContactName;
            _stored.isChat = isChat;
            _stored.modelFlag1 = checked;
        }

        QString sortName(const Data::Contact& _contact)
        {
            if (Favorites::isFavorites(_contact.aimId))
                return QCoreApplication::translate("favorites", "Favorites");
            return _contact.getDisplayName();
        }

        bool startsWithNonLetter(const QString& _s)
        {
            return !_s.isEmpty() && !_s.at(0).isLetter();
        }
    } // namespace contact_list_model_detail

    using namespace contact_list_model_detail;

    ContactListModel::ContactListModel(QObject* _parent) : CustomAbstractListModel(_parent), SortTimer_(new QTimer(this))
    {
        qRegisterMetaType<Data::Contact*>("Data::Contact*");
        // a record shown as text reads as its name
        if (!QMetaType::hasRegisteredConverterFunction<Data::Contact*, QString>())
            QMetaType::registerConverter<Data::Contact*, QString>([](Data::Contact* _c) { return _c ? _c->getDisplayName() : QString(); });
        qRegisterMetaType<Logic::UpdateChatSelection>("Logic::UpdateChatSelection");

        SortTimer_->setObjectName(QStringLiteral("sortTimer"));
        SortTimer_->setInterval(sortIntervalMs);
        connect(SortTimer_, &QTimer::timeout, this, &ContactListModel::sort);
        SortTimer_->start();

        if (auto dispatcher = Ui::getDispatcher())
        {
            connect(dispatcher, &Ui::core_dispatcher::contactList, this, &ContactListModel::contactList);
            connect(dispatcher, &Ui::core_dispatcher::presense, this, &ContactListModel::presence);
            connect(dispatcher, &Ui::core_dispatcher::outgoingMsgCount, this, &ContactListModel::outgoingMsgCount);
            connect(dispatcher, &Ui::core_dispatcher::contactRemoved, this, &ContactListModel::onContactRemoved);
            connectLookups();
            // threads are learnt from every batch of messages, whatever brought it
            connect(dispatcher, &Ui::core_dispatcher::messageBuddies, this, &ContactListModel::messageBuddies);
            // the chat information arrives once the dispatcher handles it
            const auto meta = dispatcher->metaObject();
            const int chatInfoSignal = meta->indexOfSignal(
                QMetaObject::normalizedSignature("chatInfo(qlonglong,std::shared_ptr<Data::ChatInfo>,int)").constData());
            if (chatInfoSignal >= 0)
                connect(dispatcher, meta->method(chatInfoSignal), this,
                        metaObject()->method(metaObject()->indexOfSlot("onChatInfo(qlonglong,std::shared_ptr<Data::ChatInfo>,int)")));
        }
        connect(GetAvatarStorage(), &AvatarStorage::avatarChanged, this, &ContactListModel::avatarLoaded);
        connect(GetStatusContainer(), &StatusContainer::statusChanged, this, &ContactListModel::avatarLoaded);
    }

    ContactListModel::~ContactListModel() = default;

    bool ContactListModel::isChat(const QString& _aimId) const
    {
        if (const auto it = kinds_.find(_aimId); it != kinds_.end())
            return it->second.isChat;
        const auto item = getContactItem(_aimId);
        return item && item->isChat();
    }




    bool ContactListModel::isMuted(const QString& _aimId) const
    {
        if (const auto it = kinds_.find(_aimId); it != kinds_.end())
            return it->second.isMuted;
        const auto item = getContactItem(_aimId);
        return item && item->isMuted();
    }


    bool ContactListModel::isCounterEnabled(const QString& _aimId) const
    {
        if (const auto it = kinds_.find(_aimId); it != kinds_.end())
            return it->second.isCounterEnabled;
        const auto item = getContactItem(_aimId);
        return item && item->isCounterEnabled();
    }


    int ContactListModel::rowCount(const QModelIndex& _parent) const
    {
        return _parent.isValid() ? 0 : int(VisibleIndexes_.size());
    }

    QVariant ContactListModel::data(const QModelIndex& _index, int _role) const
    {
        const int row = _index.row();
        if (!_index.isValid() || row >= int(Contacts_.size()))
            return {};
        if (_role == Qt::DisplayRole)
        {
            // an empty range is its own state: row 0 painted first must stay in it
            if (VisibleRangeEmpty_)
            {
                VisibleRangeFirst_ = VisibleRangeLast_ = row;
                VisibleRangeEmpty_ = false;
            }
            else if (row < VisibleRangeFirst_)
                VisibleRangeFirst_ = row;
            else if (row > VisibleRangeLast_)
                VisibleRangeLast_ = row;
        }
        // roles with a fixed meaning to Qt (tooltip, size, font, colours...) would misread a record
        if (_role != Qt::DisplayRole && _role < Qt::UserRole)
            return {};
        const int position = row < int(VisibleIndexes_.size()) ? VisibleIndexes_[row] : 0;
        return QVariant::fromValue(Contacts_[position].Get());
    }

    Qt::ItemFlags ContactListModel::flags(const QModelIndex& _index) const
    {
        // the root carries no flags, as views and Qt's model checker expect
        if (!_index.isValid())
            return Qt::NoItemFlags;
        return CustomAbstractListModel::flags(_index) | Qt::ItemIsEnabled;
    }

    bool ContactListModel::contains(const QString& _aimId) const
    {
        return Indexes_.contains(_aimId) || kinds_.find(_aimId) != kinds_.end();
    }

    void ContactListModel::clearCheckedItems()
    {
        for (auto& item : Contacts_)
            item.setChecked(false);
    }

    int ContactListModel::getCheckedItemsCount() const
    {
        return int(std::count_if(Contacts_.begin(), Contacts_.end(), [](const ContactItem& _i) { return _i.isChecked(); }));
    }

    void ContactListModel::setCheckedItem(const QString& _aimId, bool _value)
    {
        if (auto item = getContactItem(_aimId))
            item->setChecked(_value);
    }

    bool ContactListModel::isCheckedItem(const QString& _aimId) const
    {
        const auto item = getContactItem(_aimId);
        return item && item->isChecked();
    }

    ContactItem* ContactListModel::getContactItem(const QString& _aimId)
    {
        return const_cast<ContactItem*>(static_cast<const ContactListModel*>(this)->getContactItem(_aimId));
    }

    const ContactItem* ContactListModel::getContactItem(const QString& _aimId) const
    {
        if (_aimId.isEmpty())
            return nullptr;
        const auto it = Indexes_.constFind(_aimId);
        if (it == Indexes_.constEnd() || *it < 0 || *it >= int(SortedIndexes_.size()))
            return nullptr;
        const int position = SortedIndexes_[*it];
        if (position < 0 || position >= int(Contacts_.size()))
            return nullptr;
        return &Contacts_[position];
    }

    int ContactListModel::positionOf(const QString& _aimId) const
    {
        const auto item = getContactItem(_aimId);
        return item ? int(item - Contacts_.data()) : -1;
    }

    int ContactListModel::rowOfPosition(int _position) const
    {
        const auto it = std::find(VisibleIndexes_.begin(), VisibleIndexes_.end(), _position);
        return it == VisibleIndexes_.end() ? -1 : int(it - VisibleIndexes_.begin());
    }

    QModelIndex ContactListModel::indexByAimId(const QString& _aimId) const
    {
        const int row = rowOfPosition(positionOf(_aimId));
        return index(row < 0 ? 0 : row, 0);
    }

    int ContactListModel::contactsCount() const
    {
        return int(std::count_if(Contacts_.begin(), Contacts_.end(), [](const ContactItem& _i) { return !_i.isGroup(); }));
    }

    std::vector<QString> ContactListModel::getCheckedContacts() const
    {
        std::vector<QString> result;
        for (const auto& item : Contacts_)
        {
            if (item.isChecked())
                result.push_back(item.getAimId());
        }
        return result;
    }

    QMap<QString, QString> ContactListModel::getCheckedContactsWithNames() const
    {
        QMap<QString, QString> result;
        for (const auto& item : Contacts_)
        {
            if (item.isChecked())
                result.insert(item.getAimId(), item.Get()->getDisplayName());
        }
        return result;
    }

    bool ContactListModel::hasRow(int _position) const
    {
        const auto& item = Contacts_[_position];
        return item.isVisible() && (!item.isGroup() || groupsEnabled());
    }

    std::vector<int> ContactListModel::computeVisible() const
    {
        const bool groups = groupsEnabled();
        std::vector<int> rows;
        rows.reserve(SortedIndexes_.size());
        for (int j : SortedIndexes_)
        {
            const auto& item = Contacts_[j];
            if (item.isVisible() && (groups || !item.isGroup()))
                rows.push_back(j);
        }
        return rows;
    }

    void ContactListModel::setRows(const std::vector<int>& _next)
    {
        if (_next == VisibleIndexes_)
            return;

        // rows that go, in runs from the bottom so that the row numbers above stay valid
        const std::unordered_set<int> inNext(_next.begin(), _next.end());
        for (int r = int(VisibleIndexes_.size()) - 1; r >= 0;)
        {
            if (inNext.count(VisibleIndexes_[r]))
            {
                --r;
                continue;
            }
            int first = r;
            while (first > 0 && !inNext.count(VisibleIndexes_[first - 1]))
                --first;
            beginRemoveRows(QModelIndex(), first, r);
            VisibleIndexes_.erase(VisibleIndexes_.begin() + first, VisibleIndexes_.begin() + r + 1);
            endRemoveRows();
            r = first - 1;
        }

        // the rows that stay, in their new order
        const std::unordered_set<int> inCurrent(VisibleIndexes_.begin(), VisibleIndexes_.end());
        std::vector<int> kept;
        kept.reserve(VisibleIndexes_.size());
        for (int p : _next)
        {
            if (inCurrent.count(p))
                kept.push_back(p);
        }
        if (kept != VisibleIndexes_)
        {
            Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
            std::unordered_map<int, int> newRow;
            for (int r = 0; r < int(kept.size()); ++r)
                newRow[kept[r]] = r;
            const auto persistent = persistentIndexList();
            QModelIndexList moved;
            moved.reserve(persistent.size());
            for (const auto& idx : persistent)
            {
                const auto it = idx.row() < int(VisibleIndexes_.size()) ? newRow.find(VisibleIndexes_[idx.row()]) : newRow.end();
                moved.push_back(it == newRow.end() ? QModelIndex() : index(it->second, idx.column()));
            }
            VisibleIndexes_ = std::move(kept);
            changePersistentIndexList(persistent, moved);
            Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        }

        // new rows, in runs; the kept rows are already in the order of _next
        for (int r = 0; r < int(_next.size());)
        {
            if (r < int(VisibleIndexes_.size()) && VisibleIndexes_[r] == _next[r])
            {
                ++r;
                continue;
            }
            int last = r;
            while (last + 1 < int(_next.size()) && !inCurrent.count(_next[last + 1]))
                ++last;
            beginInsertRows(QModelIndex(), r, last);
            VisibleIndexes_.insert(VisibleIndexes_.begin() + r, _next.begin() + r, _next.begin() + last + 1);
            endInsertRows();
            r = last + 1;
        }
    }

    void ContactListModel::rebuildIndexes()
    {
        AssistantIndex_ = -1;
        Indexes_.clear();
        const auto assistant = Utils::getDigitalAssistantAimId();
        for (int i = 0; i < int(SortedIndexes_.size()); ++i)
        {
            const int j = SortedIndexes_[i];
            const auto id = Contacts_[j].getAimId();
            if (!assistant.isEmpty() && id == assistant)
                AssistantIndex_ = j;
            Indexes_[id] = i;
        }
        rebuildVisible();
    }

    void ContactListModel::rebuildVisible()
    {
        setRows(computeVisible());
    }

    void ContactListModel::refreshVisibleRange()
    {
        const int last = std::min(VisibleRangeLast_, rowCount() - 1);
        refreshItems(VisibleRangeFirst_, last);
    }

    void ContactListModel::updateContactListPlaceholder()
    {
        updatePlaceholders({PlaceholderKind::ContactList});
    }

    void ContactListModel::contactList(std::shared_ptr<Data::ContactList> _list, const QString& _type)
    {
        if (!_list)
            return;
        const bool wasEmpty = Contacts_.empty();
        const bool deleted = _type == QLatin1String("deleted");
        QVector<QString> removed;

        for (auto it = _list->cbegin(); it != _list->cend(); ++it)
        {
            const auto& contact = it.key();
            if (!contact)
                continue;
            if (deleted)
            {
                removed.push_back(contact->aimId);
                continue;
            }
            if (contact->userType == QLatin1String("sms"))
                continue;
            addItem(contact, removed, false);
            if (!contact->isDeleted)
            {
                if (contact->isLiveChat)
                    Q_EMIT liveChatJoined(contact->aimId);
                Q_EMIT contactChanged(contact->aimId);
                if (!Utils::isUserStateSubscribeEnabled())
                    getLastSeenContainer()->setContactLastSeen(contact->aimId, contact->lastseen);
            }
        }

        std::vector<int> handledGroups;
        for (auto it = _list->cbegin(); it != _list->cend(); ++it)
        {
            const auto& groupRecord = it.value();
            if (!groupRecord)
                continue;
            if (!deleted)
            {
                if (std::find(handledGroups.begin(), handledGroups.end(), groupRecord->id) != handledGroups.end())
                    continue;
                handledGroups.push_back(groupRecord->id);
                auto group = std::make_shared<Data::Group>();
                static_cast<Data::GroupBuddy&>(*group) = *groupRecord;
                group->groupId = groupRecord->id;
                group->aimId = QString::number(groupRecord->id);
                addItem(group, removed, false);
            }
            else if (groupRecord->removed)
            {
                for (const auto& item : Contacts_)
                {
                    if (item.Get()->groupId == groupRecord->id)
                        removed.push_back(item.getAimId());
                }
            }
        }

        rebuildIndexes();
        if (!removed.isEmpty())
            removeContacts(removed, true);
        updateContactListPlaceholder();

        NeedSort_ = true;
        if (wasEmpty)
        {
            NeedSort_ = false;
            sortIndexes(SortedIndexes_);
            rebuildIndexes();
            refreshVisibleRange();
        }
    }

    void ContactListModel::addItem(const std::shared_ptr<Data::Contact>& _contact, QVector<QString>& _removed, bool _updatePlaceholders)
    {
        const auto& id = _contact->aimId;
        if (auto storage = infoStorage())
            storage->setContactDeleted(id, _contact->isDeleted);

        if (auto item = getContactItem(id))
        {
            if (_contact->isDeleted)
            {
                _removed.push_back(id);
            }
            else
            {
                applyBuddy(*item->Get(), *_contact);
                GetAvatarStorage()->updateAvatarIfNeeded(id);
                const int row = rowOfPosition(positionOf(id));
                if (row >= 0)
                    Q_EMIT dataChanged(index(row, 0), index(row, 0), QVector<int>());
            }
        }
        else
        {
            if (_contact->isDeleted)
                return;
            const int position = int(Contacts_.size());
            Contacts_.emplace_back(_contact);
            SortedIndexes_.push_back(position);
            Indexes_[id] = position;
            // the new entry becomes the last row; a view learns of exactly this one row
            if (hasRow(position))
            {
                const int row = int(VisibleIndexes_.size());
                beginInsertRows(QModelIndex(), row, row);
                VisibleIndexes_.push_back(position);
                endInsertRows();
            }
            Q_EMIT contactRename(id);
        }

        NeedSort_ = true;
        if (_updatePlaceholders)
            updateContactListPlaceholder();
    }

    void ContactListModel::presence(std::shared_ptr<Data::Buddy> _buddy)
    {
        if (!_buddy)
            return;
        const auto id = _buddy->aimId;
        if (auto storage = infoStorage())
            storage->setContactDeleted(id, _buddy->isDeleted);
        auto item = getContactItem(id);
        if (!item)
            return;

        applyBuddy(*item->Get(), *_buddy);
        NeedSort_ = true;
        PendingUpdates_.push_back(rowOfPosition(positionOf(id)));

        auto timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("presenceTimer"));
        timer->setSingleShot(true);
        timer->setInterval(presenceRefreshMs);
        const int scroll = ScrollPosition_;
        connect(timer, &QTimer::timeout, this,
                [this, timer, scroll]
                {
                    timer->deleteLater();
                    if (ScrollPosition_ != scroll)
                        return;
                    for (int row : PendingUpdates_)
                    {
                        if (row >= VisibleRangeFirst_ && row <= VisibleRangeLast_)
                            refreshItems(row, row);
                    }
                    PendingUpdates_.clear();
                });
        timer->start();

        Q_EMIT contactChanged(id);
        if (!Utils::isUserStateSubscribeEnabled())
            getLastSeenContainer()->setContactLastSeen(id, _buddy->lastseen);
    }

    void ContactListModel::outgoingMsgCount(const QString& _aimId, int _count)
    {
        auto item = getContactItem(_aimId);
        if (item && item->getOutgoingMsgCount() != _count)
        {
            item->setOutgoingMsgCount(_count);
            NeedSort_ = true;
        }
    }

    void ContactListModel::onContactRemoved(const QString& _contact)
    {
        removeContacts({_contact}, true);
    }

    void ContactListModel::onChatInfo(qlonglong, std::shared_ptr<Data::ChatInfo> _info, int)
    {
        if (!_info)
            return;
        auto item = getContactItem(_info->aimId);
        if (!item)
            return;

        QString role = _info->yourRole;
        if (_info->youPending)
            role = QStringLiteral("pending");
        else if (!_info->youMember || role.isEmpty())
            role = QStringLiteral("notamember");

        item->setDefaultRole(_info->defaultRole);
        item->setStamp(_info->stamp);
        if (item->getRole() != role)
        {
            item->setRole(role);
            Q_EMIT yourRoleChanged(_info->aimId);
        }
        item->Get()->isPublic = _info->isPublic;
        item->Get()->isChannel = _info->defaultRole == QLatin1String("readonly");
    }

    void ContactListModel::avatarLoaded(const QString& _aimId)
    {
        if (_aimId.isEmpty())
            return;
        const int row = rowOfPosition(positionOf(_aimId));
        if (row >= 0)
            Q_EMIT dataChanged(index(row, 0), index(row, 0), QVector<int>());
    }

    void ContactListModel::sort()
    {
        if (NeedSort_)
            forceSort();
    }

    void ContactListModel::forceSort()
    {
        NeedSort_ = false;
        sortIndexes(SortedIndexes_);
        rebuildIndexes();
        refreshVisibleRange();
    }

    void ContactListModel::sortIndexes(std::vector<int>& _indexes)
    {
        _indexes.resize(Contacts_.size());
        std::iota(_indexes.begin(), _indexes.end(), 0);
        PopularCount_ = 0;

        // one collator per sort, in the interface language
        QCollator collator{QLocale(Utils::getTranslator()->getLang())};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::vector<QString> names;
        names.reserve(Contacts_.size());
        for (const auto& item : Contacts_)
            names.push_back(sortName(*item.Get()));

        std::sort(_indexes.begin(), _indexes.end(),
                  [&names, &collator](int _a, int _b)
                  {
                      const auto& a = names[_a];
                      const auto& b = names[_b];
                      // names that start with a digit or a symbol go after the others
                      const bool aOther = startsWithNonLetter(a);
                      const bool bOther = startsWithNonLetter(b);
                      if (aOther != bOther)
                          return bOther;
                      return collator.compare(a, b) < 0;
                  });
    }

    void ContactListModel::scrolled(int _value)
    {
        VisibleRangeFirst_ = 0;
        VisibleRangeLast_ = 0;
        VisibleRangeEmpty_ = true;
        ScrollPosition_ = _value;
    }

    void ContactListModel::groupClicked(int _groupId)
    {
        for (auto& item : Contacts_)
        {
            if (item.isGroup() || item.Get()->groupId != _groupId)
                continue;
            const int row = rowOfPosition(int(&item - Contacts_.data()));
            item.setVisible(!item.isVisible());
            if (row >= 0)
                Q_EMIT dataChanged(index(row, 0), index(row, 0), QVector<int>());
        }
        rebuildVisible();
    }

    void ContactListModel::setContactVisible(const QString& _aimId, bool _visible)
    {
        auto item = getContactItem(_aimId);
        if (!item || item->isVisible() == _visible)
            return;
        item->setVisible(_visible);
        rebuildVisible();
        refreshItems(0, std::min(int(Indexes_.size()), rowCount() - 1));
    }

    void ContactListModel::addTemporaryContact(const QString& _aimId, const QString& _friendly, bool _isTemporary)
    {
        const auto storage = infoStorage();
        if (storage && storage->isContactDeleted(_aimId))
            return;

        auto contact = std::make_shared<Data::Contact>();
        contact->aimId = _aimId;
        contact->friendly = _friendly;
        contact->isChat = common::utils::isChat(_aimId);
        contact->modelFlag2 = true;
        contact->modelFlag3 = _isTemporary;
        // a chat picked from search results is known only through its info
        if (storage)
        {
            contact->isChannel = storage->isChannel(_aimId);
            contact->isPublic = storage->isPublic(_aimId);
            contact->modelFlag4 = storage->hasFedUsers(_aimId);
            contact->isBot = storage->isBot(_aimId);
        }

        QVector<QString> none;
        addItem(contact, none, true);
        // it exists to be checked, looked up and selected, never as a row of the list
        if (auto item = getContactItem(_aimId); item && item->isVisible())
            setContactVisible(_aimId, false);
    }

    void ContactListModel::removeContacts(const QVector<QString>& _aimIds, bool _emitRemoved)
    {
        if (_aimIds.isEmpty())
            return;

        const auto shiftDown = [](std::vector<int>& _values, int _erased)
        {
            _values.erase(std::remove(_values.begin(), _values.end(), _erased), _values.end());
            for (auto& v : _values)
            {
                if (v > _erased)
                    --v;
            }
        };

        for (const auto& id : _aimIds)
        {
            const auto it = std::find_if(Contacts_.begin(), Contacts_.end(), [&id](const ContactItem& _i) { return _i.getAimId() == id; });
            if (it == Contacts_.end())
                continue;
            const int position = int(it - Contacts_.begin());
            const bool wasLiveChat = it->isLiveChat();
            const int row = rowOfPosition(position);
            if (row >= 0)
                beginRemoveRows(QModelIndex(), row, row);
            Contacts_.erase(it);
            Indexes_.remove(id);
            shiftDown(SortedIndexes_, position);
            shiftDown(VisibleIndexes_, position);
            if (row >= 0)
                endRemoveRows();
            if (wasLiveChat)
                Q_EMIT liveChatRemoved(id);
        }

        rebuildIndexes();
        NeedSort_ = false;
        sortIndexes(SortedIndexes_);
        rebuildIndexes();
        refreshVisibleRange();
        if (_emitRemoved)
        {
            for (const auto& id : _aimIds)
                Q_EMIT contactRemoved(id);
        }
        updateContactListPlaceholder();
    }

    void ContactListModel::removeTemporaryContacts()
    {
        QVector<QString> ids;
        for (const auto& item : Contacts_)
        {
            if (item.Get()->modelFlag3)
                ids.push_back(item.getAimId());
        }
        if (!ids.isEmpty())
            removeContacts(ids, true);
    }

    void ContactListModel::setCurrent(const QString& _aimId, qint64 _messageId, bool _select,
                                      std::function<void(Ui::HistoryControlPage*)> _onPage, bool _ignoreScroll)
    {
        if (_onPage && _aimId != QLatin1String("~archive~"))
        {
            if (auto page = Utils::InterConnector::instance().getHistoryPage(_aimId))
                _onPage(page);
            else
                PageCallback_ = std::move(_onPage);
        }

        const QString prev = CurrentAimId_;
        CurrentAimId_ = _aimId;
        Q_EMIT selectedContactChanged(_aimId, prev);

        if (_aimId.isEmpty())
            return;
        if (_select)
            Q_EMIT select(_aimId, _messageId, UpdateChatSelection::No, _ignoreScroll);
        if (ServiceContacts::isServiceContact(_aimId))
            return;
        if (auto dispatcher = Ui::getDispatcher())
        {
            if (_aimId != prev && !common::utils::isChat(_aimId))
                dispatcher->getUserInfo(_aimId);
            dispatcher->contactSwitched(_aimId);
        }
    }

    void ContactListModel::onHistoryPageCreated(Ui::HistoryControlPage* _page)
    {
        if (PageCallback_)
            PageCallback_(_page);
        PageCallback_ = {};
    }

    void ContactListModel::emitContactChanged(const QString& _aimId)
    {
        Q_EMIT contactChanged(_aimId);
    }

    void ContactListModel::removeContactFromCL(const QString& _aimId)
    {
        if (!common::utils::isChat(_aimId) && !Utils::isRemoveContactsAllowed())
            return;
        auto dispatcher = Ui::getDispatcher();
        if (!dispatcher)
            return;
        Ui::gui_coll_helper collection(dispatcher->createCollection(), true);
        collection.set_value_as_qstring("contact", _aimId);
        dispatcher->postMessageToCore("contacts/remove", collection.get());
    }

    namespace contact_list_model_detail
    {
        ContactListModel*& instance()
        {
            static ContactListModel* model = nullptr;
            return model;
        }
    } // namespace contact_list_model_detail

    ContactListModel* GetContactListModel()
    {
        auto& model = contact_list_model_detail::instance();
        if (!model)
            model = new ContactListModel();
        return model;
    }

    void ResetContactListModel()
    {
        auto& model = contact_list_model_detail::instance();
        if (model)
            model->deleteLater();
        model = nullptr;
    }
} // namespace Logic
