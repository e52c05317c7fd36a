#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <QDate>
#include <QMetaType>
#include <QString>
#include <QVector>

#include "gui/types/fstring.h"

namespace core
{
    class coll_helper;
}

namespace Data
{
    // User id -> display name of the users a text mentions.
    using MentionMap = std::map<QString, QString>;

    // A quoted or forwarded message inside a message; messages read here carry none yet.
    struct Quote
    {
        QString senderId;
        FString text;
    };
    using QuotesVec = QVector<Quote>;

    enum class MessageContentType : int32_t
    {
        serviceItem = 1,
        base = 2,
        fileSharing = 3,
        sticker = 5,
        chatEvent = 6,
        voipEvent = 7,
    };

    // One chat message as the GUI keeps it.
    class MessageBuddy
    {
    public:
        QString aimId;
        QString internalId;
        int64_t id = -1;
        int64_t prev = -1;
        int32_t time = 0;
        QuotesVec quotes;
        MentionMap mentions;
        bool hasChatSender = false;
        QString chatFriendly;
        QString threadId;
        FString text;
        QString chatSender;
        QDate date;
        bool outgoing = false;
        bool edited = false;
        MessageContentType type = MessageContentType::base;
        std::string updatePatchVersion;

        const FString& getText() const { return text; }
        void setText(const FString& _text) { text = _text; }
        void setText(const QString& _text) { text = FString(_text); }
        int32_t getTime() const { return time; }
        MessageContentType getType() const { return type; }
        const QString& getChatSender() const { return chatSender; }
        const std::string& getUpdatePatchVersion() const { return updatePatchVersion; }
        bool isOutgoing() const { return outgoing; }
        bool isEdited() const { return edited; }
        bool isBase() const { return type == MessageContentType::base; }
        bool isSticker() const { return type == MessageContentType::sticker; }
        bool isChatEvent() const { return type == MessageContentType::chatEvent; }
        bool hasId() const { return id != -1; }
        bool hasText() const { return !text.isEmpty(); }
    };

    using MessageBuddySptr = std::shared_ptr<MessageBuddy>;
    using MessageBuddies = QVector<MessageBuddySptr>;

    // Never null. The peer's read and delivery marks are -1 where the caller has none.
    MessageBuddySptr unserializeMessage(const core::coll_helper& _coll, const QString& _aimId, const QString& _myAimId,
                                        int64_t _lastDelivered, int64_t _lastRead);
} // namespace Data

Q_DECLARE_METATYPE(Data::MessageBuddySptr)
