#pragma once

#include <cstdint>
#include <memory>

#include <QString>

namespace core
{
    class coll_helper;
}

namespace HistoryControl
{
    class ChatEventInfo;
    using ChatEventInfoSptr = std::shared_ptr<ChatEventInfo>;

    // A service message about a chat; its display text comes with the chat event texts.
    class ChatEventInfo
    {
    public:
        static ChatEventInfoSptr make(const core::coll_helper& _info, bool _isOutgoing, const QString& _myAimId, const QString& _chatAimId);

        int32_t eventType() const { return type_; }
        const QString& formatEventText() const { return text_; }
        bool isOutgoing() const { return isOutgoing_; }

    private:
        int32_t type_ = 0;
        bool isOutgoing_ = false;
        QString text_;
    };
} // namespace HistoryControl
