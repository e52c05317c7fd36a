#include "gui/types/contact.h"

#include "core/coll_helper.h"
#include "gui/utils/gui_coll_helper.h"

namespace contact_records_detail
{
    // The keys a contact-list entry and a presence share, up to "lastseen" and "is_chat".
    void readNames(const core::coll_helper& _c, Data::Buddy& _buddy)
    {
        _buddy.friendly = Ui::qstringOf(_c, "friendly");
        _buddy.abContactName = Ui::qstringOf(_c, "abContactName");
        _buddy.userType = Ui::qstringOf(_c, "userType");
        _buddy.statusMsg = Ui::qstringOf(_c, "statusMsg");
        _buddy.otherNumber = Ui::qstringOf(_c, "otherNumber");
        _buddy.lastseen = Data::LastSeen(_c);
        _buddy.isChat = _c.get_value_as_bool("is_chat");
    }

    void readIcons(const core::coll_helper& _c, Data::Buddy& _buddy)
    {
        _buddy.iconId = Ui::qstringOf(_c, "iconId");
        _buddy.bigIconId = Ui::qstringOf(_c, "bigIconId");
        _buddy.largeIconId = Ui::qstringOf(_c, "largeIconId");
        _buddy.outgoingMsgCount = _c.get_value_as_int("outgoingCount");
        _buddy.isDeleted = _c.get_value_as_bool("deleted");
        _buddy.isBot = _c.get_value_as_bool("bot");
    }
} // namespace contact_records_detail

namespace Data
{
    void unserializeContactList(const core::coll_helper& _coll, ContactList& _list, QString& _type)
    {
        _type.clear();
        if (_coll.is_value_exist("type"))
            _type = Ui::qstringOf(_coll, "type");

        const auto groups = _coll.get_value_as_array("groups");
        for (int32_t i = 0; groups && i < groups->size(); ++i)
        {
            const auto groupColl = Ui::collectionAt(groups, i);
            auto group = std::make_shared<GroupBuddy>();
            group->id = groupColl.get_value_as_int("group_id");
            group->name = Ui::qstringOf(groupColl, "group_name");
            group->added = groupColl.get_value_as_bool("added");
            group->removed = groupColl.get_value_as_bool("removed");

            const auto contacts = groupColl.get_value_as_array("contacts");
            for (int32_t j = 0; contacts && j < contacts->size(); ++j)
            {
                const auto c = Ui::collectionAt(contacts, j);
                auto contact = std::make_shared<Contact>();
                contact->aimId = Ui::qstringOf(c, "aimId");
                contact_records_detail::readNames(c, *contact);
                contact->groupId = group->id;
                contact->isMuted = c.get_value_as_bool("mute");
                contact->counterEnabled = c.get_value_as_bool("counterEnabled");
                contact->isLiveChat = c.get_value_as_bool("livechat");
                contact->isOfficial = c.get_value_as_bool("official");
                contact->isPublic = c.get_value_as_bool("public");
                contact->isChannel = c.get_value_as_bool("channel");
                contact_records_detail::readIcons(c, *contact);
                _list.insert(std::move(contact), group);
            }
        }
    }

    std::shared_ptr<Buddy> unserializePresence(const core::coll_helper& _coll)
    {
        auto buddy = std::make_shared<Buddy>();
        buddy->aimId = Ui::qstringOf(_coll, "aimid");
        contact_records_detail::readNames(_coll, *buddy);
        buddy->isMuted = _coll.get_value_as_bool("mute");
        buddy->counterEnabled = _coll.get_value_as_bool("counterEnabled");
        buddy->isLiveChat = _coll.get_value_as_bool("livechat");
        buddy->isOfficial = _coll.get_value_as_bool("official");
        contact_records_detail::readIcons(_coll, *buddy);
        return buddy;
    }
} // namespace Data
