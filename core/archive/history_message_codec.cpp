// The archive and GUI forms of a message.
#include "history_message.h"

#include <QDebug>
#include <QString>

#include <rapidjson/document.h>

#include "core/archive/format_codec.h"

#include "core/coll_helper.h"
#include "core/tools/binary_stream.h"
#include "core/tools/record_helpers.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"

namespace core::archive
{
    using tools::binary_stream;
    using tools::tlv;
    using tools::tlvpack;

    namespace
    {
        namespace tag
        {
            constexpr uint32_t msgid = 1;
            constexpr uint32_t flags = 2;
            constexpr uint32_t time = 3;
            constexpr uint32_t text = 5;
            constexpr uint32_t chat = 6;
            constexpr uint32_t sticker = 7;
            constexpr uint32_t voip = 9;
            constexpr uint32_t sticker_id = 10;
            constexpr uint32_t chat_sender = 11;
            constexpr uint32_t chat_name = 12;
            constexpr uint32_t prev_msgid = 13;
            constexpr uint32_t internal_id = 14;
            constexpr uint32_t chat_friendly = 15;
            constexpr uint32_t file_sharing = 16;
            constexpr uint32_t chat_event = 22;
            constexpr uint32_t voip_type = 27;
            constexpr uint32_t voip_sender_friendly = 28;
            constexpr uint32_t voip_sender_aimid = 29;
            constexpr uint32_t voip_duration = 30;
            constexpr uint32_t voip_is_incoming = 31;
            constexpr uint32_t quote_text = 34;
            constexpr uint32_t quote_sender = 35;
            constexpr uint32_t quote_msg_id = 36;
            constexpr uint32_t quote_time = 37;
            constexpr uint32_t quote_chat_id = 38;
            constexpr uint32_t quote = 39;
            constexpr uint32_t quote_sender_friendly = 40;
            constexpr uint32_t quote_is_forward = 41;
            constexpr uint32_t quote_set_id = 44;
            constexpr uint32_t quote_sticker_id = 45;
            constexpr uint32_t quote_chat_stamp = 46;
            constexpr uint32_t quote_chat_name = 47;
            constexpr uint32_t mention = 48;
            constexpr uint32_t mention_sn = 49;
            constexpr uint32_t mention_friendly = 50;
            constexpr uint32_t update_patch_version = 52;
            constexpr uint32_t snippet = 53;
            constexpr uint32_t snippet_url = 54;
            constexpr uint32_t snippet_content_type = 55;
            constexpr uint32_t snippet_preview_url = 56;
            constexpr uint32_t snippet_preview_width = 57;
            constexpr uint32_t snippet_preview_height = 58;
            constexpr uint32_t snippet_title = 59;
            constexpr uint32_t snippet_description = 60;
            constexpr uint32_t voip_conf_members = 61;
            constexpr uint32_t voip_is_video = 62;
            constexpr uint32_t description = 64;
            constexpr uint32_t url = 65;
            constexpr uint32_t quote_url = 66;
            constexpr uint32_t quote_description = 67;
            constexpr uint32_t offline_version = 68;
            constexpr uint32_t chat_official = 69;
            constexpr uint32_t shared_contact = 70;
            constexpr uint32_t contact_name = 71;
            constexpr uint32_t contact_phone = 72;
            constexpr uint32_t contact_sn = 73;
            constexpr uint32_t geo = 76;
            constexpr uint32_t geo_name = 77;
            constexpr uint32_t geo_lat = 78;
            constexpr uint32_t geo_long = 79;
            constexpr uint32_t poll = 81;
            constexpr uint32_t poll_id = 82;
            constexpr uint32_t poll_answer = 83;
            constexpr uint32_t poll_type = 84;
            constexpr uint32_t raw_json = 86;
            constexpr uint32_t raw_json_sender = 87;
            constexpr uint32_t buttons_json = 88;
            constexpr uint32_t hide_edit = 89;
            constexpr uint32_t companion = 92;
            constexpr uint32_t reactions = 94;
            constexpr uint32_t reactions_exist = 95;
            constexpr uint32_t voip_sid = 93;
            constexpr uint32_t format = 100;
            constexpr uint32_t description_format = 115;
            constexpr uint32_t task = 116;
            constexpr uint32_t task_id = 117;
            constexpr uint32_t task_title = 118;
            constexpr uint32_t task_assignee = 119;
            constexpr uint32_t task_end_time = 120;
            constexpr uint32_t thread_id = 121;
            constexpr uint32_t deeplink = 129;
            constexpr uint32_t scheduled = 130;
            constexpr uint32_t scheduled_time = 131;
            constexpr uint32_t scheduled_id = 132;
            constexpr uint32_t scheduled_edited = 133;
            constexpr uint32_t scheduled_failed = 134;
            constexpr uint32_t sent_from_scheduled = 135;
        } // namespace tag

