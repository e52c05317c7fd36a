#pragma once

#include <cstdint>

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVector>

namespace core
{
    class coll_helper;
}

namespace Data
{
    // One member whose read position is at a message, shown as a small avatar under it.
    struct ChatHead
    {
        QString aimId;
        QString friendly;
        bool adding = false;
        bool removing = false;

        bool operator==(const ChatHead& _other) const { return aimId == _other.aimId; }
    };
    using HeadsVector = QVector<ChatHead>;

    // Who of a chat has read up to which message, by message id.
    struct ChatHeads
    {
        bool resetState = false;
        QString chatId;
        QMap<int64_t, QVector<ChatHead>> heads;
    };

    // Reads "chat/heads"; the names come from the friendly-name cache as it is now.
    ChatHeads unserializeChatHeads(const core::coll_helper& _coll);

    // Whether the heads shown (_shown) already hold everyone of _new.
    bool isSameHeads(const QVector<ChatHead>& _shown, const QVector<ChatHead>& _new);
} // namespace Data

Q_DECLARE_METATYPE(Data::ChatHeads)
