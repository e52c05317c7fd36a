#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <QHash>
#include <QMap>
#include <QString>
#include <QTimer>
#include <QVector>

#include "gui/main_window/contact_list/ContactItem.h"
#include "gui/main_window/contact_list/CustomAbstractListModel.h"
#include "gui/types/chat_info.h"
#include "gui/types/contact.h"
#include "gui/types/dlg_state.h"
#include "gui/types/gallery_state.h"
#include "gui/types/thread.h"

namespace Ui
{
    class HistoryControlPage;
}

Q_DECLARE_METATYPE(Data::Contact*)

namespace Logic
{
    enum class UpdateChatSelection
    {
        No = 0,
        Yes = 1,
    };

    // Every contact, chat, channel and contact-list group the GUI knows, plus entries added for the
    // moment; also the selection of the current chat for the whole main window.
    class ContactListModel : public CustomAbstractListModel
    {
        Q_OBJECT

    public:
        // What a chat is, set by tests for ids the list does not hold.
        struct Kind
        {
            bool isChat = false;
            bool isChannel = false;
            bool isThread = false;
            // the user's role is "readonly", "notamember" or "pending"
            bool isReadonly = false;
            bool isMuted = false;
            bool isBot = false;
            // the chat's unread counter is switched on (counts under the split mute counter)
            bool isCounterEnabled = false;
            // the user's role in the chat; empty when unknown
            QString role;
            QString stamp;
            bool isPublic = false;
            bool hasFedUsers = false;
            bool isOfficial = false;
            // known, but not a member of the user's list
            bool notInList = false;
            int outgoingMsgCount = 0;
        };

        explicit ContactListModel(QObject* _parent = nullptr);
        ~ContactListModel() override;

        void setKind(const QString& _aimId, Kind _kind) { kinds_[_aimId] = _kind; }
        bool isChat(const QString& _aimId) const;
        bool isChannel(const QString& _aimId) const;
        bool isThread(const QString& _aimId) const;
        bool isReadonly(const QString& _aimId) const;
        bool isMuted(const QString& _aimId) const;
        bool isBot(const QString& _aimId) const;
        bool isCounterEnabled(const QString& _aimId) const;
        // The chat that holds a thread; no value when the thread is not known.
        void setThreadParentChat(const QString& _threadId, const QString& _parentChat) { Threads_[_threadId].ParentChatId_ = _parentChat; }
        std::optional<QString> getThreadParentChat(const QString& _threadId) const;

        // per-chat state kept beside the rows
        void updateFromDlgState(const Data::DlgState& _dlgState);
        void requestUnreadsAndDraft(const QString& _aimId);
        void updateThreadParent(const QString& _threadId, const Data::ParentTopic* _topic);
        void updateThread(const Data::ThreadUpdate* _update);
        void registerThread(const QString& _threadId);
        void setThreadIsTask(const QString& _threadId, bool _value);
        void setThreadTaskAssignee(const QString& _threadId, const QString& _assignee);
        void setThreadTaskCreator(const QString& _threadId, const QString& _creator);
        void setChatStamp(const QString& _aimId, const QString& _stamp);
        void setYourRole(const QString& _aimId, const QString& _role);

        int getUnreadsCount(const QString& _aimId) const;
        bool hasUnreadMentions(const QString& _aimId) const;
        bool getAttention(const QString& _aimId) const;
        bool hasUnreadsInfo(const QString& _aimId) const;
        bool hasDraft(const QString& _aimId) const;
        bool hasDraftInfo(const QString& _aimId) const;
        // Asks the core while the count is unknown.
        int getScheduledMessagesCount(const QString& _aimId) const;
        // Mode 1 asks the core while the counters are all zero.
        const Data::DialogGalleryState& getDialogGalleryState(const QString& _aimId, int _mode) const;
        bool isThreadSubscriber(const QString& _threadId) const;
        bool isTaskThread(const QString& _threadId) const;
        int64_t getThreadParentMessageId(const QString& _threadId) const;
        QString getThreadTaskAssignee(const QString& _threadId) const;
        QString getThreadTaskCreator(const QString& _threadId) const;
        QString getYourRole(const QString& _aimId) const;
        QString getChatStamp(const QString& _aimId) const;
        bool isYouAdmin(const QString& _aimId) const;
        bool isActiveMember(const QString& _aimId) const;
        // Whether the user may write in the threads of a parent chat.
        bool canWriteToThreads(const QString& _parentChat) const;
        bool isOfficial(const QString& _aimId) const;
        bool isPublic(const QString& _aimId) const;
        bool isTrustRequired(const QString& _aimId) const;
        bool hasFedUsers(const QString& _aimId) const;
        bool isFederated(const QString& _aimId) const;
        bool checkContactFlag(const QString& _aimId) const;
        // -2 for an id not in the list
        int getOutgoingMsgCount(const QString& _aimId) const;