        std::string string_of(tlv& _record)
        {
            return _record.get_value_string();
        }

        // Parts that a message and its quotes carry alike.

        void write_contact(tlvpack& _pack, const std::optional<shared_contact>& _contact)
        {
            if (!_contact)
                return;
            tlvpack contact;
            contact.push_child(tlv(tag::contact_name, _contact->name));
            contact.push_child(tlv(tag::contact_phone, _contact->phone));
            contact.push_child(tlv(tag::contact_sn, _contact->sn));
            _pack.push_child(tlv(tag::shared_contact, contact));
        }

        // A card without a phone is no card; the target keeps what it had.
        void read_contact(tlv& _record, std::optional<shared_contact>& _contact)
        {
            const auto contact = _record.get_value_pack();
            const auto phone = contact.get_item(tag::contact_phone);
            if (!phone)
                return;
            shared_contact value;
            value.phone = string_of(*phone);
            if (const auto name = contact.get_item(tag::contact_name))
                value.name = string_of(*name);
            if (const auto sn = contact.get_item(tag::contact_sn))
                value.sn = string_of(*sn);
            _contact = std::move(value);
        }

        void write_geo(tlvpack& _pack, const std::optional<geo>& _geo)
        {
            if (!_geo)
                return;
            tlvpack location;
            location.push_child(tlv(tag::geo_name, _geo->name));
            location.push_child(tlv(tag::geo_lat, _geo->lat));
            location.push_child(tlv(tag::geo_long, _geo->long_));
            _pack.push_child(tlv(tag::geo, location));
        }

        geo read_geo(tlv& _record)
        {
            const auto location = _record.get_value_pack();
            geo value;
            if (const auto name = location.get_item(tag::geo_name))
                value.name = string_of(*name);
            if (const auto lat = location.get_item(tag::geo_lat))
                value.lat = lat->get_value<double>(0);
            if (const auto lon = location.get_item(tag::geo_long))
                value.long_ = lon->get_value<double>(0);
            return value;
        }

        void write_poll(tlvpack& _pack, const std::optional<poll_data>& _poll)
        {
            if (!_poll)
                return;
            tlvpack poll;
            poll.push_child(tlv(tag::poll_id, _poll->id));
            for (const auto& answer : _poll->answers)
                poll.push_child(tlv(tag::poll_answer, answer.text));
            poll.push_child(tlv(tag::poll_type, _poll->type));
            _pack.push_child(tlv(tag::poll, poll));
        }

        // Empty when the pack holds nothing.
        std::optional<poll_data> read_poll(tlv& _record)
        {
            const auto pack = _record.get_value_pack();
            if (pack.size() == 0)
                return std::nullopt;
            poll_data poll;
            for (auto r = pack.get_first(); r; r = pack.get_next())
            {
                switch (r->get_type())
                {
                case tag::poll_id:
                    poll.id = string_of(*r);
                    break;
                case tag::poll_answer:
                    poll.answers.emplace_back().text = string_of(*r);
                    break;
                case tag::poll_type:
                    poll.type = string_of(*r);
                    break;
                default:
                    break;
                }
            }
            return poll;
        }

        // A task with an id is kept by its id alone: the task store holds the rest.
        void write_task(tlvpack& _pack, const std::optional<core::tasks::task>& _task)
        {
            if (!_task)
                return;
            tlvpack task;
            if (!_task->id.empty())
            {
                task.push_child(tlv(tag::task_id, _task->id));
            }
            else
            {
                task.push_child(tlv(tag::task_title, _task->data.title));
                task.push_child(tlv(tag::task_assignee, _task->data.assignee));
                task.push_child(tlv(tag::task_end_time, _task->get_end_time()));
            }
            _pack.push_child(tlv(tag::task, task));
        }

        core::tasks::task read_task(tlv& _record)
        {
            const auto pack = _record.get_value_pack();
            core::tasks::task task;
            if (const auto r = pack.get_item(tag::task_id))
                task.id = string_of(*r);
            if (const auto r = pack.get_item(tag::task_title))
                task.data.title = string_of(*r);
            if (const auto r = pack.get_item(tag::task_assignee))
                task.data.assignee = string_of(*r);
            if (const auto r = pack.get_item(tag::task_end_time))
                task.set_end_time(r->get_value<int64_t>(0));
            return task;
        }

        void write_format(tlvpack& _pack, uint32_t _tag, const std::optional<core::data::format>& _format)
        {
            if (!_format)
                return;
            tlvpack items;
            format_codec::serialize(*_format, items);
            _pack.push_child(tlv(_tag, items));
        }

