#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include <QMetaType>
#include <QString>
#include <QVector>

#include "gui/types/fstring.h"
#include "gui/types/poll.h"
#include "gui/types/task.h"

namespace core
{
    class coll_helper;
    class icollection;
} // namespace core

namespace Data
{
    // User id -> display name of the users a text mentions.
    using MentionMap = std::map<QString, QString>;

    // A contact card inside a message.
    struct SharedContact
    {
        QString name;
        QString phone;
        QString sn;
    };

    // A shared location.
    struct Geo
    {
        QString name;
        double lat = 0.0;
        double long_ = 0.0;
    };

    SharedContact unserializeSharedContact(const core::coll_helper& _coll);
    Geo unserializeGeo(const core::coll_helper& _coll);
    // Under "shared_contact" and "geo" of the collection.
    void serializeSharedContact(const SharedContact& _contact, core::icollection* _coll);
    void serializeGeo(const Geo& _geo, core::icollection* _coll);

    // A quoted (replied-to) or forwarded message inside a message.
    struct Quote
    {
        FString text;
        QString senderId;
        QString chatId;
        QString senderFriendly;
        QString chatStamp;
        QString chatName;
        QString url;
        FString description;
        QString quoterId;
        int32_t time = -1;
        int64_t msgId = -1;
        int32_t setId = -1;
        int32_t stickerId = -1;
        bool isForward = false;
        std::optional<SharedContact> sharedContact;
        std::optional<PollData> poll;
        std::optional<TaskData> task;
        std::optional<Geo> geo;
        MentionMap mentions;

        // Keys missing from the collection keep the quote's values.
        void unserialize(core::icollection* _coll);
        // Mode 1 writes the text with its mentions converted for the core; mode 0 as it is.
        void serialize(core::icollection* _coll, int _mode) const;
        // Replies always are; a forward only when the contact list knows its chat.
        bool isSourceChatKnown() const;
    };
    using QuotesVec = QVector<Quote>;

    // "quotes", one collection per quote; nothing for an empty vector.
    void serializeQuotes(core::icollection* _coll, const QuotesVec& _quotes, int _mode);
} // namespace Data

Q_DECLARE_METATYPE(Data::Quote)
Q_DECLARE_METATYPE(Data::QuotesVec)
