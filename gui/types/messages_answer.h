#pragma once

#include <cstdint>
#include <vector>

#include <QMetaType>
#include <QString>
#include <QVector>

#include "gui/types/message.h"

namespace core
{
    class coll_helper;
}

namespace Data
{
    // A list of one chat's messages from the core: history windows and received-message notices.
    struct MessagesAnswer
    {
        QString contact;
        // the messages, then the pending ones, in answer order
        MessageBuddies messages;
        MessageBuddies introMessages;
        MessageBuddies modifications;
        // the newest message id the local archive holds
        int64_t lastMsgInIndex = -1;
        bool havePending = false;
    };

    // Deleted and modified messages of a chat.
    struct MessageUpdates
    {
        QString contact;
        QVector<int64_t> ids;
        MessageBuddies deleted;
        MessageBuddies modified;
    };

    // The ids of a chat's patched messages.
    struct MessageIds
    {
        QString contact;
        std::vector<int64_t> ids;
    };

    // Read with the peer's read marks of the answer.
    MessagesAnswer unserializeMessagesAnswer(const core::coll_helper& _coll, const QString& _myAimId);
    // Scheduled messages carry no peer marks, intro messages, modifications or archive index.
    MessagesAnswer unserializeScheduledAnswer(const core::coll_helper& _coll, const QString& _myAimId);
    MessageUpdates unserializeMessageUpdates(const core::coll_helper& _coll);
    MessageIds unserializeMessageIds(const core::coll_helper& _coll);
} // namespace Data

Q_DECLARE_METATYPE(Data::MessagesAnswer)
Q_DECLARE_METATYPE(Data::MessageUpdates)
Q_DECLARE_METATYPE(Data::MessageIds)