        core::data::format read_format(tlv& _record)
        {
            core::data::format value;
            format_codec::unserialize(value, _record.get_value_pack());
            return value;
        }

        void write_quote(tlvpack& _pack, const quote& _quote)
        {
            tlvpack q;
            q.push_child(tlv(tag::quote_text, _quote.text));
            q.push_child(tlv(tag::quote_sender, _quote.sender));
            q.push_child(tlv(tag::quote_chat_id, _quote.chat_id));
            if (_quote.time != -1)
                q.push_child(tlv(tag::quote_time, _quote.time));
            if (_quote.msg_id != -1)
                q.push_child(tlv(tag::quote_msg_id, _quote.msg_id));
            q.push_child(tlv(tag::quote_sender_friendly, _quote.sender_friendly));
            if (_quote.set_id != -1)
                q.push_child(tlv(tag::quote_set_id, _quote.set_id));
            if (_quote.sticker_id != -1)
                q.push_child(tlv(tag::quote_sticker_id, _quote.sticker_id));
            q.push_child(tlv(tag::quote_is_forward, _quote.is_forward));
            q.push_child(tlv(tag::quote_chat_stamp, _quote.chat_stamp));
            q.push_child(tlv(tag::quote_chat_name, _quote.chat_name));
            q.push_child(tlv(tag::quote_url, _quote.url));
            q.push_child(tlv(tag::quote_description, _quote.description));
            write_contact(q, _quote.shared_contact);
            write_geo(q, _quote.geo);
            write_poll(q, _quote.poll);
            write_task(q, _quote.task);
            write_format(q, tag::format, _quote.format);
            write_format(q, tag::description_format, _quote.description_format);
            _pack.push_child(tlv(tag::quote, q));
        }

        quote read_quote(tlv& _record)
        {
            const auto pack = _record.get_value_pack();
            quote q;
            for (auto r = pack.get_first(); r; r = pack.get_next())
            {
                switch (r->get_type())
                {
                case tag::quote_text:
                    q.text = string_of(*r);
                    break;
                case tag::quote_sender:
                    q.sender = string_of(*r);
                    break;
                case tag::quote_chat_id:
                    q.chat_id = string_of(*r);
                    break;
                case tag::quote_time:
                    q.time = r->get_value<int32_t>(0);
                    break;
                case tag::quote_msg_id:
                    q.msg_id = r->get_value<int64_t>(0);
                    break;
                case tag::quote_sender_friendly:
                    q.sender_friendly = string_of(*r);
                    break;
                case tag::quote_set_id:
                    q.set_id = r->get_value<int32_t>(0);
                    break;
                case tag::quote_sticker_id:
                    q.sticker_id = r->get_value<int32_t>(0);
                    break;
                case tag::quote_is_forward:
                    q.is_forward = r->get_value<bool>(false);
                    break;
                case tag::quote_chat_stamp:
                    q.chat_stamp = string_of(*r);
                    break;
                case tag::quote_chat_name:
                    q.chat_name = string_of(*r);
                    break;
                case tag::quote_url:
                    q.url = string_of(*r);
                    break;
                case tag::quote_description:
                    q.description = string_of(*r);
                    break;
                case tag::shared_contact:
                    read_contact(*r, q.shared_contact);
                    break;
                case tag::geo:
                    q.geo = read_geo(*r);
                    break;
                case tag::poll:
                    q.poll = read_poll(*r);
                    break;
                case tag::task:
                    q.task = read_task(*r);
                    break;
                case tag::format:
                    q.format = read_format(*r);
                    break;
                case tag::description_format:
                    q.description_format = read_format(*r);
                    break;
                default:
                    break;
                }
            }
            return q;
        }

        void write_snippet(tlvpack& _pack, const url_snippet& _snippet)
        {
            tlvpack s;
            s.push_child(tlv(tag::snippet_url, _snippet.url));
            s.push_child(tlv(tag::snippet_content_type, _snippet.content_type));
            s.push_child(tlv(tag::snippet_preview_url, _snippet.preview_url));
            s.push_child(tlv(tag::snippet_title, _snippet.title));
            s.push_child(tlv(tag::snippet_description, _snippet.description));
            if (_snippet.preview_width != 0)
                s.push_child(tlv(tag::snippet_preview_width, _snippet.preview_width));
            if (_snippet.preview_height != 0)
                s.push_child(tlv(tag::snippet_preview_height, _snippet.preview_height));
            _pack.push_child(tlv(tag::snippet, s));
        }

