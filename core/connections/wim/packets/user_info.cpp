#include "user_info.h"

#include "core/coll_helper.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    void user_info::unserialize(const rapidjson::Value& _node)
    {
        using namespace tools::records;
        read_string(_node, "firstName", first_name);
        read_string(_node, "middleName", middle_name);
        read_string(_node, "lastName", last_name);
        read_string(_node, "friendly", friendly);
        read_string(_node, "nick", nick);
        read_string(_node, "about", about);
        read_string(_node, "phone", phone);
        read_string(_node, "avatarId", avatar_id);
        read_number(_node, "commonChats", common_chats);
        read_flag(_node, "mute", mute);
        read_flag(_node, "counterEnabled", counter_enabled);
        read_flag(_node, "official", official);
        read_flag(_node, "bot", bot);
        lastseen_.unserialize(_node);
    }

    void user_info::serialize(coll_helper& _coll) const
    {
        const auto add_text = [&_coll](std::string_view _name, const std::string& _value)
        {
            if (!_value.empty())
                _coll.set_value_as_string(_name, _value);
        };
        add_text("firstName", first_name);
        add_text("middleName", middle_name);
        add_text("lastName", last_name);
        add_text("friendly", friendly);
        add_text("nick", nick);
        add_text("about", about);
        add_text("phone", phone);
        _coll.set_value_as_int("commonChats", common_chats);
        _coll.set_value_as_bool("mute", mute);
        _coll.set_value_as_bool("counterEnabled", counter_enabled);
        _coll.set_value_as_bool("official", official);
        _coll.set_value_as_bool("bot", bot);
        lastseen_.serialize(_coll);
    }
} // namespace core::wim
