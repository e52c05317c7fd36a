// Quotes and contact cards of a message the user sends, as the GUI hands them over.

#include "history_message.h"

#include "core/archive/format_codec.h"
#include "core/coll_helper.h"

namespace core::archive
{
    namespace
    {
        // The named collection, or nullopt when the name is missing or holds something else.
        std::optional<coll_helper> child(const coll_helper& _coll, std::string_view _name)
        {
            if (!_coll.is_value_exist(_name))
                return std::nullopt;
            auto* value = _coll.get_value_as_collection(_name);
            if (!value)
                return std::nullopt;
            return coll_helper(value, false);
        }

        std::string string_of(const coll_helper& _coll, std::string_view _name)
        {
            return _coll.get_value_as_string(_name);
        }
    } // namespace

    bool unserialize_shared_contact(const coll_helper& _coll, shared_contact& _contact)
    {
        if (!_coll.is_value_exist("phone"))
            return false;
        _contact.phone = string_of(_coll, "phone");
        if (_coll.is_value_exist("name"))
            _contact.name = string_of(_coll, "name");
        if (_coll.is_value_exist("sn"))
            _contact.sn = string_of(_coll, "sn");
        return true;
    }

    void quote::unserialize(const coll_helper& _coll)
    {
        text = string_of(_coll, "text");
        sender = string_of(_coll, "sender");
        sender_friendly = string_of(_coll, "senderFriendly");
        chat_id = string_of(_coll, "chatId");

        time = _coll.get_value_as_int("time");
        msg_id = _coll.get_value_as_int64("msg");
        is_forward = _coll.get_value_as_bool("forward");

        // A quote that is no sticker carries neither id; the record keeps its "none".
        if (_coll.is_value_exist("setId"))
            set_id = _coll.get_value_as_int("setId");
        if (_coll.is_value_exist("stickerId"))
            sticker_id = _coll.get_value_as_int("stickerId");

        chat_stamp = string_of(_coll, "stamp");
        chat_name = string_of(_coll, "chatName");

        if (_coll.is_value_exist("url"))
            url = string_of(_coll, "url");
        if (_coll.is_value_exist("description"))
            description = string_of(_coll, "description");

        if (_coll.is_value_exist("format"))
        {
            core::data::format f;
            format_codec::unserialize(f, _coll, "format");
            format = std::move(f);
        }
        if (_coll.is_value_exist("description_format"))
        {
            core::data::format f;
            format_codec::unserialize(f, _coll, "description_format");
            description_format = std::move(f);
        }

        if (const auto contact_coll = child(_coll, "shared_contact"))
        {
            archive::shared_contact contact;
            if (unserialize_shared_contact(*contact_coll, contact))
                shared_contact = std::move(contact);
        }

        if (const auto geo_coll = child(_coll, "geo"))
        {
            archive::geo g;
            g.name = string_of(*geo_coll, "name");
            if (geo_coll->is_value_exist("lat"))
                g.lat = geo_coll->get_value_as_double("lat");
            if (geo_coll->is_value_exist("long"))
                g.long_ = geo_coll->get_value_as_double("long");
            geo = std::move(g);
        }

        if (const auto poll_coll = child(_coll, "poll"))
        {
            archive::poll_data p;
            if (p.unserialize(*poll_coll))
                poll = std::move(p);
        }

        if (const auto task_coll = child(_coll, "task"))
        {
            core::tasks::task t;
            t.unserialize(*task_coll);
            task = std::move(t);
        }
    }
} // namespace core::archive