        url_snippet read_snippet(tlv& _record)
        {
            const auto pack = _record.get_value_pack();
            url_snippet s;
            for (auto r = pack.get_first(); r; r = pack.get_next())
            {
                switch (r->get_type())
                {
                case tag::snippet_url:
                    s.url = string_of(*r);
                    break;
                case tag::snippet_content_type:
                    s.content_type = string_of(*r);
                    break;
                case tag::snippet_preview_url:
                    s.preview_url = string_of(*r);
                    break;
                case tag::snippet_title:
                    s.title = string_of(*r);
                    break;
                case tag::snippet_description:
                    s.description = string_of(*r);
                    break;
                case tag::snippet_preview_width:
                    s.preview_width = r->get_value<int32_t>(0);
                    break;
                case tag::snippet_preview_height:
                    s.preview_height = r->get_value<int32_t>(0);
                    break;
                default:
                    break;
                }
            }
            return s;
        }

        void set_string(coll_helper& _coll, std::string_view _name, const std::string& _value)
        {
            if (!_value.empty())
                _coll.set_value_as_string(_name, _value);
        }

        void add_contact(coll_helper& _coll, const shared_contact& _contact)
        {
            auto contact = tools::records::make_child(_coll);
            set_string(contact, "name", _contact.name);
            set_string(contact, "phone", _contact.phone);
            set_string(contact, "sn", _contact.sn);
            tools::records::add_collection(_coll, "shared_contact", contact);
        }

        void add_geo(coll_helper& _coll, const geo& _geo)
        {
            auto location = tools::records::make_child(_coll);
            set_string(location, "name", _geo.name);
            location.set_value_as_double("lat", _geo.lat);
            location.set_value_as_double("long", _geo.long_);
            tools::records::add_collection(_coll, "geo", location);
        }

        coll_helper quote_collection(const coll_helper& _parent, const quote& _quote)
        {
            auto q = tools::records::make_child(_parent);
            set_string(q, "text", _quote.text);
            set_string(q, "sender", _quote.sender);
            set_string(q, "senderFriendly", _quote.sender_friendly);
            set_string(q, "chatId", _quote.chat_id);
            q.set_value_as_int("time", _quote.time);
            q.set_value_as_int64("msg", _quote.msg_id);
            q.set_value_as_bool("forward", _quote.is_forward);
            if (_quote.set_id != -1)
                q.set_value_as_int("setId", _quote.set_id);
            if (_quote.sticker_id != -1)
                q.set_value_as_int("stickerId", _quote.sticker_id);
            set_string(q, "stamp", _quote.chat_stamp);
            set_string(q, "chatName", _quote.chat_name);
            set_string(q, "url", _quote.url);
            set_string(q, "description", _quote.description);
            if (_quote.shared_contact)
                add_contact(q, *_quote.shared_contact);
            if (_quote.geo)
                add_geo(q, *_quote.geo);
            if (_quote.poll)
                _quote.poll->serialize(q);
            if (_quote.task)
                _quote.task->serialize(q);
            if (_quote.format)
                format_codec::serialize(*_quote.format, q, "format");
            if (_quote.description_format)
                format_codec::serialize(*_quote.description_format, q, "description_format");
            return q;
        }

        coll_helper snippet_collection(const coll_helper& _parent, const url_snippet& _snippet)
        {
            auto s = tools::records::make_child(_parent);
            set_string(s, "url", _snippet.url);
            set_string(s, "content_type", _snippet.content_type);
            set_string(s, "preview_url", _snippet.preview_url);
            s.set_value_as_int("preview_width", _snippet.preview_width);
            s.set_value_as_int("preview_height", _snippet.preview_height);
            set_string(s, "title", _snippet.title);
            set_string(s, "description", _snippet.description);
            return s;
        }
    } // namespace

    void chat_data::serialize(tlvpack& _pack) const
    {
        _pack.push_child(tlv(tag::chat_sender, sender));
        _pack.push_child(tlv(tag::chat_name, name));
        _pack.push_child(tlv(tag::chat_friendly, person.friendly));
        // The flag's value, then whether it was set at all.
        const char official[2] = {char(person.official.value_or(false) ? 1 : 0), char(person.official ? 1 : 0)};
        _pack.push_child(tlv(tag::chat_official, std::string_view(official, sizeof(official))));
    }

    void chat_data::unserialize(const tlvpack& _pack)
    {
        if (const auto r = _pack.get_item(tag::chat_sender))
            sender = string_of(*r);
        if (const auto r = _pack.get_item(tag::chat_name))
            name = string_of(*r);
        if (const auto r = _pack.get_item(tag::chat_friendly))
            person.friendly = string_of(*r);
        // Files written before the set byte counted as set whatever it says.
        if (const auto r = _pack.get_item(tag::chat_official))
            person.official = r->get_value<bool>(false);
    }

    void chat_data::serialize(coll_helper& _coll) const
    {
        set_string(_coll, "sender", sender);
        set_string(_coll, "name", name);
        set_string(_coll, "friendly", person.friendly);
        _coll.set_value_as_bool("official", person.official.value_or(false));
    }

