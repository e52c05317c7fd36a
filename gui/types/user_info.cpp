#include "gui/types/user_info.h"

#include "core/coll_helper.h"
#include "gui/utils/PhoneFormatter.h"

namespace user_info_detail
{
    QString text(const core::coll_helper& _c, const char* _key)
    {
        return _c.is_value_exist(_key) ? QString::fromUtf8(_c.get_value_as_string(_key)) : QString();
    }

    std::vector<QString> trimmedStrings(const core::coll_helper& _c, const char* _key)
    {
        std::vector<QString> result;
        const auto array = _c.get_value_as_array(_key);
        for (int32_t i = 0; array && i < array->size(); ++i)
        {
            const auto value = array->get_at(i);
            auto item = value ? QString::fromUtf8(value->get_as_string()).trimmed() : QString();
            if (!item.isEmpty())
                result.push_back(std::move(item));
        }
        return result;
    }
} // namespace user_info_detail

namespace Data
{
    UserInfo unserializeUserInfo(const core::coll_helper& _coll)
    {
        using user_info_detail::text;
        UserInfo info;
        if (_coll.is_value_exist("error") && _coll.get_value_as_int("error") != 0)
            return info;
        info.firstName = text(_coll, "firstName");
        info.middleName = text(_coll, "middleName");
        info.lastName = text(_coll, "lastName");
        info.friendly = text(_coll, "friendly");
        info.nick = text(_coll, "nick");
        info.about = text(_coll, "about");
        info.phone = text(_coll, "phone");
        info.phoneNormalized = info.phone.isEmpty() ? QString() : PhoneFormatter::formatted(info.phone);
        info.lastseen = LastSeen(_coll);
        info.commonChats = _coll.is_value_exist("commonChats") ? _coll.get_value_as_int("commonChats") : 0;
        info.isMuted = _coll.is_value_exist("mute") && _coll.get_value_as_bool("mute");
        info.counterEnabled = _coll.is_value_exist("counterEnabled") && _coll.get_value_as_bool("counterEnabled");
        info.isOfficial = _coll.is_value_exist("official") && _coll.get_value_as_bool("official");
        info.isEmpty = false;
        info.isBot = _coll.is_value_exist("bot") && _coll.get_value_as_bool("bot");
        return info;
    }

    void PhoneInfo::unserialize(const core::coll_helper& _coll)
    {
        if (!_coll.get())
            return;
        const auto bytes = [&_coll](const char* _key, std::string& _field)
        {
            if (_coll.is_value_exist(_key))
                _field = _coll.get_value_as_string(_key);
        };
        bytes("operator", operatorName);
        bytes("phone", phone);
        bytes("iso_country", isoCountry);
        if (_coll.is_value_exist("printable"))
            printableParts = user_info_detail::trimmedStrings(_coll, "printable");
        bytes("status", status);
        bytes("trunk_code", trunkCode);
        bytes("modified_phone_number", modifiedPhoneNumber);
        if (const auto array = _coll.is_value_exist("remaining_lengths") ? _coll.get_value_as_array("remaining_lengths") : nullptr)
        {
            for (int32_t i = 0; i < array->size(); ++i)
            {
                const auto value = array->get_at(i);
                remainingLengths.push_back(value ? int32_t(value->get_as_int64()) : 0);
            }
        }
        if (_coll.is_value_exist("prefix_state"))
            prefixState = user_info_detail::trimmedStrings(_coll, "prefix_state");
        bytes("modified_prefix", modifiedPrefix);
        isPhoneValid = _coll.is_value_exist("is_phone_valid") && _coll.get_value_as_bool("is_phone_valid");
    }
} // namespace Data

namespace Logic
{
    MentionSuggest::MentionSuggest(const QString& _aimId, const QString& _friendly, const QString& _extraText, const QString& _nick)
        : aimId(_aimId), friendlyName(_friendly), nick(_aimId.contains(QLatin1Char('@')) ? _aimId : _nick), extraText(_extraText)
    {
    }

    MentionSuggest unserializeMentionSuggest(const core::coll_helper& _coll)
    {
        using user_info_detail::text;
        return MentionSuggest(text(_coll, "aimid"), text(_coll, "friendly"), QString(), text(_coll, "nick"));
    }
} // namespace Logic
