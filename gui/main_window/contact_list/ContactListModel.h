#pragma once

#include <functional>
#include <map>
#include <optional>
#include <unordered_map>

#include <QMap>
#include <QObject>
#include <QString>

#include "gui/types/dlg_state.h"
#include "gui/types/gallery_state.h"
#include "gui/types/thread.h"

namespace Ui
{
    class HistoryControlPage;
}

namespace Logic
{
    // The contact list as the shell needs it so far: what a contact is, and which chat is current.
    class ContactListModel : public QObject
    {
        Q_OBJECT

    public:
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

        void setKind(const QString& _aimId, Kind _kind) { kinds_[_aimId] = _kind; }
        bool isChat(const QString& _aimId) const { return kind(_aimId).isChat; }
        // with the chat information as the fallback for ids not in the list
        bool isChannel(const QString& _aimId) const;
        bool isThread(const QString& _aimId) const;
        bool isReadonly(const QString& _aimId) const;
        bool isMuted(const QString& _aimId) const { return kind(_aimId).isMuted; }
        bool isBot(const QString& _aimId) const;
        bool isCounterEnabled(const QString& _aimId) const { return kind(_aimId).isCounterEnabled; }
        virtual bool contains(const QString& _aimId) const { return kinds_.find(_aimId) != kinds_.end(); }
        // The chat that holds a thread; no value when the thread or its chat is not known.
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

        // Makes the chat current (empty: none).
        void setCurrent(const QString& _aimId, qint64 _id, bool _select, std::function<void(Ui::HistoryControlPage*)> _onPage = {},
                        int _flags = 0);
        const QString& selectedContact() const { return current_; }

    Q_SIGNALS:
        void selectedContactChanged(const QString& _aimId, qint64 _id);
        void scheduledMessagesCountChanged(const QString& _aimId);
        void yourRoleChanged(const QString& _aimId);

    public:
        ContactListModel();

    private:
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
        QString current_;
    };

    ContactListModel* GetContactListModel();

    class RecentsModel;
    class UnknownsModel;
    // No chat list models yet.
    inline RecentsModel* GetRecentsModel()
    {
        return nullptr;
    }
    inline UnknownsModel* GetUnknownsModel()
    {
        return nullptr;
    }
    // Releases the model; the next use makes an empty one.
    void ResetContactListModel();
} // namespace Logic
