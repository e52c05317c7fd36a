#include "gui/types/chat_heads.h"

#include <algorithm>

#include "core/coll_helper.h"
#include "gui/cache/FriendlyContainer.h"
#include "gui/utils/gui_coll_helper.h"

namespace Data
{
    ChatHeads unserializeChatHeads(const core::coll_helper& _coll)
    {
        ChatHeads result;
        result.chatId = Ui::qstringOf(_coll, "sn");
        result.resetState = _coll.get_value_as_bool("reset_state");
        const auto array = _coll.get_value_as_array("heads");
        if (!array)
            return result;
        for (int32_t i = 0, size = array->size(); i < size; ++i)
        {
            const auto element = Ui::collectionAt(array, i);
            const int64_t msgId = element.get_value_as_int64("msgId");
            QVector<ChatHead> people;
            if (const auto names = element.get_value_as_array("people"))
            {
                for (int32_t j = 0, count = names->size(); j < count; ++j)
                {
                    const auto value = names->get_at(j);
                    ChatHead head;
                    head.aimId = value ? QString::fromUtf8(value->get_as_string()) : QString();
                    head.friendly = Logic::GetFriendlyContainer()->getFriendly(head.aimId);
                    people.push_back(std::move(head));
                }
            }
            if (!people.isEmpty())
                result.heads.insert(msgId, std::move(people));
        }
        return result;
    }

    bool isSameHeads(const QVector<ChatHead>& _shown, const QVector<ChatHead>& _new)
    {
        if (_new.isEmpty())
            return _shown.isEmpty();
        return std::all_of(
            _new.begin(), _new.end(),
            [&_shown](const ChatHead& _head)
            { return std::any_of(_shown.begin(), _shown.end(), [&_head](const ChatHead& _s) { return _s.aimId == _head.aimId; }); });
    }
} // namespace Data