    void sticker_data::serialize(tlvpack& _pack) const
    {
        _pack.push_child(tlv(tag::sticker_id, id));
    }

    void sticker_data::unserialize(const tlvpack& _pack)
    {
        if (const auto r = _pack.get_item(tag::sticker_id))
            id = string_of(*r);
    }

    void sticker_data::serialize(coll_helper& _coll) const
    {
        const auto [set_id, sticker_id] = ids_of(id);
        _coll.set_value_as_int("set_id", set_id);
        _coll.set_value_as_int("sticker_id", sticker_id);
    }

    void inline_button::serialize(coll_helper& _coll) const
    {
        set_string(_coll, "text", text);
        set_string(_coll, "url", url);
        set_string(_coll, "callback_data", callback_data);
        set_string(_coll, "style", style);
    }

    void voip_data::serialize(tlvpack& _pack) const
    {
        _pack.push_child(tlv(tag::voip_type, type));
        _pack.push_child(tlv(tag::voip_sender_aimid, sender_aimid));
        _pack.push_child(tlv(tag::voip_sender_friendly, sender_friendly));
        if (duration_sec >= 0)
            _pack.push_child(tlv(tag::voip_duration, duration_sec));
        if (is_incoming >= 0)
            _pack.push_child(tlv(tag::voip_is_incoming, is_incoming));
        if (is_video)
            _pack.push_child(tlv(tag::voip_is_video, is_video));
        if (!conf_members.empty())
        {
            tlvpack members;
            for (size_t i = 0; i < conf_members.size(); ++i)
                members.push_child(tlv(uint32_t(i), conf_members[i]));
            _pack.push_child(tlv(tag::voip_conf_members, members));
        }
        _pack.push_child(tlv(tag::voip_sid, sid));
    }

    bool voip_data::unserialize(const tlvpack& _pack)
    {
        const auto type_record = _pack.get_item(tag::voip_type);
        const auto aimid_record = _pack.get_item(tag::voip_sender_aimid);
        if (!type_record || !aimid_record)
            return false;

        type = type_record->get_value<int32_t>(0);
        if (type < 2 || type > 5)
        {
            type = 0;
            return false;
        }

        sender_aimid = string_of(*aimid_record);
        if (sender_aimid.empty())
            return false;
        // A call stored before the display names were applied has no name: its chat id stands in.
        if (const auto friendly_record = _pack.get_item(tag::voip_sender_friendly))
            sender_friendly = string_of(*friendly_record);
        if (sender_friendly.empty())
            sender_friendly = sender_aimid;

        if (const auto r = _pack.get_item(tag::voip_duration))
            duration_sec = r->get_value<int32_t>(-1);
        if (const auto r = _pack.get_item(tag::voip_is_incoming))
            is_incoming = r->get_value<int32_t>(-1);
        if (const auto r = _pack.get_item(tag::voip_is_video))
            is_video = r->get_value<bool>(false);

        if (const auto r = _pack.get_item(tag::voip_conf_members))
        {
            const auto members = r->get_value_pack();
            conf_members.reserve(conf_members.size() + members.size());
            for (uint32_t i = 0; i < members.size(); ++i)
            {
                if (const auto member = members.get_item(i))
                {
                    auto id = string_of(*member);
                    if (!id.empty())
                        conf_members.push_back(std::move(id));
                }
            }
        }

        if (const auto r = _pack.get_item(tag::voip_sid))
            sid = string_of(*r);
        return true;
    }

    void voip_data::serialize(coll_helper& _coll) const
    {
        _coll.set_value_as_int("type", type);
        _coll.set_value_as_string("sid", sid);
        _coll.set_value_as_string("sender_aimid", sender_aimid);
        // The GUI shows the chat by its id and looks the name up itself.
        _coll.set_value_as_string("sender_friendly", sender_aimid);
        if (duration_sec >= 0)
            _coll.set_value_as_int("duration_sec", duration_sec);
        if (is_incoming >= 0)
            _coll.set_value_as_bool("is_incoming", is_incoming > 0);
        if (is_video)
            _coll.set_value_as_bool("is_video", true);
        if (!conf_members.empty())
            tools::records::add_string_array(_coll, "conf_members", conf_members);
    }

    void history_message::serialize(binary_stream& _data) const
    {
        serialize(_data, std::string_view());
    }

