#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QMetaType>
#include <QString>

#include "gui/types/message.h"
#include "gui/types/thread.h"
#include "gui/types/typing.h"

namespace core
{
    class coll_helper;
}

namespace Data
{
    // A chat's unsent text as the core keeps it.
    struct Draft
    {
        int64_t localTimestamp = 0;
        int32_t serverTimestamp = 0;
        bool synced = false;
        MessageBuddy message;

        bool isEmpty() const { return message.getText().isEmpty() && message.quotes.isEmpty(); }
    };

    // One chat as the chat list shows it.
    class DlgState
    {
    public:
        enum class PinnedServiceItemType : int32_t
        {
            NonPinnedItem = 0,
            Favorites = 1,
            Threads = 2,
        };

        QString aimId;
        int64_t unreadCount = 0;
        int64_t lastReadMention = -1;
        int64_t lastMsgId = -1;
        int64_t yoursLastRead = -1;
        int64_t theirsLastRead = -1;
        int64_t theirsLastDelivered = -1;
        int64_t delUpTo = -1;
        int64_t pinnedTime = -1;
        int32_t time = -1;
        int32_t serverTime = -1;
        bool outgoing = false;
        bool isChat = false;
        bool visible = true;
        bool official = false;
        bool attention = false;
        bool hasLastMsgId = true;
        QString senderAimId;
        QString senderFriendly;
        QString friendly;
        int64_t lastMessageId = -1;
        std::optional<QString> infoVersion;
        std::optional<QString> membersVersion;
        bool mentionsMe = false;
        int32_t unreadMentionsCount = 0;
        MessageBuddySptr pinnedMessage;
        MessageBuddySptr lastMessage;
        bool suspicious = false;
        bool stranger = false;
        bool noRecentsUpdate = false;
        std::vector<std::pair<QString, QString>> heads;
        std::vector<Logic::TypingFires> typings;
        int32_t previewKind = 0;
        Draft draft;
        QString draftText;
        std::optional<std::shared_ptr<ParentTopic>> parentTopic;
        PinnedServiceItemType pinnedServiceItemType = PinnedServiceItemType::NonPinnedItem;
        QString previewText;
        int32_t unreadThreadsCount = 0;

        const QString& getPreviewText() const { return previewText; }
        void setPreviewText(const QString& _text) { previewText = _text; }
        bool hasPreviewText() const { return !previewText.isEmpty(); }
        bool hasLastMsgIdAbove0() const { return lastMsgId > 0; }
        // Text or quotes, while drafts are on.
        bool hasDraft() const;
        bool hasParentTopic() const { return parentTopic.has_value(); }
        int32_t getUnreadThreadsCount() const { return unreadThreadsCount; }
        void setUnreadThreadsCount(int32_t _count) { unreadThreadsCount = _count; }

        // The typers' first names joined with ", ".
        QString getTypingText() const;
        // One entry per typing user.
        void setTyping(const Logic::TypingFires& _typing, bool _isTyping);
    };

    DlgState unserializeDlgState(const core::coll_helper& _coll, const QString& _myAimId);
    void unserializeDraft(const core::coll_helper& _coll, const QString& _aimId, Draft& _draft);
} // namespace Data

Q_DECLARE_METATYPE(Data::DlgState)
Q_DECLARE_METATYPE(Data::Draft)
Q_DECLARE_METATYPE(QVector<Data::DlgState>)
