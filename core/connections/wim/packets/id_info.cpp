#include "id_info.h"

#include "core/coll_helper.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    void id_info::unserialize(const rapidjson::Value& _results)
    {
        using namespace tools::records;
        if (const auto user = find(_results, "user"); user && user->IsObject())
        {
            std::string id;
            if (!read_string(*user, "sn", id) || id.empty())
                return;
            sn = std::move(id);
            read_string(*user, "about", description);
            read_string(*user, "friendly", name);
            read_string(*user, "nick", nick);
            read_flag(*user, "bot", bot);
            read_string(*user, "firstName", first_name);
            read_string(*user, "middleName", middle_name);
            read_string(*user, "lastName", last_name);
            type = kind::user;
        }
        else if (const auto chat = find(_results, "chat"); chat && chat->IsObject())
        {
            std::string id;
            if (!read_string(*chat, "sn", id) || id.empty())
                return;
            sn = std::move(id);
            read_string(*chat, "about", description);
            read_string(*chat, "name", name);
            read_number(*chat, "memberCount", member_count);
            read_string(*chat, "stamp", stamp);
            type = kind::chat;
        }
    }

    void id_info::serialize(coll_helper& _coll) const
    {
        if (type == kind::none)
            return;
        coll_helper child = tools::records::make_child(_coll);
        const auto add_text = [&child](std::string_view _name, const std::string& _value)
        {
            if (!_value.empty())
                child.set_value_as_string(_name, _value);
        };
        add_text("sn", sn);
        add_text("name", name);
        add_text("description", description);
        add_text("first_name", first_name);
        add_text("middle_name", middle_name);
        add_text("last_name", last_name);
        if (type == kind::user)
        {
            add_text("nick", nick);
            child.set_value_as_bool("bot", bot);
        }
        else
        {
            add_text("stamp", stamp);
            child.set_value_as_int64("member_count", member_count);
        }
        tools::records::add_collection(_coll, type == kind::user ? "user" : "chat", child);
    }
} // namespace core::wim
