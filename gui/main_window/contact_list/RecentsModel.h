#pragma once

#include <functional>

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVector>

#include "gui/main_window/contact_list/CustomAbstractListModel.h"
#include "gui/types/close_page.h"
#include "gui/types/dlg_state.h"
#include "gui/types/typing.h"

class QTimer;

namespace Logic
{
    // The chat list: one row per chat the user talks in, pinned chats first, then the newest
    // activity first.
    class RecentsModel : public CustomAbstractListModel
    {
        Q_OBJECT

    Q_SIGNALS:
        void orderChanged();
        void updated();
        void readStateChanged(const QString& _aimId);
        void selectContact(const QString& _aimId);
        void unimportantChanged(const QString& _aimId);
        void dlgStatesHandled(const QVector<Data::DlgState>& _states);
        void dlgStateChanged(const Data::DlgState& _state);
        void refreshAll();

    public Q_SLOTS:
        void refresh();
        void refreshUnknownMessages();
        void resetNoFilter(bool _noFilter);

    public:
        explicit RecentsModel(QObject* _parent = nullptr);

        int rowCount(const QModelIndex& _parent = QModelIndex()) const override;
        QVariant data(const QModelIndex& _index, int _role) const override;
        // The root is no row: nothing may be done with it.
        Qt::ItemFlags flags(const QModelIndex& _index) const override;

        bool isServiceItem(const QModelIndex& _index) const override;
        bool isClickableItem(const QModelIndex& _index) const override;
        bool contains(const QString& _aimId) const override;

        bool isDropableItem(const QModelIndex& _index) const override;
        bool isDropableAimId(const QString& _aimId) const;

        // From the list, else from the thread chats, else an empty state.
        Data::DlgState getDlgState(const QString& _aimId, bool _fromDialog = false) const;
        // The row of the chat; an invalid index when it is not listed.
        QModelIndex contactIndex(const QString& _aimId) const;
        bool isStranger(const QString& _aimId) const;
        bool isSuspicious(const QString& _aimId) const;
        int32_t getTime(const QString& _aimId) const;
        int getUnreadCount(const QString& _aimId) const;
        int getMentionsCount(const QString& _aimId) const;
        int64_t getLastMsgId(const QString& _aimId) const;
        bool hasAttention(const QString& _aimId) const;
        QString firstAimId() const;
        int dialogsCount() const { return Dialogs_.size(); }
        bool noFilter() const { return NoFilter_; }

        bool isPinned(const QString& _aimId) const;
        int pinnedCount() const;
        int pinnedUnreadsCount() const;
        int pinnedMutedMentionsCount() const;
        bool hasPinnedAttention() const;
        bool hasPinnedMentions() const;

        int totalUnreads() const;
        bool hasAttentionDialogs() const;
        bool hasUnreads(const QSet<QString>& _aimIds) const;

        QString nextAimId(const QString& _aimId) const;
        QString prevAimId(const QString& _aimId) const;
        // The next chat with unread messages or the attention mark, wrapping round once.
        QString nextUnreadAimId(const QString& _aimId, bool _withArchived = false) const;

        // Asks first; (chats marked, their unread messages).
        std::pair<int, int> markAllAsRead();
        // An empty id is the selected chat; mode 0 reads everything up to the last message.
        void sendLastRead(const QString& _aimId = QString(), bool _allowed = true, int _mode = 0);
        void setAttention(const QString& _aimId, bool _value);
        // The row goes when the core confirms.
        void hideChat(const QString& _aimId);
        // After sending: right below the pins until the next sort.
        void moveToTop(const QString& _aimId);
        void resetDraft(const QString& _aimId);
        void unknownToRecents(const Data::DlgState& _state);

        // The clock of the day timer; tests set a fake one before building a model.
        static void setClock(std::function<QDateTime()> _clock);
        int dayTimerInterval() const;

        // Pinned chats in pin order; until chat folders exist the program has none, tests set them.
        static void setPinsSeam(const QStringList& _pins);

    private Q_SLOTS:
        void activeDialogHide(const QString& _aimId, Ui::ClosePage _closePage);
        void contactChanged(const QString& _aimId);
        void selectedContactChanged(const QString& _new, const QString& _prev);
        void dlgStates(const QVector<Data::DlgState>& _states);
        void sortDialogs();
        void contactRemoved(const QString& _aimId);
        void contactAvatarChanged(const QString& _aimId);
        void typingStatus(const Logic::TypingFires& _typing, bool _isTyping);

    private:
        QStringList getPins() const;
        void rebuildIndexes();
        void startDayTimer();
        void removeAt(int _position);
        void emitAllRowsChanged();

        QVector<Data::DlgState> Dialogs_;
        std::vector<Data::DlgState> ThreadStates_;
        QHash<QString, int> Indexes_;
        QTimer* DayTimer_ = nullptr;
        bool NoFilter_ = true;
        int UnreadThreads_ = 0;
        int UnreadThreadMentions_ = 0;
        QString selected_;
    };

    RecentsModel* GetRecentsModel();
    // Drops the model; the next GetRecentsModel makes an empty one.
    void ResetRecentsModel();
} // namespace Logic
