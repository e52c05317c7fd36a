#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDate>
#include <QMetaType>
#include <QSize>
#include <QString>
#include <QVector>

#include "gui/types/fstring.h"
#include "gui/types/message_key.h"
#include "gui/types/poll.h"
#include "gui/types/quote.h"
#include "gui/types/reactions.h"
#include "gui/types/task.h"
#include "gui/types/thread.h"

namespace core
{
    class coll_helper;
    class icollection;
    class iarray;
} // namespace core

namespace HistoryControl
{
    class FileSharingInfo;
    struct StickerInfo;
    class ChatEventInfo;
    class VoipEventInfo;
    using FileSharingInfoSptr = std::shared_ptr<FileSharingInfo>;
    using StickerInfoSptr = std::shared_ptr<StickerInfo>;
    using ChatEventInfoSptr = std::shared_ptr<ChatEventInfo>;
    using VoipEventInfoSptr = std::shared_ptr<VoipEventInfo>;
} // namespace HistoryControl

namespace Data
{
    enum class MessageContentType : int32_t
    {
        serviceItem = 1,
        base = 2,
        fileSharing = 3,
        sticker = 5,
        chatEvent = 6,
        voipEvent = 7,
    };

    // A link preview inside a message.
    struct UrlSnippet
    {
        QString url;
        QString contentType;
        QString previewUrl;
        QSize previewSize;
        QString title;
        QString description;
    };

    // A bot button.
    struct ButtonInfo
    {
        enum class Style : int32_t
        {
            BASE = 0,
            PRIMARY = 1,
            ATTENTION = 2,
        };

        QString text;
        QString url;
        QString callbackData;
        Style style = Style::BASE;
    };

    UrlSnippet unserializeSnippet(const core::coll_helper& _coll);
    ButtonInfo unserializeButton(const core::coll_helper& _coll);

    // Format ranges as the core sends them: one collection per range; the result is sorted.
    core::data::format unserializeFormat(const core::iarray* _array);
    void serializeFormat(const core::data::format& _format, core::icollection* _coll, std::string_view _key);

    // One chat message as the GUI keeps it.
    class MessageBuddy
    {
    public:
        QString aimId;
        QString internalId;
        bool scheduled = false;
        int64_t id = -1;
        int64_t prev = -1;
        int64_t pendingId = -1;
        int32_t time = 0;
        QuotesVec quotes;
        MentionMap mentions;
        std::vector<UrlSnippet> snippets;
        bool hasChatSender = false;
        QString chatFriendly;
        std::optional<SharedContact> sharedContact;
        std::optional<PollData> poll;
        std::optional<TaskData> task;
        std::optional<Geo> geo;
        std::vector<std::vector<ButtonInfo>> buttons;
        std::optional<MessageReactionsData> reactions;
        QString threadId;
        std::optional<std::shared_ptr<ParentTopic>> parentTopic;
        bool unreadByPeer = false;
        FString text;
        QString chatSender;
        QDate date;
        FString description;
        QString url;
        bool deleted = false;
        bool restoredPatch = false;
        bool deliveredToClient = false;
        bool hasSenderName_ = false;
        bool hasAvatar_ = false;
        bool chainedToPrev = false;
        bool chainedToNext = false;
        bool outgoing = false;
        bool edited = false;
        bool failed = false;
        bool unsupported = false;
        bool hideEdit = false;
        MessageContentType type = MessageContentType::base;
        QString deeplink;
        std::string updatePatchVersion;
        int32_t offlineVersion = 0;
        ::HistoryControl::FileSharingInfoSptr fileSharing;
        ::HistoryControl::StickerInfoSptr sticker;
        ::HistoryControl::ChatEventInfoSptr chatEvent;
        ::HistoryControl::VoipEventInfoSptr voipEvent;

        const FString& getText() const { return text; }
        void setText(const FString& _text) { text = _text; }
        void setText(const QString& _text) { text = FString(_text); }
        const FString& getDescription() const { return description; }
        void setDescription(const FString& _description) { description = _description; }
        void setDescription(const QString& _description) { description = FString(_description); }
        int32_t getTime() const { return time; }
        void setTime(int32_t _time) { time = _time; }
        const QDate& getDate() const { return date; }
        void setDate(const QDate& _date) { date = _date; }
        MessageContentType getType() const { return type; }
        void setType(MessageContentType _type) { type = _type; }
        const QString& getChatSender() const { return chatSender; }
        void setChatSender(const QString& _sender) { chatSender = _sender; }
        const QString& getUrl() const { return url; }
        void setUrl(const QString& _url) { url = _url; }
        const QString& getDeeplink() const { return deeplink; }
        void setDeeplink(const QString& _deeplink) { deeplink = _deeplink; }
        const std::string& getUpdatePatchVersion() const { return updatePatchVersion; }

