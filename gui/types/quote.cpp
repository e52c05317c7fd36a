#include "gui/types/quote.h"

#include "common.shared/utils/chat_id.h"
#include "gui/cache/FriendlyContainer.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/my_info.h"
#include "gui/types/message.h"
#include "gui/utils/gui_coll_helper.h"
#include "gui/utils/message_markers.h"

namespace Data
{
    SharedContact unserializeSharedContact(const core::coll_helper& _coll)
    {
        return {Ui::qstringOf(_coll, "name"), Ui::qstringOf(_coll, "phone"), Ui::qstringOf(_coll, "sn")};
    }

    Geo unserializeGeo(const core::coll_helper& _coll)
    {
        return {Ui::qstringOf(_coll, "name"), _coll.get_value_as_double("lat"), _coll.get_value_as_double("long")};
    }

    void serializeSharedContact(const SharedContact& _contact, core::icollection* _coll)
    {
        if (!_coll)
            return;
        Ui::gui_coll_helper contact(_coll->create_collection(), true);
        contact.set_value_as_qstring("name", _contact.name);
        contact.set_value_as_qstring("phone", _contact.phone);
        contact.set_value_as_qstring("sn", _contact.sn);
        core::coll_helper(_coll, false).set_value_as_collection("shared_contact", contact.get());
    }

    void serializeGeo(const Geo& _geo, core::icollection* _coll)
    {
        if (!_coll)
            return;
        Ui::gui_coll_helper geo(_coll->create_collection(), true);
        geo.set_value_as_qstring("name", _geo.name);
        geo.set_value_as_double("lat", _geo.lat);
        geo.set_value_as_double("long", _geo.long_);
        core::coll_helper(_coll, false).set_value_as_collection("geo", geo.get());
    }

    void Quote::unserialize(core::icollection* _coll)
    {
        const core::coll_helper c(_coll, false);
        if (c.is_value_exist("text"))
            text = FString(Ui::qstringOf(c, "text"));
        if (c.is_value_exist("sender"))
            senderId = Ui::qstringOf(c, "sender");
        if (c.is_value_exist("chatId"))
            chatId = Ui::qstringOf(c, "chatId");
        if (c.is_value_exist("time"))
            time = c.get_value_as_int("time");
        if (c.is_value_exist("msg"))
            msgId = c.get_value_as_int64("msg");
        if (!senderId.isEmpty())
            senderFriendly = Logic::GetFriendlyContainer()->getFriendly(senderId);

        if (c.is_value_exist("forward"))
            isForward = c.get_value_as_bool("forward");
        if (c.is_value_exist("setId"))
            setId = c.get_value_as_int("setId");
        if (c.is_value_exist("stickerId"))
            stickerId = c.get_value_as_int("stickerId");
        if (c.is_value_exist("stamp"))
            chatStamp = Ui::qstringOf(c, "stamp");
        if (c.is_value_exist("url"))
            url = Ui::qstringOf(c, "url");
        if (c.is_value_exist("description"))
            description = FString(Ui::qstringOf(c, "description"));

        if (!chatId.isEmpty() && common::utils::isChat(chatId))
        {
            const bool named = c.is_value_exist("chatName") && !Ui::qstringOf(c, "chatName").isEmpty();
            if (named || Logic::GetContactListModel()->contains(chatId))
            {
                const auto name = Logic::GetFriendlyContainer()->getFriendly(chatId);
                if (!name.isEmpty() && name != chatId)
                    chatName = name;
            }
        }

        const auto myInfo = Ui::getMyInfo();
        if (!senderId.isEmpty() && senderId == myInfo->aimId())
            senderFriendly = myInfo->friendly();

        if (c.is_value_exist("shared_contact"))
            sharedContact = unserializeSharedContact(core::coll_helper(c.get_value_as_collection("shared_contact"), false));
        if (c.is_value_exist("geo"))
            geo = unserializeGeo(core::coll_helper(c.get_value_as_collection("geo"), false));
        if (c.is_value_exist("poll"))
        {
            PollData p;
            p.unserialize(c.get_value_as_collection("poll"));
            poll = std::move(p);
        }
        if (c.is_value_exist("task"))
        {
            TaskData t;
            t.unserialize(core::coll_helper(c.get_value_as_collection("task"), false));
            task = std::move(t);
        }

        if (c.is_value_exist("format"))
            text.setFormatting(unserializeFormat(c.get_value_as_array("format")));
        if (c.is_value_exist("description_format"))
            description.setFormatting(unserializeFormat(c.get_value_as_array("description_format")));
    }

    void Quote::serialize(core::icollection* _coll, int _mode) const
    {
        if (!_coll)
            return;
        auto quoteText = text;
        if (_mode == 1)
            Utils::convertMentions(quoteText, mentions);

        Ui::gui_coll_helper c(_coll, false);
        c.set_value_as_qstring("text", quoteText.string());
        c.set_value_as_qstring("sender", senderId);
        c.set_value_as_qstring("chatId", chatId);
        c.set_value_as_qstring("senderFriendly", senderFriendly);
        c.set_value_as_int("time", time);
        c.set_value_as_int64("msg", msgId);
        c.set_value_as_bool("forward", isForward);
        c.set_value_as_int("setId", setId);
        c.set_value_as_int("stickerId", stickerId);
        c.set_value_as_qstring("stamp", chatStamp);
        c.set_value_as_qstring("chatName", chatName);
        c.set_value_as_qstring("url", url);
        c.set_value_as_qstring("description", description.string());

        if (sharedContact)
            serializeSharedContact(*sharedContact, _coll);
        if (geo)
            serializeGeo(*geo, _coll);
        if (poll)
            poll->serialize(_coll);
        if (task)
            task->serialize(_coll);

        if (quoteText.hasFormatting())
            serializeFormat(quoteText.formatting(), _coll, "format");
        if (description.hasFormatting())
            serializeFormat(description.formatting(), _coll, "description_format");
    }

    bool Quote::isSourceChatKnown() const
    {
        return !isForward || Logic::GetContactListModel()->contains(chatId);
    }

    void serializeQuotes(core::icollection* _coll, const QuotesVec& _quotes, int _mode)
    {
        if (!_coll || _quotes.isEmpty())
            return;
        core::iarray* array = _coll->create_array();
        array->reserve(int32_t(_quotes.size()));
        for (const auto& quote : _quotes)
        {
            core::coll_helper entry(_coll->create_collection(), true);
            quote.serialize(entry.get(), _mode);
            core::ivalue* value = _coll->create_value();
            value->set_as_collection(entry.get());
            array->push_back(value);
            value->release();
        }
        core::coll_helper(_coll, false).set_value_as_array("quotes", array);
        array->release();
    }
} // namespace Data
