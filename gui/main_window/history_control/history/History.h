#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>
#include <QVector>

#include "gui/core_dispatcher.h"
#include "gui/types/contact_key.h"
#include "gui/types/dlg_state.h"
#include "gui/types/message.h"
#include "gui/types/message_key.h"

namespace hist
{
    enum class scroll_mode_type
    {
        none = 0,
        toMessage = 1,
        unread = 2,
        toNearest = 3,
    };

    enum class FetchDirection
    {
        toNew = 0,
        toOlder = 1,
    };

    scroll_mode_type evaluateScrollMode(int64_t _messageId, int64_t _lastReadId, bool _a, bool _b);
    Data::DlgState getDlgState(const QString& _contact);
    // Present, not deleted, and no hidden call event.
    bool isVisibleMessage(const Data::MessageBuddySptr& _msg);

    // The messages of one open chat that the GUI holds: what the core delivered, what is not yet
    // sent, and the part the page shows. It asks the core for more and merges what comes back.
    class History : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        void fetchedToNew();
        void fetchedToOlder();
        void clearAll();
        void canFetch(hist::FetchDirection);
        void readyInit(qlonglong _id, hist::scroll_mode_type _mode);
        void updatedBuddies(const Data::MessageBuddies&);
        void insertedBuddies(const Data::MessageBuddies&);
        void dlgStateBuddies(const Data::MessageBuddies&);
        void deletedBuddies(const Data::MessageBuddies&);
        void pendingResolves(const Data::MessageBuddies& inView, const Data::MessageBuddies& all);
        void updateLastSeen(const Data::DlgState&);
        void newMessagesReceived(const QVector<qint64>&);
        void emptyHistory();

    public:
        enum class ServerResultsOnly
        {
            No = 0,
            Yes = 1,
        };

        enum class CheckViewLock
        {
            No = 0,
            Yes = 1,
        };

        struct RequestParams
        {
            int64_t from = -1;
            int direction = 0;
            int isFirstRequest = 0;
            int afterSearch = 0;
        };

        struct PendingsInsertResult
        {
            Data::MessageBuddies inserted;
            Data::MessageBuddies updated;
        };

        struct BuddiesInsertResult
        {
            Data::MessageBuddies inserted;
            Data::MessageBuddies updated;
            Data::MessageBuddies resolved;
        };

        explicit History(const Utils::ContactKey& _key, QObject* _parent = nullptr);
        ~History() override;

        void initFor(int64_t _id, scroll_mode_type _mode);
        void initForLast();
        void initForImpl(int64_t _id, scroll_mode_type _mode, ServerResultsOnly _serverResultsOnly);

        Data::MessageBuddies getInitBuddies(std::optional<int64_t> _id = std::nullopt);
        Data::MessageBuddies fetchBuddies(FetchDirection _direction);

        void setTopBound(const Logic::MessageKey& _key, CheckViewLock _check);
        void setBottomBound(const Logic::MessageKey& _key, CheckViewLock _check);

        bool isViewUnlocked() const;
        bool canUnload(FetchDirection _fetched, CheckViewLock _check) const;
        bool hasRequest(FetchDirection _direction) const;
        int64_t getLastMessageId() const { return lastMessageId_; }
        std::optional<Logic::MessageKey> getMessageKey(int64_t _id) const;
        bool hasMessagesBetween(int64_t _from, int64_t _to) const;

        // Asks the core for 30 messages on the given side of _params.from; reuses an equal
        // outstanding request toward one side unless this is the first request.
        std::optional<int64_t> requestMessages(RequestParams _params);

        // The view lock, for checks after each operation.
        int viewLockCount() const { return viewLock_; }
        std::optional<int64_t> viewTop() const { return view_.top; }
        std::optional<int64_t> viewBottom() const { return view_.bottom; }
        size_t storedCount() const { return messages_.size(); }
        size_t pendingCount() const { return pendings_.size(); }

        // Handlers of the core bridge's signals; each ignores other chats.
        void messageBuddies(const Data::MessageBuddies& _buddies, const QString& _contact, Ui::MessagesBuddiesOpt _option,
                            bool _havePending, qlonglong _seq, qlonglong _lastMsgId);
        void messageIdsFromServer(const QVector<qint64>& _ids, const QString& _contact, qlonglong _seq);
        void messageIdsUpdated(const QVector<qint64>& _ids, const QString& _contact, qlonglong _seq);
        void scheduledMessagesBuddies(const QString& _aimId, const Data::MessageBuddies& _bodies, bool _havePending);
        void messagesDeleted(const QString& _contact, const Data::MessageBuddies& _deleted);
        void messagesDeletedUpTo(const QString& _contact, int64_t _id);
        void messagesModified(const QString& _contact, const Data::MessageBuddies& _modified);
        void messagesClear(const QString& _contact, qlonglong _seq);
        void messagesEmpty(const QString& _contact, qlonglong _seq);
        void messageContextError(const QString& _contact, qlonglong _seq, qlonglong _id, Ui::MessagesNetworkError _error);
        void messageLoadAfterSearchError(const QString& _contact, qlonglong _seq, qlonglong _from, qlonglong _countLater,
                                         qlonglong _countEarly, Ui::MessagesNetworkError _error);
        void removePending(const QString& _aimId, const Logic::MessageKey& _key);