        const ::HistoryControl::FileSharingInfoSptr& getFileSharing() const { return fileSharing; }
        void setFileSharing(::HistoryControl::FileSharingInfoSptr _info) { fileSharing = std::move(_info); }
        const ::HistoryControl::StickerInfoSptr& getSticker() const { return sticker; }
        void setSticker(::HistoryControl::StickerInfoSptr _info) { sticker = std::move(_info); }
        const ::HistoryControl::ChatEventInfoSptr& getChatEvent() const { return chatEvent; }
        void setChatEvent(::HistoryControl::ChatEventInfoSptr _info) { chatEvent = std::move(_info); }
        const ::HistoryControl::VoipEventInfoSptr& getVoipEvent() const { return voipEvent; }
        void setVoipEvent(::HistoryControl::VoipEventInfoSptr _info) { voipEvent = std::move(_info); }

        bool isOutgoing() const { return outgoing; }
        void setOutgoing(bool _outgoing) { outgoing = _outgoing; }
        bool isDeleted() const { return deleted; }
        void setDeleted(bool _deleted) { deleted = _deleted; }
        bool isEdited() const { return edited; }
        bool isFailed() const { return failed; }
        bool isRestoredPatch() const { return restoredPatch; }
        bool isUnsupported() const { return unsupported; }
        void setUnsupported(bool _unsupported) { unsupported = _unsupported; }
        bool isHideEdit() const { return hideEdit; }
        void setHideEdit(bool _hide) { hideEdit = _hide; }

        // Display flags the history layout computes and the item factory reads.
        bool hasSenderName() const { return hasSenderName_; }
        void setHasSenderName(bool _has) { hasSenderName_ = _has; }
        bool hasAvatar() const { return hasAvatar_; }
        void setHasAvatar(bool _has) { hasAvatar_ = _has; }
        bool isChainedToPrev() const { return chainedToPrev; }
        void setChainedToPrev(bool _chained) { chainedToPrev = _chained; }
        bool isChainedToNext() const { return chainedToNext; }
        void setChainedToNext(bool _chained) { chainedToNext = _chained; }

        bool isBase() const { return type == MessageContentType::base; }
        bool isFileSharing() const { return type == MessageContentType::fileSharing; }
        bool isSticker() const { return type == MessageContentType::sticker; }
        bool isChatEvent() const { return type == MessageContentType::chatEvent; }
        bool isVoipEvent() const { return voipEvent != nullptr; }
        bool isServiceMessage() const;
        bool isImage() const;
        bool isGif() const;
        bool isVideo() const;
        bool hasId() const { return id != -1; }
        bool isPending() const { return id == -1 && !internalId.isEmpty(); }
        bool isEmpty() const { return id == -1 && internalId.isEmpty(); }
        bool hasText() const { return !text.string().isEmpty(); }
        bool hasChatSenderId() const { return !chatSender.isEmpty(); }

        // The chat sender without its "@uin.vux" suffix, or the chat for a one-to-one message.
        QString getSenderAimId() const;
        // "Sticker" for a sticker, else the trimmed text.
        QString getSummaryText() const;
        bool isOutgoingPosition() const;
        // Channel posts are shown as incoming, except scheduled ones.
        bool isShownAsOutgoing() const;
        bool isSameDirection(const MessageBuddy& _other) const { return isOutgoingPosition() == _other.isOutgoingPosition(); }
        // Ten minutes or more apart.
        bool isTimeGapWith(const MessageBuddy& _other) const;
        bool needsSenderNameWith(const MessageBuddy& _other) const;
        bool needsAvatarWith(const MessageBuddy& _other, bool _isGroupChat) const;
        // Whether _other is a newer copy of this message.
        bool needUpdate(const MessageBuddy& _other) const;
        void applyModification(const MessageBuddy& _modification);

        Logic::MessageKey toKey() const;
        // The record as the core takes it for sending, editing and drafts.
        void serialize(core::icollection* _coll) const;
    };

    using MessageBuddySptr = std::shared_ptr<MessageBuddy>;
    using MessageBuddies = QVector<MessageBuddySptr>;

    // "mentions", one {"aimid", "friendly"} per entry in id order; nothing for an empty map.
    void serializeMentions(core::icollection* _coll, const MentionMap& _mentions);

    // Never null. The peer's read and delivery marks are -1 where the caller has none.
    MessageBuddySptr unserializeMessage(const core::coll_helper& _coll, const QString& _aimId, const QString& _myAimId,
                                        int64_t _lastDelivered, int64_t _lastRead);
    // One record per element, appended in array order.
    void unserializeMessages(const core::iarray* _array, const QString& _aimId, const QString& _myAimId, int64_t _lastDelivered,
                             int64_t _lastRead, MessageBuddies& _messages);
} // namespace Data

Q_DECLARE_METATYPE(Data::MessageBuddySptr)
Q_DECLARE_METATYPE(Data::MessageBuddies)
