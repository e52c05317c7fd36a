#include "gui/types/messages_answer.h"

#include "core/coll_helper.h"
#include "gui/utils/gui_coll_helper.h"

namespace Data
{
    namespace messages_answer_detail
    {
        // A present "result" that is not true ends the reading.
        bool isFailedAnswer(const core::coll_helper& _coll)
        {
            return _coll.is_value_exist("result") && !_coll.get_value_as_bool("result");
        }

        int64_t peerMark(const core::coll_helper& _coll, std::string_view _key)
        {
            return _coll.is_value_exist(_key) ? _coll.get_value_as_int64(_key) : -1;
        }

        const core::iarray* arrayIfPresent(const core::coll_helper& _coll, std::string_view _key)
        {
            return _coll.is_value_exist(_key) ? _coll.get_value_as_array(_key) : nullptr;
        }
    } // namespace messages_answer_detail

    MessagesAnswer unserializeMessagesAnswer(const core::coll_helper& _coll, const QString& _myAimId)
    {
        using namespace messages_answer_detail;
        MessagesAnswer answer;
        answer.contact = Ui::qstringOf(_coll, "contact");
        if (isFailedAnswer(_coll))
            return answer;

        const auto lastDelivered = peerMark(_coll, "theirs_last_delivered");
        const auto lastRead = peerMark(_coll, "theirs_last_read");
        if (_coll.is_value_exist("messages"))
            unserializeMessages(_coll.get_value_as_array("messages"), answer.contact, _myAimId, lastDelivered, lastRead, answer.messages);
        if (_coll.is_value_exist("pending_messages"))
        {
            answer.havePending = true;
            unserializeMessages(_coll.get_value_as_array("pending_messages"), answer.contact, _myAimId, lastDelivered, lastRead,
                                answer.messages);
        }
        if (_coll.is_value_exist("intro_messages"))
            unserializeMessages(_coll.get_value_as_array("intro_messages"), answer.contact, _myAimId, lastDelivered, lastRead,
                                answer.introMessages);
        if (_coll.is_value_exist("modified"))
            unserializeMessages(_coll.get_value_as_array("modified"), answer.contact, _myAimId, lastDelivered, lastRead,
                                answer.modifications);
        if (_coll.is_value_exist("last_msg_in_index"))
            answer.lastMsgInIndex = _coll.get_value_as_int64("last_msg_in_index");
        return answer;
    }

    MessagesAnswer unserializeScheduledAnswer(const core::coll_helper& _coll, const QString& _myAimId)
    {
        MessagesAnswer answer;
        answer.contact = Ui::qstringOf(_coll, "contact");
        if (_coll.is_value_exist("messages"))
            unserializeMessages(_coll.get_value_as_array("messages"), answer.contact, _myAimId, -1, -1, answer.messages);
        if (_coll.is_value_exist("pending_messages"))
        {
            answer.havePending = true;
            unserializeMessages(_coll.get_value_as_array("pending_messages"), answer.contact, _myAimId, -1, -1, answer.messages);
        }
        return answer;
    }

    MessageUpdates unserializeMessageUpdates(const core::coll_helper& _coll)
    {
        using namespace messages_answer_detail;
        MessageUpdates updates;
        updates.contact = Ui::qstringOf(_coll, "contact");
        if (isFailedAnswer(_coll))
            return updates;

        if (const auto ids = arrayIfPresent(_coll, "ids"))
        {
            updates.ids.reserve(ids->size());
            for (int32_t i = 0, size = ids->size(); i < size; ++i)
            {
                const auto value = ids->get_at(i);
                updates.ids.push_back(value ? value->get_as_int64() : 0);
            }
        }

        const auto myAimId = Ui::qstringOf(_coll, "my_aimid");
        const auto lastDelivered = peerMark(_coll, "theirs_last_delivered");
        const auto lastRead = peerMark(_coll, "theirs_last_read");
        if (_coll.is_value_exist("deleted"))
            unserializeMessages(_coll.get_value_as_array("deleted"), updates.contact, myAimId, lastDelivered, lastRead, updates.deleted);
        if (_coll.is_value_exist("modified"))
            unserializeMessages(_coll.get_value_as_array("modified"), updates.contact, myAimId, lastDelivered, lastRead, updates.modified);
        return updates;
    }

    MessageIds unserializeMessageIds(const core::coll_helper& _coll)
    {
        MessageIds result;
        result.contact = Ui::qstringOf(_coll, "contact");
        if (const auto ids = messages_answer_detail::arrayIfPresent(_coll, "msg_ids"))
        {
            result.ids.reserve(size_t(ids->size()));
            for (int32_t i = 0, size = ids->size(); i < size; ++i)
            {
                const auto value = ids->get_at(i);
                result.ids.push_back(value ? value->get_as_int64() : 0);
            }
        }
        return result;
    }
} // namespace Data
