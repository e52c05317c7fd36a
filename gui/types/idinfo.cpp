#include "gui/types/idinfo.h"

#include <QStringList>

#include "core/coll_helper.h"
#include "gui/utils/features.h"

namespace idinfo_detail
{
    void readNameParts(const core::coll_helper& _c, Data::IdInfo& _info)
    {
        const auto text = [&_c](std::string_view _key) { return QString::fromUtf8(_c.get_value_as_string(_key)); };
        _info.sn = text("sn");
        _info.name = text("name");
        _info.description = text("description");
        _info.firstName = text("first_name");
        _info.middleName = text("middle_name");
        _info.lastName = text("last_name");
    }
} // namespace idinfo_detail

namespace Data
{
    QString IdInfo::getName() const
    {
        if (isChatInfo() || Utils::isContactsRenameAllowed() || firstName.isEmpty())
            return name;
        const QStringList parts =
            Utils::isLeadingLastName() ? QStringList{lastName, firstName, middleName} : QStringList{firstName, middleName, lastName};
        QStringList shown;
        for (const auto& part : parts)
        {
            if (!part.isEmpty())
                shown.push_back(part);
        }
        return shown.join(QLatin1Char(' '));
    }

    IdInfo unserializeIdInfo(const core::coll_helper& _coll)
    {
        IdInfo info;
        if (_coll.is_value_exist("error"))
            return info;
        if (_coll.is_value_exist("user"))
        {
            const core::coll_helper user(_coll.get_value_as_collection("user"), false);
            idinfo_detail::readNameParts(user, info);
            info.nick = QString::fromUtf8(user.get_value_as_string("nick"));
            info.isBot = user.get_value_as_bool("bot");
            info.type = 1;
        }
        else if (_coll.is_value_exist("chat"))
        {
            const core::coll_helper chat(_coll.get_value_as_collection("chat"), false);
            idinfo_detail::readNameParts(chat, info);
            info.stamp = QString::fromUtf8(chat.get_value_as_string("stamp"));
            info.memberCount = chat.get_value_as_int64("member_count");
            info.type = 2;
        }
        return info;
    }
} // namespace Data