        void onUnreads(const QString& _contact, int _unreads, int _unreadMentions, bool _attention);
        void onDraft(const QString& _contact, const Data::Draft& _draft);
        void onScheduledMessagesCount(const QString& _contact, int _queuedCount);
        void dialogGalleryState(const QString& _aimId, const Data::DialogGalleryState& _state);
        void onThreadUpdates(const Data::ThreadUpdates& _updates);
        // Messages as the core delivers them; their threads become known (the dispatcher's
        // message lists reach it once they are handled).
        void messageBuddies(const Data::MessageBuddies& _buddies);

        // list model
        int rowCount(const QModelIndex& _parent = QModelIndex()) const override;
        QVariant data(const QModelIndex& _index, int _role) const override;
        Qt::ItemFlags flags(const QModelIndex& _index) const override;
        bool contains(const QString& _aimId) const override;
        void clearCheckedItems() override;
        int getCheckedItemsCount() const override;
        void setCheckedItem(const QString& _aimId, bool _value) override;
        bool isCheckedItem(const QString& _aimId) const override;

        ContactItem* getContactItem(const QString& _aimId);
        const ContactItem* getContactItem(const QString& _aimId) const;
        QModelIndex indexByAimId(const QString& _aimId) const;
        int contactsCount() const;
        int getPopularCount() const { return PopularCount_; }
        std::vector<QString> getCheckedContacts() const;
        QMap<QString, QString> getCheckedContactsWithNames() const;
        void setContactVisible(const QString& _aimId, bool _visible);
        void addTemporaryContact(const QString& _aimId, const QString& _friendly, bool _isTemporary = true);
        void removeContacts(const QVector<QString>& _aimIds, bool _emitRemoved);
        void removeTemporaryContacts();

        // Makes the chat current (empty: none); _onPage runs on its history page once there is one.
        void setCurrent(const QString& _aimId, qint64 _messageId, bool _select, std::function<void(Ui::HistoryControlPage*)> _onPage = {},
                        bool _ignoreScroll = false);
        const QString& selectedContact() const { return CurrentAimId_; }
        void onHistoryPageCreated(Ui::HistoryControlPage* _page);
        bool hasPageCallback() const { return static_cast<bool>(PageCallback_); }
        void setSelectionDialogMode(bool _mode) { SelectionDialogMode_ = _mode; }
        bool isSelectionDialogMode() const { return SelectionDialogMode_; }
        void emitContactChanged(const QString& _aimId);

        // requests to the core
        void removeContactFromCL(const QString& _aimId);
        // Joins the chat with that public stamp ("livechat/join").
        void joinLiveChat(const QString& _stamp, bool _silent);
        // Puts the contact on the ignore list or takes it off ("contacts/ignore").
        void ignoreContact(const QString& _aimId, bool _ignore);
        // Takes the contact off the ignore list once the user confirms; whether it was confirmed.
        bool unblockContact(const QString& _aimId);

    Q_SIGNALS:
        void currentDlgStateChanged();
        void switchTab(const QString& _tab);
        void selectedContactChanged(const QString& _new, const QString& _prev);
        void contactChanged(const QString& _aimId);
        void select(const QString& _aimId, qint64 _messageId, Logic::UpdateChatSelection _mode, bool _ignoreScroll);
        void contact_added(const QString& _contact, bool _result);
        void contactAdd(const QString& _aimId);
        void contactRename(const QString& _aimId);
        void needSwitchToRecents();
        void ignore_contact(const QString& _aimId);
        void contactRemoved(const QString& _contact);
        void leave_dialog(const QString& _contact);
        void liveChatJoined(const QString& _aimId);
        void liveChatRemoved(const QString& _aimId);
        void yourRoleChanged(const QString& _aimId);
        void scheduledMessagesCountChanged(const QString& _aimId);

