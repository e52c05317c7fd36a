#include "gui/types/chat_info.h"

#include "core/coll_helper.h"
#include "gui/my_info.h"
#include "gui/utils/features.h"
#include "gui/utils/gui_coll_helper.h"

namespace Data
{
    namespace chat_info_detail
    {
        const QString admin = QStringLiteral("admin");
        const QString moder = QStringLiteral("moder");

        // An empty creator is nobody, also while no account is signed in.
        bool isOwnCreator(const ChatInfo& _info)
        {
            return !_info.creator.isEmpty() && _info.creator == Ui::getMyInfo()->aimId();
        }
    } // namespace chat_info_detail

    using namespace chat_info_detail;

    ChatInfo unserializeChatInfo(const core::coll_helper& _coll)
    {
        ChatInfo info;
        info.aimId = Ui::qstringOf(_coll, "aimid");
        info.name = Ui::qstringOf(_coll, "name").trimmed();
        info.location = Ui::qstringOf(_coll, "location");
        info.about = Ui::qstringOf(_coll, "about");
        info.rules = Ui::qstringOf(_coll, "rules");
        info.yourRole = Ui::qstringOf(_coll, "your_role");
        info.owner = Ui::qstringOf(_coll, "owner");
        info.membersVersion = Ui::qstringOf(_coll, "members_version");
        info.infoVersion = Ui::qstringOf(_coll, "info_version");
        info.stamp = Ui::qstringOf(_coll, "stamp");
        info.creator = Ui::qstringOf(_coll, "creator");
        info.defaultRole = Ui::qstringOf(_coll, "default_role");
        info.inviter = Ui::qstringOf(_coll, "inviter");

        info.createTime = _coll.get_value_as_int("create_time");
        info.adminsCount = _coll.get_value_as_int("admins_count");
        info.membersCount = _coll.get_value_as_int("members_count");
        info.friendsCount = _coll.get_value_as_int("friend_count");
        info.blockedCount = _coll.get_value_as_int("blocked_count");
        info.pendingCount = _coll.get_value_as_int("pending_count");
        info.yourInvitesCount = _coll.get_value_as_int("your_invites_count");

        info.youBlocked = _coll.get_value_as_bool("you_blocked");
        info.youPending = _coll.get_value_as_bool("you_pending");
        info.youMember = _coll.get_value_as_bool("you_member");
        info.isPublic = _coll.get_value_as_bool("public");
        info.isLive = _coll.get_value_as_bool("live");
        info.isControlled = _coll.get_value_as_bool("controlled");
        info.approvedJoin = _coll.get_value_as_bool("joinModeration");

        info.trustRequired = _coll.get_value_as_bool("trustRequired") && Utils::isRestrictedFilesEnabled();
        info.threadsEnabled = _coll.get_value_as_bool("threadsEnabled");
        info.threadsAutoSubscribe = _coll.get_value_as_bool("threadsAutoSubscribe") && Utils::isThreadsEnabled();
        info.threadsAutoSubscribeWithExisting = _coll.get_value_as_bool("threadsAutoSubscribeWithExisting") && Utils::isThreadsEnabled();
        info.federatedUsers = _coll.get_value_as_bool("fedUsers");

        info.members = unserializeChatMembers(_coll, info.creator);
        return info;
    }

    QVector<ChatMemberInfo> unserializeChatMembers(const core::coll_helper& _coll, const QString& _creator)
    {
        QVector<ChatMemberInfo> members;
        // thread subscribers come under "subscribers"
        const auto array = _coll.get_value_as_array(_coll.is_value_exist("members") ? "members" : "subscribers");
        if (!array)
            return members;
        members.reserve(array->size());
        for (int32_t i = 0, size = array->size(); i < size; ++i)
        {
            const auto element = Ui::collectionAt(array, i);
            ChatMemberInfo member;
            member.aimId = Ui::qstringOf(element, "aimid");
            member.role = Ui::qstringOf(element, "role");
            member.lastseen = LastSeen(element);
            member.isCreator = _creator.isEmpty() ? member.role == admin : member.aimId == _creator;
            if (element.is_value_exist("canRemoveTill") && member.role != admin && member.role != moder)
                member.canRemoveTill = QDateTime::fromSecsSinceEpoch(element.get_value_as_int64("canRemoveTill"));
            members.push_back(std::move(member));
        }
        return members;
    }

    ChatMembersPage unserializeChatMembersPage(const core::coll_helper& _coll)
    {
        ChatMembersPage page;
        page.aimId = Ui::qstringOf(_coll, "aimid");
        if (_coll.is_value_exist("cursor"))
            page.cursor = Ui::qstringOf(_coll, "cursor");
        page.members = unserializeChatMembers(_coll, QString());
        return page;
    }

    ChatContacts unserializeChatContacts(const core::coll_helper& _coll)
    {
        ChatContacts contacts;
        contacts.aimId = Ui::qstringOf(_coll, "aimid");
        contacts.cursor = Ui::qstringOf(_coll, "cursor");
        if (const auto array = _coll.get_value_as_array("members"))
        {
            contacts.members.reserve(array->size());
            for (int32_t i = 0, size = array->size(); i < size; ++i)
                contacts.members.push_back(Ui::qstringOf(Ui::collectionAt(array, i), "aimid"));
        }
        return contacts;
    }

    ChatsHomePage unserializeChatsHome(const core::coll_helper& _coll)
    {
        ChatsHomePage home;
        home.newTag = Ui::qstringOf(_coll, "new_tag");
        home.needRestart = _coll.get_value_as_bool("need_restart");
        home.finished = _coll.get_value_as_bool("finished");
        if (const auto array = _coll.get_value_as_array("chats"))
        {
            home.chats.reserve(array->size());
            for (int32_t i = 0, size = array->size(); i < size; ++i)
                home.chats.push_back(unserializeChatInfo(Ui::collectionAt(array, i)));
        }
        return home;
    }

    bool isYouAdmin(const std::shared_ptr<ChatInfo>& _info)
    {
        return _info && (_info->yourRole == admin || isOwnCreator(*_info));
    }

    bool isYouAdminOrModer(const std::shared_ptr<ChatInfo>& _info)
    {
        return _info && (isYouAdmin(_info) || _info->yourRole == moder);
    }

    bool isYouMember(const std::shared_ptr<ChatInfo>& _info)
    {
        if (!_info)
            return false;
        if (_info->youMember)
            return true;
        const auto& role = _info->yourRole;
        return !role.isEmpty() && role != QLatin1String("notamember") && role != QLatin1String("pending");
    }

    bool isReadonlyByDefault(const std::shared_ptr<ChatInfo>& _info)
    {
        return _info && _info->defaultRole == QLatin1String("readonly");
    }

    bool isChatControlled(const std::shared_ptr<ChatInfo>& _info)
    {
        return _info && _info->isControlled;
    }

    bool isYouReadonly(const ChatInfo& _info)
    {
        return _info.yourRole == QLatin1String("readonly");
    }
} // namespace Data