    void history_message::serialize(binary_stream& _data, std::string_view _companion) const
    {
        tlvpack pack;

        if (scheduled_meta_)
        {
            tlvpack meta;
            meta.push_child(tlv(tag::scheduled_time, scheduled_meta_->time));
            meta.push_child(tlv(tag::scheduled_id, scheduled_meta_->id));
            meta.push_child(tlv(tag::scheduled_edited, scheduled_meta_->is_edited));
            meta.push_child(tlv(tag::scheduled_failed, scheduled_meta_->is_failed));
            pack.push_child(tlv(tag::scheduled, meta));
        }
        pack.push_child(tlv(tag::text, text_));
        pack.push_child(tlv(tag::msgid, msgid_));
        pack.push_child(tlv(tag::prev_msgid, prev_msgid_));
        pack.push_child(tlv(tag::flags, flags_));
        pack.push_child(tlv(tag::time, time_));
        pack.push_child(tlv(tag::sent_from_scheduled, is_sent_from_scheduled_));
        pack.push_child(tlv(tag::internal_id, internal_id_));
        pack.push_child(tlv(tag::update_patch_version, update_patch_version_));
        pack.push_child(tlv(tag::offline_version, offline_version_));
        pack.push_child(tlv(tag::description, description_));
        pack.push_child(tlv(tag::url, url_));
        pack.push_child(tlv(tag::raw_json, raw_json_));
        pack.push_child(tlv(tag::raw_json_sender, raw_json_sender_));
        pack.push_child(tlv(tag::buttons_json, buttons_json_));
        pack.push_child(tlv(tag::hide_edit, hide_edit_));
        pack.push_child(tlv(tag::thread_id, thread_id_));
        pack.push_child(tlv(tag::deeplink, deeplink_));
        write_format(pack, tag::format, format_);

        if (chat_)
        {
            tlvpack chat;
            chat_->serialize(chat);
            pack.push_child(tlv(tag::chat, chat));
        }
        if (sticker_)
        {
            tlvpack sticker;
            sticker_->serialize(sticker);
            pack.push_child(tlv(tag::sticker, sticker));
        }
        if (voip_)
        {
            tlvpack call;
            voip_->serialize(call);
            pack.push_child(tlv(tag::voip, call));
        }
        if (file_sharing_)
        {
            tlvpack file;
            file_sharing_->serialize(file);
            pack.push_child(tlv(tag::file_sharing, file));
        }
        if (chat_event_.ptr)
        {
            tlvpack event;
            chat_event_.ptr->serialize(event);
            pack.push_child(tlv(tag::chat_event, event));
        }
        for (const auto& q : quotes_)
            write_quote(pack, q);
        for (const auto& [sn, friendly] : mentions_)
        {
            tlvpack mention;
            mention.push_child(tlv(tag::mention_sn, sn));
            mention.push_child(tlv(tag::mention_friendly, friendly));
            pack.push_child(tlv(tag::mention, mention));
        }
        for (const auto& snippet : snippets_)
            write_snippet(pack, snippet);
        write_contact(pack, shared_contact_);
        write_geo(pack, geo_);
        write_poll(pack, poll_);
        write_task(pack, task_);
        if (reactions_)
        {
            tlvpack marker;
            marker.push_child(tlv(tag::reactions_exist, reactions_->exist));
            pack.push_child(tlv(tag::reactions, marker));
        }
        pack.push_child(tlv(tag::companion, _companion));
        write_format(pack, tag::description_format, description_format_);

        pack.serialize(_data);
    }

    int32_t history_message::unserialize(binary_stream& _data)
    {
        std::string companion;
        return unserialize(_data, companion);
    }

