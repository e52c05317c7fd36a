#include "gui/types/message.h"

#include <QDateTime>

#include "core/coll_helper.h"
#include "gui/cache/FriendlyContainer.h"

namespace Data
{
    MessageBuddySptr unserializeMessage(const core::coll_helper& _coll, const QString& _aimId, const QString& _myAimId,
                                        int64_t _lastDelivered, int64_t _lastRead)
    {
        Q_UNUSED(_lastDelivered)
        Q_UNUSED(_lastRead)
        auto message = std::make_shared<MessageBuddy>();
        message->id = _coll.get_value_as_int64("id");
        message->internalId = QString::fromUtf8(_coll.get_value_as_string("internal_id"));
        message->aimId = _aimId;
        message->outgoing = _coll.get_value_as_bool("outgoing");

        if (_coll.is_value_exist("update_patch_version"))
            message->updatePatchVersion = _coll.get_value_as_string("update_patch_version");
        message->edited = !message->updatePatchVersion.empty();

        message->time = _coll.get_value_as_int("time");
        if (_coll.is_value_exist("text"))
            message->text = FString(QString::fromUtf8(_coll.get_value_as_string("text")));
        message->date = QDateTime::fromSecsSinceEpoch(message->time).date();

        if (_coll.is_value_exist("chat"))
        {
            const core::coll_helper chat(_coll.get_value_as_collection("chat"), false);
            if (chat.get() && !chat.empty())
            {
                message->hasChatSender = true;
                message->chatSender = QString::fromUtf8(chat.get_value_as_string("sender"));
                message->chatFriendly = QString::fromUtf8(chat.get_value_as_string("friendly"));
                if (message->chatFriendly.isEmpty() && message->chatSender != _myAimId)
                    message->chatFriendly = message->chatSender;
            }
        }

        // the parts themselves come with the history items; their presence sets the kind
        if (_coll.is_value_exist("sticker"))
            message->type = MessageContentType::sticker;
        if (_coll.is_value_exist("chat_event"))
            message->type = MessageContentType::chatEvent;

        if (_coll.is_value_exist("mentions"))
        {
            if (const auto mentions = _coll.get_value_as_array("mentions"))
            {
                for (int32_t i = 0, size = mentions->size(); i < size; ++i)
                {
                    const auto value = mentions->get_at(i);
                    const core::coll_helper mention(value ? value->get_as_collection() : nullptr, false);
                    const auto sn = QString::fromUtf8(mention.get_value_as_string("sn"));
                    if (!sn.isEmpty() && message->mentions.count(sn) == 0)
                        message->mentions.emplace(sn, Logic::GetFriendlyContainer()->getFriendly(sn));
                }
            }
        }

        if (_coll.is_value_exist("thread_id"))
            message->threadId = QString::fromUtf8(_coll.get_value_as_string("thread_id"));
        return message;
    }
} // namespace Data