    public Q_SLOTS:
        void contactList(std::shared_ptr<Data::ContactList> _list, const QString& _type);
        void presence(std::shared_ptr<Data::Buddy> _buddy);
        void outgoingMsgCount(const QString& _aimId, int _count);
        void onContactRemoved(const QString& _contact);
        void onChatInfo(qlonglong _seq, std::shared_ptr<Data::ChatInfo> _info, int _requestMembersLimit);
        void avatarLoaded(const QString& _aimId);
        void sort();
        void forceSort();
        void scrolled(int _value);
        void groupClicked(int _groupId);

    private:
        void addItem(const std::shared_ptr<Data::Contact>& _contact, QVector<QString>& _removed, bool _updatePlaceholders);
        // Rebuilds the id lookup and the rows from the order.
        void rebuildIndexes();
        void rebuildVisible();
        std::vector<int> computeVisible() const;
        bool hasRow(int _position) const;
        // Moves the rows to _next, announcing removals, moves and insertions to the views.
        void setRows(const std::vector<int>& _next);
        int rowOfPosition(int _position) const;
        int positionOf(const QString& _aimId) const;
        void refreshVisibleRange();
        void updateContactListPlaceholder();
        void sortIndexes(std::vector<int>& _indexes);

        std::function<void(Ui::HistoryControlPage*)> PageCallback_;
        std::vector<ContactItem> Contacts_;
        std::vector<int> SortedIndexes_;
        QHash<QString, int> Indexes_;
        std::vector<int> VisibleIndexes_;
        bool NeedSort_ = false;
        QTimer* SortTimer_ = nullptr;
        int ScrollPosition_ = 0;
        mutable int VisibleRangeFirst_ = 0;
        mutable int VisibleRangeLast_ = 0;
        // no row painted since the last scroll
        mutable bool VisibleRangeEmpty_ = true;
        std::vector<int> PendingUpdates_;
        QString CurrentAimId_;
        bool SelectionDialogMode_ = false;
        int PopularCount_ = 0;
        int AssistantIndex_ = -1;

        // the per-chat directory beside the rows
        void connectLookups();
        struct UnreadCounters
        {
            int unreads = 0;
            int mentions = 0;
            bool attention = false;
        };
        struct ThreadRecord
        {
            QString ParentChatId_;
            QString TaskAssignee_;
            QString TaskCreator_;
            int64_t ParentMsgId_ = 0;
            bool IsSubscriber_ = false;
            bool IsTask_ = false;
        };

        Kind kind(const QString& _aimId) const
        {
            const auto it = kinds_.find(_aimId);
            return it == kinds_.end() ? Kind{} : it->second;
        }
        const Kind* item(const QString& _aimId) const
        {
            const auto it = kinds_.find(_aimId);
            return it == kinds_.end() ? nullptr : &it->second;
        }
        const ThreadRecord* thread(const QString& _threadId) const
        {
            const auto it = Threads_.find(_threadId);
            return it == Threads_.end() ? nullptr : &it->second;
        }

        std::unordered_map<QString, Kind> kinds_;
        QMap<QString, UnreadCounters> Unreads_;
        QMap<QString, int> ScheduledCounts_;
        QMap<QString, bool> Drafts_;
        std::map<QString, Data::DialogGalleryState> GalleryStates_;
        std::unordered_map<QString, ThreadRecord> Threads_;
    };

    ContactListModel* GetContactListModel();
    // Releases the model; the next use makes an empty one.
    void ResetContactListModel();

    class RecentsModel;
    class UnknownsModel;
    RecentsModel* GetRecentsModel();
    UnknownsModel* GetUnknownsModel();
} // namespace Logic

Q_DECLARE_METATYPE(Logic::UpdateChatSelection)
