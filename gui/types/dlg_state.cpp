#include "gui/types/dlg_state.h"

#include <algorithm>

#include "core/coll_helper.h"
#include "gui/cache/FriendlyContainer.h"
#include "gui/main_window/history_control/MessagePreview.h"
#include "gui/my_info.h"
#include "gui/utils/features.h"
#include "gui/utils/message_markers.h"

namespace Data
{
    namespace dlg_state_detail
    {
        QString dlgText(const core::coll_helper& _coll, std::string_view _key)
        {
            return QString::fromUtf8(_coll.get_value_as_string(_key));
        }
    } // namespace dlg_state_detail

    using namespace dlg_state_detail;

    bool DlgState::hasDraft() const
    {
        return !draft.isEmpty() && Utils::isDraftEnabled();
    }

    QString DlgState::getTypingText() const
    {
        QString result;
        for (const auto& typing : typings)
        {
            const QString simplified = typing.chatterName.simplified();
            const int space = simplified.indexOf(QLatin1Char(' '));
            result += space == -1 ? typing.chatterName : simplified.left(space);
            result += QStringLiteral(", ");
        }
        if (!result.isEmpty())
            result.chop(2);
        return result;
    }

    void DlgState::setTyping(const Logic::TypingFires& _typing, bool _isTyping)
    {
        const auto it = std::find(typings.begin(), typings.end(), _typing);
        if (_isTyping)
        {
            if (it == typings.end())
                typings.push_back(_typing);
        }
        else if (it != typings.end())
        {
            typings.erase(it);
        }
    }

    DlgState unserializeDlgState(const core::coll_helper& _coll, const QString& _myAimId)
    {
        DlgState state;
        state.aimId = dlgText(_coll, "contact");
        // missing ids read as 0, not as the record's -1
        state.unreadCount = _coll.get_value_as_int64("unreads");
        state.lastReadMention = _coll.get_value_as_int64("last_read_mention");
        state.lastMsgId = _coll.get_value_as_int64("last_msg_id");
        state.yoursLastRead = _coll.get_value_as_int64("yours_last_read");
        state.theirsLastRead = _coll.get_value_as_int64("theirs_last_read");
        state.theirsLastDelivered = _coll.get_value_as_int64("theirs_last_delivered");
        state.delUpTo = _coll.get_value_as_int64("del_up_to");

        state.visible = _coll.get_value_as_bool("visible");
        state.friendly = dlgText(_coll, "friendly");
        state.isChat = _coll.get_value_as_bool("is_chat");
        state.official = _coll.get_value_as_bool("official");
        state.attention = _coll.get_value_as_bool("attention");
        state.unreadMentionsCount = _coll.get_value_as_int("unread_mention_count");
        state.suspicious = _coll.get_value_as_bool("suspicious");
        state.stranger = _coll.get_value_as_bool("stranger");
        state.noRecentsUpdate = _coll.get_value_as_bool("no_recents_update");

        if (_coll.is_value_exist("pinned_time"))
            state.pinnedTime = _coll.get_value_as_int64("pinned_time");

        if (_coll.is_value_exist("message"))
        {
            const core::coll_helper value(_coll.get_value_as_collection("message"), false);
            auto message = unserializeMessage(value, state.aimId, _myAimId, state.theirsLastDelivered, state.theirsLastRead);
            state.mentionsMe = message->mentions.count(_myAimId) != 0;
            if (_coll.get_value_as_bool("serialize_message"))
            {
                const auto preview = hist::formatPreview(*message);
                state.previewKind = preview.kind;
                state.previewText = preview.text;
                state.lastMessageId = message->id;
                state.hasLastMsgId = message->id != -1;
            }
            state.senderAimId = message->chatSender;
            state.senderFriendly = message->chatFriendly;
            state.time = value.get_value_as_int("time");
            state.serverTime = value.get_value_as_int("server_time");
            state.outgoing = value.get_value_as_bool("outgoing");
            state.lastMessage = std::move(message);
        }

        if (_coll.is_value_exist("pinned"))
        {
            const core::coll_helper value(_coll.get_value_as_collection("pinned"), false);
            state.pinnedMessage = unserializeMessage(value, state.aimId, _myAimId, state.theirsLastDelivered, state.theirsLastRead);
        }

        if (_coll.is_value_exist("heads"))
        {
            if (const auto heads = _coll.get_value_as_array("heads"))
            {
                state.heads.reserve(size_t(heads->size()));
                for (int32_t i = 0, size = heads->size(); i < size; ++i)
                {
                    const auto v = heads->get_at(i);
                    const core::coll_helper head(v ? v->get_as_collection() : nullptr, false);
                    auto id = dlgText(head, "aimid");
                    auto name = Logic::GetFriendlyContainer()->getFriendly(id);
                    state.heads.emplace_back(std::move(id), std::move(name));
                }
            }
        }

        if (_coll.is_value_exist("members_version"))
            state.membersVersion = dlgText(_coll, "members_version");
        if (_coll.is_value_exist("info_version"))
            state.infoVersion = dlgText(_coll, "info_version");

        if (_coll.is_value_exist("draft"))
        {
            const core::coll_helper draft(_coll.get_value_as_collection("draft"), false);
            unserializeDraft(draft, state.aimId, state.draft);
            state.draftText = Utils::convertMentions(state.draft.message.getText().string(), state.draft.message.mentions);
        }

        if (_coll.is_value_exist("parentTopic"))
        {
            // the factory picks the kind; the topic then reads itself from the same collection
            // a kind without a creator leaves no topic rather than a null one
            if (auto topic = createParentTopic(getParentTopicType(_coll.get())))
            {
                topic->unserialize(_coll.get());
                state.parentTopic = std::move(topic);
            }
        }
        return state;
    }

    void unserializeDraft(const core::coll_helper& _coll, const QString& _aimId, Draft& _draft)
    {
        _draft.localTimestamp = _coll.get_value_as_int64("local_timestamp");
        _draft.serverTimestamp = _coll.get_value_as_int("server_timestamp");
        _draft.synced = _coll.get_value_as_bool("synced");
        if (_coll.is_value_exist("message"))
        {
            const core::coll_helper message(_coll.get_value_as_collection("message"), false);
            _draft.message = *unserializeMessage(message, _aimId, Ui::getMyInfo()->aimId(), -1, -1);
        }
    }
} // namespace Data