    int32_t history_message::unserialize(binary_stream& _data, std::string& _companion)
    {
        tlvpack pack;
        if (!pack.unserialize(_data))
            return -1;

        for (auto record = pack.get_first(); record; record = pack.get_next())
        {
            switch (record->get_type())
            {
            case tag::msgid:
                msgid_ = record->get_value<int64_t>(0);
                break;
            case tag::prev_msgid:
                prev_msgid_ = record->get_value<int64_t>(0);
                break;
            case tag::time:
                time_ = record->get_value<int64_t>(0);
                break;
            case tag::flags:
                flags_ = record->get_value<uint32_t>(0);
                break;
            case tag::offline_version:
                offline_version_ = record->get_value<int32_t>(0);
                break;
            case tag::hide_edit:
                hide_edit_ = record->get_value<bool>(false);
                break;
            case tag::sent_from_scheduled:
                is_sent_from_scheduled_ = record->get_value<bool>(false);
                break;
            case tag::text:
                text_ = string_of(*record);
                break;
            case tag::internal_id:
                internal_id_ = string_of(*record);
                break;
            case tag::update_patch_version:
                update_patch_version_ = string_of(*record);
                break;
            case tag::description:
                description_ = string_of(*record);
                break;
            case tag::url:
                url_ = string_of(*record);
                break;
            case tag::thread_id:
                thread_id_ = string_of(*record);
                break;
            case tag::deeplink:
                deeplink_ = string_of(*record);
                break;
            case tag::scheduled:
            {
                scheduled_meta_ = scheduled_meta{};
                const auto meta = record->get_value_pack();
                const auto time = meta.get_item(tag::scheduled_time);
                const auto id = meta.get_item(tag::scheduled_id);
                const auto edited = meta.get_item(tag::scheduled_edited);
                const auto failed = meta.get_item(tag::scheduled_failed);
                if (time && id && edited && failed)
                {
                    scheduled_meta_->time = time->get_value<int64_t>(0);
                    scheduled_meta_->id = id->get_value<int64_t>(0);
                    scheduled_meta_->is_edited = edited->get_value<bool>(false);
                    scheduled_meta_->is_failed = failed->get_value<bool>(false);
                }
                break;
            }
            case tag::chat:
                chat_ = chat_data{};
                chat_->unserialize(record->get_value_pack());
                break;
            case tag::sticker:
                sticker_ = sticker_data{};
                sticker_->unserialize(record->get_value_pack());
                break;
            case tag::file_sharing:
                file_sharing_ = file_sharing_data(record->get_value_pack());
                break;
            case tag::voip:
            {
                voip_data call;
                if (call.unserialize(record->get_value_pack()))
                    voip_ = std::move(call);
                else
                    voip_.reset();
                break;
            }
            case tag::chat_event:
            {
                auto value = record->get_value_stream();
                tlvpack event;
                event.unserialize(value);
                chat_event_.ptr = std::make_shared<chat_event_data>(event);
                break;
            }
            case tag::mention:
            {
                const auto mention = record->get_value_pack();
                const auto sn = mention.get_item(tag::mention_sn);
                const auto friendly = mention.get_item(tag::mention_friendly);
                // An empty display name is not written at all; the mention itself still counts.
                if (sn)
                {
                    auto id = string_of(*sn);
                    if (!id.empty())
                        mentions_.emplace(std::move(id), friendly ? string_of(*friendly) : std::string());
                }
                break;
            }
            case tag::shared_contact:
                read_contact(*record, shared_contact_);
                break;
            case tag::geo:
                geo_ = read_geo(*record);
                break;
            case tag::poll:
                poll_ = read_poll(*record);
                break;
            case tag::task:
                task_ = read_task(*record);
                break;
            case tag::quote:
                quotes_.push_back(read_quote(*record));
                break;
            case tag::snippet:
                snippets_.push_back(read_snippet(*record));
                break;
            case tag::format:
                format_ = read_format(*record);
                break;
            case tag::description_format:
                description_format_ = read_format(*record);
                break;
            case tag::buttons_json:
                buttons_json_ = string_of(*record);
                buttons_.clear();
                if (!buttons_json_.empty())
                {
                    rapidjson::Document doc;
                    doc.Parse(buttons_json_.data(), buttons_json_.size());
                    if (!doc.HasParseError())
                        buttons_ = read_inline_buttons(doc);
                }
                break;
            case tag::raw_json:
            case tag::raw_json_sender:
            {
                (record->get_type() == tag::raw_json ? raw_json_ : raw_json_sender_) = string_of(*record);
                if (raw_json_.empty() || raw_json_sender_.empty())
                    break;
                // A newer client may understand what this one could not: the stored JSON decides.
                // A text that is not a message object leaves the pack to be read on.
                rapidjson::Document doc;
                doc.Parse(raw_json_.data(), raw_json_.size());
                if (doc.HasParseError() || !doc.IsObject())
                    break;
                const std::string sender = raw_json_sender_;
                return unserialize(doc, sender);
            }
            case tag::reactions:
            {
                const auto marker = record->get_value_pack();
                if (const auto exist = marker.get_item(tag::reactions_exist))
                {
                    message_reactions value;
                    value.exist = exist->get_value<bool>(false);
                    reactions_ = std::move(value);
                }
                break;
            }
            case tag::companion:
                _companion = string_of(*record);
                break;
            default:
                break;
            }
        }
        return 0;
    }

