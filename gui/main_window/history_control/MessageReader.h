#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <set>

#include <QObject>
#include <QString>
#include <QVector>

#include "gui/types/dlg_state.h"
#include "gui/types/message.h"

class QTimer;

namespace hist
{
    // Turns "this message is readable on screen" into the chat's read marks once it has stayed
    // so for a moment, and keeps the chat's unread mentions of the user.
    class MessageReader : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        // Once for every mention that leaves the list, whatever the reason.
        void mentionRead(qlonglong _messageId);

    public:
        using DlgStateSource = std::function<Data::DlgState(const QString&)>;

        MessageReader(const QString& _aimId, QObject* _parent);

        void onMessageItemRead(qint64 _messageId, bool _visible);

        void setEnabled(bool _enabled) { enabled_ = _enabled; }
        bool isEnabled() const { return enabled_; }

        void setDlgState(const Data::DlgState& _dlgState);

        void removeMentionsUpTo(qint64 _messageId);
        void removeDeletedMentions(const Data::MessageBuddies& _deleted);
        void clearMentions();
        void requestMentions() const;

        Data::MessageBuddySptr nextMention() const;
        int mentionsCount() const { return mentions_.size(); }

        // The chat list model by default.
        void setDlgStateSourceForTests(DlgStateSource _source) { dlgStateSource_ = std::move(_source); }
        // The confirmations running now, one per notice.
        QList<QTimer*> confirmationTimers() const;

    public Q_SLOTS:
        void onMentionMe(const QString& _contact, const Data::MessageBuddySptr& _mention);

    private:
        void markRead(qint64 _messageId);
        void confirm(qint64 _messageId);
        Data::DlgState dlgState() const;
        void post(const char* _message, qint64 _messageId) const;

        QString aimId_;
        qint64 lastRead_ = -1;
        qint64 lastReadMention_ = -1;
        std::once_flag lastReadMentionInit_;
        Data::MessageBuddies mentions_;
        std::set<qint64> pending_;
        bool enabled_ = true;
        DlgStateSource dlgStateSource_;
    };
} // namespace hist