    private:
        struct Pending
        {
            Logic::MessageKey key;
            Data::MessageBuddySptr message;
        };

        struct IdsRequest
        {
            int64_t seq = 0;
            std::vector<int64_t> ids;
        };

        struct MessageRequest
        {
            int64_t seq = 0;
            int64_t from = -1;
            int direction = 0;
            bool isContext = false;
        };

        struct ViewBounds
        {
            std::optional<int64_t> top;
            std::optional<int64_t> bottom;
            std::optional<Logic::MessageKey> topPending;
            std::optional<Logic::MessageKey> bottomPending;
        };

        // Holds the view lock for one operation.
        class LockGuard
        {
        public:
            explicit LockGuard(int& _lock) : lock_(_lock) { ++lock_; }
            ~LockGuard() { --lock_; }
            LockGuard(const LockGuard&) = delete;
            LockGuard& operator=(const LockGuard&) = delete;

        private:
            int& lock_;
        };

        void connectToDispatcher();
        int64_t requestMessageContext(int64_t _id);
        int64_t requestMessagesByIds(bool _fromServer, const std::vector<int64_t>& _ids);
        RequestParams scrollRequestParams(int64_t _from, int _direction);
        void eraseRequest(int64_t _seq);
        void clearRequests();
        const MessageRequest* findMessageRequest(int64_t _seq) const;
        bool hasAllMessagesForInit() const;
        bool hasChainGap() const;
        void resetView() { view_ = ViewBounds(); }

        bool needIgnoreMessages(const Data::MessageBuddies& _buddies, Ui::MessagesBuddiesOpt _option, qlonglong _seq) const;
        PendingsInsertResult insertPendings(const Data::MessageBuddies& _records);
        BuddiesInsertResult insertBuddies(const Data::MessageBuddies& _records, Ui::MessagesBuddiesOpt _option);
        void processInserted(const PendingsInsertResult& _pendingsResult, const BuddiesInsertResult& _buddiesResult,
                             Ui::MessagesBuddiesOpt _option, qlonglong _seq, int64_t _previousLastId);
        void processUpdated(const Data::MessageBuddies& _records);
        void processRequestedByIds(const Data::MessageBuddies& _records);
        void forwardChatEvents(const Data::MessageBuddies& _records, Ui::MessagesBuddiesOpt _option);
        QVector<qint64> collectNewMessageIds(const Data::MessageBuddies& _records, int64_t _lastId) const;
        void dropDeletedPendings();
        std::pair<int64_t, scroll_mode_type> readyPosition() const;
        std::vector<Pending>::iterator findPending(const Logic::MessageKey& _key);
        bool hasPending(const Logic::MessageKey& _key) const;
        void traceMessageBuddies(const Data::MessageBuddies& _buddies, Ui::MessagesBuddiesOpt _option) const;
        void traceMessageBuddiesImpl(const Data::MessageBuddySptr& _msg) const;
        void dumpModel(const QString& _hint, bool _withIds = false) const;

        QString contact_;
        bool scheduled_ = false;
        int firstRequestFlag_ = 1;
        int64_t initId_ = -1;
        scroll_mode_type initMode_ = scroll_mode_type::none;
        ServerResultsOnly serverResultsOnly_ = ServerResultsOnly::No;
        std::optional<int64_t> initRequest_;
        int64_t lastMessageId_ = -1;
        int viewLock_ = 0;
        ViewBounds view_;
        std::vector<Pending> pendings_;
        std::map<int64_t, Data::MessageBuddySptr> messages_;
        std::vector<IdsRequest> idsRequests_;
        std::vector<MessageRequest> messageRequests_;
        // Context failures of the current init that were not network errors; a second one falls
        // back to the archive so that a core failing the same way cannot loop forever.
        int contextRetries_ = 0;
    };
} // namespace hist

Q_DECLARE_METATYPE(hist::scroll_mode_type)
Q_DECLARE_METATYPE(hist::FetchDirection)
