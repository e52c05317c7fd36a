// The archive and GUI forms of a message. Format ranges, the group-chat sender, chat events and
// quotes are not in these forms yet.
#include "history_message.h"

#include <charconv>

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
            constexpr uint32_t sticker = 7;
            constexpr uint32_t voip = 9;
            constexpr uint32_t sticker_id = 10;
            constexpr uint32_t prev_msgid = 13;
            constexpr uint32_t internal_id = 14;
            constexpr uint32_t voip_type = 27;
            constexpr uint32_t voip_sender_friendly = 28;
            constexpr uint32_t voip_sender_aimid = 29;
            constexpr uint32_t voip_duration = 30;
            constexpr uint32_t voip_is_incoming = 31;
            constexpr uint32_t mention = 48;
            constexpr uint32_t mention_sn = 49;
            constexpr uint32_t mention_friendly = 50;
            constexpr uint32_t update_patch_version = 52;
            constexpr uint32_t voip_conf_members = 61;
            constexpr uint32_t voip_is_video = 62;
            constexpr uint32_t description = 64;
            constexpr uint32_t url = 65;
            constexpr uint32_t offline_version = 68;
            constexpr uint32_t shared_contact = 70;
            constexpr uint32_t contact_name = 71;
            constexpr uint32_t contact_phone = 72;
            constexpr uint32_t contact_sn = 73;
            constexpr uint32_t geo = 76;
            constexpr uint32_t geo_name = 77;
            constexpr uint32_t geo_lat = 78;
            constexpr uint32_t geo_long = 79;
            constexpr uint32_t hide_edit = 89;
            constexpr uint32_t companion = 92;
            constexpr uint32_t reactions = 94;
            constexpr uint32_t reactions_exist = 95;
            constexpr uint32_t voip_sid = 93;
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

        // "ext:<set>:sticker:<id>" -> set and sticker ids; -1 for what is not there.
        std::pair<int32_t, int32_t> sticker_ids(std::string_view _reference)
        {
            const auto number = [](std::string_view _text) {
                int32_t value = -1;
                if (std::from_chars(_text.data(), _text.data() + _text.size(), value).ec != std::errc())
                    return -1;
                return value;
            };
            constexpr std::string_view prefix = "ext:";
            constexpr std::string_view middle = ":sticker:";
            if (_reference.substr(0, prefix.size()) != prefix)
                return {-1, -1};
            _reference.remove_prefix(prefix.size());
            const auto pos = _reference.find(middle);
            if (pos == std::string_view::npos)
                return {-1, -1};
            return {number(_reference.substr(0, pos)), number(_reference.substr(pos + middle.size()))};
        }
    } // namespace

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
        const auto friendly_record = _pack.get_item(tag::voip_sender_friendly);
        if (!type_record || !aimid_record || !friendly_record)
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
        sender_friendly = string_of(*friendly_record);
        if (sender_friendly.empty())
            return false;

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
        pack.push_child(tlv(tag::hide_edit, hide_edit_));
        pack.push_child(tlv(tag::thread_id, thread_id_));
        pack.push_child(tlv(tag::deeplink, deeplink_));

        if (sticker_)
        {
            tlvpack sticker;
            sticker.push_child(tlv(tag::sticker_id, sticker_->id));
            pack.push_child(tlv(tag::sticker, sticker));
        }
        if (voip_)
        {
            tlvpack call;
            voip_->serialize(call);
            pack.push_child(tlv(tag::voip, call));
        }
        for (const auto& [sn, friendly] : mentions_)
        {
            tlvpack mention;
            mention.push_child(tlv(tag::mention_sn, sn));
            mention.push_child(tlv(tag::mention_friendly, friendly));
            pack.push_child(tlv(tag::mention, mention));
        }
        if (shared_contact_)
        {
            tlvpack contact;
            contact.push_child(tlv(tag::contact_name, shared_contact_->name));
            contact.push_child(tlv(tag::contact_phone, shared_contact_->phone));
            contact.push_child(tlv(tag::contact_sn, shared_contact_->sn));
            pack.push_child(tlv(tag::shared_contact, contact));
        }
        if (geo_)
        {
            tlvpack location;
            location.push_child(tlv(tag::geo_name, geo_->name));
            location.push_child(tlv(tag::geo_lat, geo_->lat));
            location.push_child(tlv(tag::geo_long, geo_->long_));
            pack.push_child(tlv(tag::geo, location));
        }
        if (reactions_)
        {
            tlvpack marker;
            marker.push_child(tlv(tag::reactions_exist, reactions_->exist));
            pack.push_child(tlv(tag::reactions, marker));
        }
        pack.push_child(tlv(tag::companion, _companion));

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
                case tag::sticker:
                {
                    sticker_ = sticker_data{};
                    const auto sticker = record->get_value_pack();
                    if (const auto id = sticker.get_item(tag::sticker_id))
                        sticker_->id = string_of(*id);
                    break;
                }
                case tag::voip:
                {
                    voip_data call;
                    if (call.unserialize(record->get_value_pack()))
                        voip_ = std::move(call);
                    else
                        voip_.reset();
                    break;
                }
                case tag::mention:
                {
                    const auto mention = record->get_value_pack();
                    const auto sn = mention.get_item(tag::mention_sn);
                    const auto friendly = mention.get_item(tag::mention_friendly);
                    if (sn && friendly)
                    {
                        auto id = string_of(*sn);
                        auto name = string_of(*friendly);
                        if (!id.empty() && !name.empty())
                            mentions_.emplace(std::move(id), std::move(name));
                    }
                    break;
                }
                case tag::shared_contact:
                {
                    const auto contact = record->get_value_pack();
                    if (const auto phone = contact.get_item(tag::contact_phone))
                    {
                        archive::shared_contact value;
                        value.phone = string_of(*phone);
                        if (const auto name = contact.get_item(tag::contact_name))
                            value.name = string_of(*name);
                        if (const auto sn = contact.get_item(tag::contact_sn))
                            value.sn = string_of(*sn);
                        shared_contact_ = std::move(value);
                    }
                    break;
                }
                case tag::geo:
                {
                    const auto location = record->get_value_pack();
                    archive::geo value;
                    if (const auto name = location.get_item(tag::geo_name))
                        value.name = string_of(*name);
                    if (const auto lat = location.get_item(tag::geo_lat))
                        value.lat = lat->get_value<double>(0);
                    if (const auto lon = location.get_item(tag::geo_long))
                        value.long_ = lon->get_value<double>(0);
                    geo_ = std::move(value);
                    break;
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
        const auto set_text = [&coll](std::string_view _name, const std::string& _value) {
            if (!_value.empty())
                coll.set_value_as_string(_name, _value);
        };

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
            set_text("text", text_);
        set_text("internal_id", internal_id_);
        set_text("sender_friendly", sender_friendly_);
        set_text("update_patch_version", update_patch_version_);
        coll.set_value_as_int("offline_version", offline_version_);
        set_text("description", description_);
        set_text("url", url_);
        coll.set_value_as_bool("unsupported", false);
        coll.set_value_as_bool("hide_edit", hide_edit_);
        set_text("thread_id", thread_id_);
        set_text("deeplink", deeplink_);

        if (sticker_)
        {
            auto sticker = tools::records::make_child(coll);
            const auto [set_id, sticker_id] = sticker_ids(sticker_->id);
            sticker.set_value_as_int("set_id", set_id);
            sticker.set_value_as_int("sticker_id", sticker_id);
            tools::records::add_collection(coll, "sticker", sticker);
        }
        if (voip_)
        {
            auto call = tools::records::make_child(coll);
            voip_->serialize(call);
            tools::records::add_collection(coll, "voip", call);
        }
        if (!mentions_.empty())
        {
            std::vector<coll_helper> items;
            for (const auto& [sn, friendly] : mentions_)
            {
                auto item = tools::records::make_child(coll);
                if (!sn.empty())
                    item.set_value_as_string("sn", sn);
                if (!friendly.empty())
                    item.set_value_as_string("friendly", friendly);
                items.push_back(std::move(item));
            }
            tools::records::add_collection_array(coll, "mentions", items);
        }
        if (shared_contact_)
        {
            auto contact = tools::records::make_child(coll);
            if (!shared_contact_->name.empty())
                contact.set_value_as_string("name", shared_contact_->name);
            if (!shared_contact_->phone.empty())
                contact.set_value_as_string("phone", shared_contact_->phone);
            if (!shared_contact_->sn.empty())
                contact.set_value_as_string("sn", shared_contact_->sn);
            tools::records::add_collection(coll, "shared_contact", contact);
        }
        if (geo_)
        {
            auto location = tools::records::make_child(coll);
            if (!geo_->name.empty())
                location.set_value_as_string("name", geo_->name);
            location.set_value_as_double("lat", geo_->lat);
            location.set_value_as_double("long", geo_->long_);
            tools::records::add_collection(coll, "geo", location);
        }
        if (reactions_)
        {
            auto marker = tools::records::make_child(coll);
            marker.set_value_as_bool("exist", reactions_->exist);
            tools::records::add_collection(coll, "reactions", marker);
        }
    }
} // namespace core::archive