    void history_message::serialize(icollection* _coll, int64_t _time_offset, bool _with_text) const
    {
        coll_helper coll(_coll, false);

        if (scheduled_meta_)
        {
            auto meta = tools::records::make_child(coll);
            meta.set_value_as_int64("time", scheduled_meta_->time);
            meta.set_value_as_int64("id", scheduled_meta_->id);
            meta.set_value_as_bool("is_edited", scheduled_meta_->is_edited);
            meta.set_value_as_bool("is_failed", scheduled_meta_->is_failed);
            tools::records::add_collection(coll, "scheduled_meta", meta);
        }
        coll.set_value_as_int64("id", msgid_);
        coll.set_value_as_int64("prev_id", prev_msgid_);
        coll.set_value_as_int("flags", static_cast<int32_t>(flags_));
        coll.set_value_as_bool("outgoing", is_outgoing());
        coll.set_value_as_bool("deleted", is_deleted());
        coll.set_value_as_bool("restored_patch", is_restored_patch());
        // Times travel as 32 bits; larger values keep their low bits.
        coll.set_value_as_int("time", static_cast<int32_t>(time_ > 0 ? time_ + _time_offset : time_));
        coll.set_value_as_bool("is_sent_from_scheduled", is_sent_from_scheduled_);
        coll.set_value_as_int("server_time", static_cast<int32_t>(time_));
        if (_with_text)
            set_string(coll, "text", text_);
        set_string(coll, "internal_id", internal_id_);
        set_string(coll, "sender_friendly", sender_friendly_);
        set_string(coll, "update_patch_version", update_patch_version_);
        coll.set_value_as_int("offline_version", offline_version_);
        set_string(coll, "description", description_);
        if (description_format_ && !description_format_->empty())
            format_codec::serialize(*description_format_, coll, "description_format");
        set_string(coll, "url", url_);
        coll.set_value_as_bool("unsupported", unsupported_);
        coll.set_value_as_bool("hide_edit", hide_edit_);
        set_string(coll, "thread_id", thread_id_);
        set_string(coll, "deeplink", deeplink_);

        if (chat_event_.ptr)
        {
            auto event = tools::records::make_child(coll);
            chat_event_.ptr->serialize(event);
            tools::records::add_collection(coll, "chat_event", event);
        }

        if (file_sharing_)
        {
            qDebug().noquote() << QStringLiteral("serializing file sharing data (for gui) internal_id=<%1>\n%2")
                                      .arg(QString::fromStdString(internal_id_), QString::fromStdString(file_sharing_->to_log_string()));
            auto file = tools::records::make_child(coll);
            file_sharing_->serialize(file, internal_id_, has_flag(message_flags::outgoing));
            tools::records::add_collection(coll, "file_sharing", file);
        }
        if (chat_)
        {
            auto chat = tools::records::make_child(coll);
            chat_->serialize(chat);
            tools::records::add_collection(coll, "chat", chat);
        }
        if (sticker_)
        {
            auto sticker = tools::records::make_child(coll);
            sticker_->serialize(sticker);
            tools::records::add_collection(coll, "sticker", sticker);
        }
        if (voip_)
        {
            auto call = tools::records::make_child(coll);
            voip_->serialize(call);
            tools::records::add_collection(coll, "voip", call);
        }
        if (!quotes_.empty())
        {
            std::vector<coll_helper> items;
            items.reserve(quotes_.size());
            for (const auto& q : quotes_)
                items.push_back(quote_collection(coll, q));
            tools::records::add_collection_array(coll, "quotes", items);
        }
        if (!mentions_.empty())
        {
            std::vector<coll_helper> items;
            for (const auto& [sn, friendly] : mentions_)
            {
                auto item = tools::records::make_child(coll);
                set_string(item, "sn", sn);
                set_string(item, "friendly", friendly);
                items.push_back(std::move(item));
            }
            tools::records::add_collection_array(coll, "mentions", items);
        }
        if (!snippets_.empty())
        {
            std::vector<coll_helper> items;
            items.reserve(snippets_.size());
            for (const auto& snippet : snippets_)
                items.push_back(snippet_collection(coll, snippet));
            tools::records::add_collection_array(coll, "snippets", items);
        }
        if (shared_contact_)
            add_contact(coll, *shared_contact_);
        if (geo_)
            add_geo(coll, *geo_);
        if (poll_)
            poll_->serialize(coll);
        if (task_)
            task_->serialize(coll);
        if (reactions_)
        {
            auto marker = tools::records::make_child(coll);
            marker.set_value_as_bool("exist", reactions_->exist);
            tools::records::add_collection(coll, "reactions", marker);
        }
        if (!buttons_.empty())
        {
            tools::records::add_array(coll, "buttons", buttons_,
                                      [&coll](ivalue& _value, const std::vector<inline_button>& _row)
                                      {
                                          std::vector<coll_helper> items;
                                          items.reserve(_row.size());
                                          for (const auto& button : _row)
                                          {
                                              auto item = tools::records::make_child(coll);
                                              button.serialize(item);
                                              items.push_back(std::move(item));
                                          }
                                          iarray* row = coll.get()->create_array();
                                          row->reserve(int32_t(items.size()));
                                          for (const auto& item : items)
                                          {
                                              ivalue* value = coll.get()->create_value();
                                              value->set_as_collection(item.get());
                                              row->push_back(value);
                                              value->release();
                                          }
                                          _value.set_as_array(row);
                                          row->release();
                                      });
        }
        if (format_)
            format_codec::serialize(*format_, coll, "format");
    }
} // namespace core::archive
