#include "history_message.h"

#include "core/archive/chat_event_reader.h"
#include "core/archive/person_lookup.h"
#include "core/tools/record_helpers.h"

#include <charconv>
#include <filesystem>
#include <system_error>
#include <tuple>

#include <QDebug>
#include <QString>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "libquorix/src/quorix.h"

namespace core::archive
{
    namespace
    {
        using detail::find_person;
        using detail::lookup_name;
        using detail::remove_last_uin_suffix;

        std::string_view to_view(const rapidjson::Value& _value)
        {
            return std::string_view(_value.GetString(), _value.GetStringLength());
        }

        // The member's string, when it is one.
        std::optional<std::string_view> string_member(const rapidjson::Value& _object, const char* _name)
        {
            if (!_object.IsObject())
                return std::nullopt;
            const auto it = _object.FindMember(_name);
            if (it == _object.MemberEnd() || !it->value.IsString())
                return std::nullopt;
            return to_view(it->value);
        }

        // A decimal number, or 0 for anything that does not start with one.
        template <typename T> T to_number(std::string_view _text)
        {
            T value = 0;
            if (!_text.empty() && _text.front() == '+')
                _text.remove_prefix(1);
            if (std::from_chars(_text.data(), _text.data() + _text.size(), value).ec != std::errc())
                return 0;
            return value;
        }

        // Only a "phone" makes a contact card.
        std::optional<shared_contact> read_shared_contact(const rapidjson::Value& _node)
        {
            const auto phone = string_member(_node, "phone");
            if (!phone)
                return std::nullopt;
            shared_contact contact;
            contact.phone = std::string(*phone);
            contact.name = std::string(string_member(_node, "name").value_or(std::string_view()));
            contact.sn = std::string(string_member(_node, "sn").value_or(std::string_view()));
            return contact;
        }

        std::string compact_message_json(const rapidjson::Value& _value)
        {
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            _value.Accept(writer);
            return std::string(buffer.GetString(), buffer.GetSize());
        }

        bool is_listed_feature(const message_features& _set, std::string_view _name)
        {
            return !_set.empty() && _set.count(std::string(_name)) != 0;
        }
    } // namespace

    message_features parse_message_features(std::string_view _json)
    {
        message_features result;
        rapidjson::Document doc;
        doc.Parse(_json.data(), _json.size());
        if (doc.HasParseError() || !doc.IsArray())
            return result;
        for (const auto& item : doc.GetArray())
        {
            if (item.IsString())
                result.emplace(to_view(item));
        }
        return result;
    }

    message_feature_sets load_message_feature_sets()
    {
        message_feature_sets sets;
        sets.messages = parse_message_features(quorixlib::value_string("messages_features", ""));
        sets.parts = parse_message_features(quorixlib::value_string("message_part_features", ""));
        return sets;
    }

    const message_feature_sets& process_message_feature_sets()
    {
        static const message_feature_sets sets = load_message_feature_sets();
        return sets;
    }

    bool chat_data::unserialize(const rapidjson::Value& _node)
    {
        const auto sender_value = string_member(_node, "sender");
        if (!sender_value)
            return false;
        sender = std::string(*sender_value);
        if (const auto chat_name = string_member(_node, "name"))
            name = std::string(*chat_name);
        remove_last_uin_suffix(sender);
        return true;
    }

    std::pair<int32_t, int32_t> sticker_data::ids_of(std::string_view _reference)
    {
        // Every ":" splits, so empty pieces count too.
        std::vector<std::string_view> pieces;
        for (;;)
        {
            const auto pos = _reference.find(':');
            pieces.push_back(_reference.substr(0, pos));
            if (pos == std::string_view::npos)
                break;
            _reference.remove_prefix(pos + 1);
        }
        if (pieces.size() != 4)
            return {0, 0};
        return {to_number<int32_t>(pieces[1]), to_number<int32_t>(pieces[3])};
    }

    bool geo::unserialize(const rapidjson::Value& _node)
    {
        if (const auto value = string_member(_node, "name"))
            name = std::string(*value);
        if (!_node.IsObject())
            return true;
        if (const auto it = _node.FindMember("lat"); it != _node.MemberEnd() && it->value.IsDouble())
            lat = it->value.GetDouble();
        if (const auto it = _node.FindMember("long"); it != _node.MemberEnd() && it->value.IsDouble())
            long_ = it->value.GetDouble();
        return true;
    }

    void voip_data::unserialize(const rapidjson::Value& _node)
    {
        duration_sec = -1;
        if (_node.IsObject())
        {
            if (const auto it = _node.FindMember("duration"); it != _node.MemberEnd() && it->value.IsInt())
                duration_sec = it->value.GetInt();
        }
        constexpr uint32_t max_duration = 23 * 60 * 60;
        if (duration_sec != -1 && static_cast<uint32_t>(duration_sec) > max_duration)
            duration_sec = -1;
    }

    bool voip_data::unserialize(const rapidjson::Value& _node, std::string_view _owner_aimid)
    {
        sender_aimid = std::string(_owner_aimid);
        unserialize(_node);
        if (!_node.IsObject())
            return false;
        if (const auto v = string_member(_node, "sid"))
            sid = std::string(*v);

        const auto call_type = string_member(_node, "type");
        if (!call_type)
            return false;
        std::string_view subtype;
        if (const auto it = _node.FindMember("subtype"); it != _node.MemberEnd())
        {
            if (!it->value.IsString())
                return false;
            subtype = to_view(it->value);
        }

        if (const auto it = _node.FindMember("inCall"); it != _node.MemberEnd() && it->value.IsBool())
            is_incoming = it->value.GetBool() ? 1 : 0;
        if (const auto it = _node.FindMember("video"); it != _node.MemberEnd())
        {
            if (it->value.IsBool())
                is_video = it->value.GetBool();
            else if (it->value.IsInt64())
                is_video = it->value.GetInt64() != 0;
        }
        if (const auto conf = _node.FindMember("conference"); conf != _node.MemberEnd() && conf->value.IsObject())
        {
            if (const auto list = conf->value.FindMember("partyList"); list != conf->value.MemberEnd() && list->value.IsArray())
            {
                conf_members.clear();
                for (const auto& party : list->value.GetArray())
                {
                    if (const auto sn = string_member(party, "sn"))
                        conf_members.emplace_back(*sn);
                }
            }
        }

        if (*call_type == "terminate")
            type = subtype == "missed" ? 2 : (duration_sec <= 0 ? 5 : 3);
        else if (*call_type == "accept" && subtype.empty())
            type = 4;
        else
            return false;
        return true;
    }

    bool voip_data::unserialize(const coll_helper&)
    {
        return true;
    }

    void voip_data::apply_persons(const persons_map& _persons)
    {
        sender_friendly = lookup_name(_persons, sender_aimid);
    }

    bool quote::unserialize(const rapidjson::Value& _node, bool _is_forward, const message_features& _features)
    {
        if (!_node.IsObject())
            return true;

        for (const auto& member : _node.GetObject())
        {
            const auto name = to_view(member.name);
            const auto& value = member.value;
            if (name == "text")
            {
                if (value.IsString())
                    text = std::string(to_view(value));
            }
            else if (name == "sn")
            {
                if (value.IsString())
                    sender = std::string(to_view(value));
            }
            else if (name == "time")
            {
                if (value.IsInt())
                    time = value.GetInt();
            }
            else if (name == "msgId")
            {
                if (value.IsInt64())
                    msg_id = value.GetInt64();
                else if (value.IsString())
                    msg_id = to_number<int64_t>(to_view(value));
            }
            else if (name == "captionedContent")
            {
                if (const auto v = string_member(value, "url"))
                    url = std::string(*v);
                if (const auto v = string_member(value, "caption"))
                    description = std::string(*v);
                if (value.IsObject())
                {
                    if (const auto it = value.FindMember("format"); it != value.MemberEnd() && it->value.IsObject())
                        description_format = core::data::format(it->value);
                }
            }
            else if (name == "stickerId")
            {
                if (value.IsString())
                    std::tie(set_id, sticker_id) = sticker_data::ids_of(to_view(value));
            }
            else if (name == "chat")
            {
                if (const auto v = string_member(value, "sn"))
                    chat_id = std::string(*v);
                if (const auto v = string_member(value, "stamp"))
                    chat_stamp = std::string(*v);
                if (const auto v = string_member(value, "name"))
                    chat_name = std::string(*v);
            }
            else if (name == "contact")
            {
                if (auto contact = read_shared_contact(value))
                    shared_contact = std::move(contact);
            }
            else if (name == "geo")
            {
                archive::geo g;
                g.unserialize(value);
                geo = std::move(g);
            }
            else if (name == "poll")
            {
                archive::poll_data p;
                if (value.IsObject() && p.unserialize(value))
                    poll = std::move(p);
            }
            else if (name == "task")
            {
                // the task reader has no failure of its own; only an object is a task
                if (value.IsObject())
                {
                    if (!task)
                        task.emplace();
                    task->unserialize(value);
                }
            }
            else if (name == "hasAnimatedSticker")
            {
            }
            else if (name == "format")
            {
                format = core::data::format(value);
            }
            else if (!_features.empty() && _features.count(std::string(name)) != 0)
            {
                return false;
            }
        }

        is_forward = _is_forward;
        if (shared_contact)
            text.clear();
        return true;
    }

    void inline_button::unserialize(const rapidjson::Value& _node)
    {
        text = std::string(string_member(_node, "text").value_or(std::string_view()));
        url = std::string(string_member(_node, "url").value_or(std::string_view()));
        callback_data = std::string(string_member(_node, "callbackData").value_or(std::string_view()));
        style = std::string(string_member(_node, "style").value_or(std::string_view()));
    }

    inline_buttons read_inline_buttons(const rapidjson::Value& _node)
    {
        inline_buttons rows;
        if (!_node.IsArray())
            return rows;
        rows.reserve(_node.Size());
        for (const auto& row_node : _node.GetArray())
        {
            auto& row = rows.emplace_back();
            if (!row_node.IsArray())
                continue;
            row.reserve(row_node.Size());
            for (const auto& button_node : row_node.GetArray())
                row.emplace_back().unserialize(button_node);
        }
        return rows;
    }

    std::string quote::get_sticker() const
    {
        if (set_id == -1 && sticker_id == -1)
            return {};
        return "ext:" + std::to_string(set_id) + ":sticker:" + std::to_string(sticker_id);
    }

    history_message::history_message(const history_message& _other) = default;
    history_message& history_message::operator=(const history_message& _other) = default;
    history_message::~history_message() = default;

    void history_message::set_flag(message_flags _flag, bool _value)
    {
        if (_value)
            flags_ |= static_cast<uint32_t>(_flag);
        else
            flags_ &= ~static_cast<uint32_t>(_flag);
    }

    scheduled_meta& history_message::ensure_scheduled_meta()
    {
        if (!scheduled_meta_)
            scheduled_meta_.emplace();
        return *scheduled_meta_;
    }

    void history_message::init_file_sharing_from_link(const std::string& _uri)
    {
        file_sharing_ = file_sharing_data(std::string(), _uri, std::nullopt, std::nullopt);
    }

    bool history_message::init_file_sharing_from_local_path(const std::string& _local_path, std::optional<int64_t> _duration,
                                                            std::optional<int32_t> _base_content_type)
    {
        std::error_code error;
        if (_local_path.empty() || !std::filesystem::exists(std::filesystem::u8path(_local_path), error))
            return false;
        file_sharing_ = file_sharing_data(_local_path, std::string(), _duration, _base_content_type);
        return true;
    }

    const std::string& history_message::get_displayed_text() const
    {
        return sticker_ ? sticker_->id : text_;
    }

    void history_message::set_poll_id(const std::string& _id)
    {
        if (_id.empty())
            return;
        poll_ = poll_data{};
        poll_->id = _id;
    }

    void history_message::set_task_id(const std::string& _id)
    {
        if (_id.empty())
            return;
        if (!task_)
            task_.emplace();
        task_->id = _id;
    }

    void history_message::set_update_patch_version(std::string _version, int32_t _offline_version)
    {
        update_patch_version_ = std::move(_version);
        offline_version_ = _offline_version;
    }

    int32_t history_message::unserialize(const rapidjson::Value& _node, std::string_view _owner_aimid)
    {
        return unserialize(_node, _owner_aimid, process_message_feature_sets());
    }

    void history_message::mark_unsupported(const rapidjson::Value& _node, std::string_view _owner_aimid)
    {
        unsupported_ = true;
        raw_json_ = compact_message_json(_node);
        raw_json_sender_ = std::string(_owner_aimid);
    }

    int32_t history_message::unserialize(const rapidjson::Value& _node, std::string_view _owner_aimid,
                                         const message_feature_sets& _features)
    {
        if (!_node.IsObject())
            return 0;

        for (const auto& member : _node.GetObject())
        {
            const auto name = to_view(member.name);
            const auto& value = member.value;
            if (name == "scheduledTime")
            {
                if (value.IsInt64())
                    set_scheduled_time(value.GetInt64());
            }
            else if (name == "scheduledMsgId")
            {
                if (value.IsInt64())
                    set_scheduled_id(value.GetInt64());
            }
            else if (name == "msgId")
            {
                if (value.IsInt64())
                    msgid_ = value.GetInt64();
            }
            else if (name == "reqId")
            {
                if (value.IsString())
                    internal_id_ = std::string(to_view(value));
            }
            else if (name == "outgoing")
            {
                if (value.IsBool())
                    set_outgoing(value.GetBool());
            }
            else if (name == "time")
            {
                if (value.IsInt())
                    time_ = value.GetInt();
            }
            else if (name == "fromScheduled")
            {
                if (value.IsBool())
                    is_sent_from_scheduled_ = value.GetBool();
            }
            else if (name == "text")
            {
                if (value.IsString())
                    text_ = std::string(to_view(value));
            }
            else if (name == "updatePatchVersion")
            {
                if (value.IsString())
                    set_update_patch_version(std::string(to_view(value)), 0);
            }
            else if (name == "sticker")
            {
                if (value.IsObject())
                {
                    sticker_.emplace();
                    if (const auto id = string_member(value, "id"))
                        sticker_->id = std::string(*id);
                }
            }
            else if (name == "voip")
            {
                if (value.IsObject())
                {
                    voip_data call;
                    if (call.unserialize(value, _owner_aimid))
                        voip_ = std::move(call);
                    else
                        voip_.reset();
                }
            }
            else if (name == "chat")
            {
                if (value.IsObject())
                {
                    chat_.emplace();
                    chat_->unserialize(value);
                }
            }
            else if (name == "mentions")
            {
                mentions_.clear();
                if (value.IsArray())
                {
                    for (const auto& mention : value.GetArray())
                    {
                        if (mention.IsString())
                            mentions_.emplace(std::string(to_view(mention)), std::string(to_view(mention)));
                    }
                }
            }
            else if (name == "inlineKeyboardMarkup")
            {
                if (value.IsArray())
                {
                    buttons_ = read_inline_buttons(value);
                    buttons_json_ = compact_message_json(value);
                }
            }
            else if (name == "hideEdit")
            {
                if (value.IsBool())
                    hide_edit_ = value.GetBool();
            }
            else if (name == "reactions")
            {
                if (value.IsObject())
                    read_reactions(value);
            }
            else if (name == "thread")
            {
                if (const auto id = string_member(value, "threadId"))
                    thread_id_ = std::string(*id);
            }
            else if (name == "deeplink")
            {
                if (value.IsString())
                    deeplink_ = std::string(to_view(value));
            }
            else if (name != "hasAnimatedSticker" && is_listed_feature(_features.messages, name))
            {
                mark_unsupported(_node, _owner_aimid);
            }
        }

        if (const auto parts = _node.FindMember("parts"); parts != _node.MemberEnd() && parts->value.IsArray())
        {
            text_.clear();
            for (const auto& part : parts->value.GetArray())
            {
                const auto media_type = string_member(part, "mediaType");
                if (!media_type)
                    continue;
                if (*media_type == "text")
                {
                    read_text_part(part, _node, _owner_aimid, _features);
                }
                else if (*media_type == "sticker")
                {
                    if (const auto id = string_member(part, "stickerId"))
                        set_sticker(std::string(*id));
                }
                else if (*media_type == "quote" || *media_type == "forward")
                {
                    quote q;
                    if (q.unserialize(part, *media_type == "forward", _features.messages))
                        quotes_.push_back(std::move(q));
                    else
                        mark_unsupported(_node, _owner_aimid);
                }
                else if (is_listed_feature(_features.parts, *media_type))
                {
                    mark_unsupported(_node, _owner_aimid);
                }
            }
        }

        if (auto event = read_chat_event(_node, _owner_aimid))
            chat_event_.ptr = std::move(event);

        if (!chat_event_.ptr && string_member(_node, "class") == std::optional<std::string_view>("event"))
        {
            if (const auto event_text = string_member(_node, "text"))
            {
                chat_event_.ptr = std::make_shared<chat_event_data>(chat_event_type::generic);
                chat_event_.ptr->set_generic_text(std::string(*event_text));
            }
        }
        if (chat_event_.ptr)
        {
            if (const auto it = _node.FindMember("captchaChallenge"); it != _node.MemberEnd() && it->value.IsObject())
                chat_event_.ptr->set_captcha_present(true);
        }
        else if (shared_contact_)
        {
            text_.clear();
        }
        return 0;
    }

    void history_message::read_reactions(const rapidjson::Value& _node)
    {
        message_reactions value;
        if (const auto exist = _node.FindMember("exist"); exist != _node.MemberEnd())
            value.exist = tools::records::as_flag(exist->value).value_or(false);
        if (const auto data = _node.FindMember("data"); data != _node.MemberEnd() && data->value.IsObject())
        {
            reactions_data reactions;
            reactions.unserialize(data->value);
            // the record belongs to the message as read so far
            reactions.msg_id = msgid_;
            value.data = std::move(reactions);
        }
        reactions_ = std::move(value);
    }

    void history_message::read_text_part(const rapidjson::Value& _part, const rapidjson::Value& _node, std::string_view _owner_aimid,
                                         const message_feature_sets& _features)
    {
        for (const auto& member : _part.GetObject())
        {
            const auto name = to_view(member.name);
            const auto& value = member.value;
            if (name == "text")
            {
                if (value.IsString())
                    text_ = std::string(to_view(value));
            }
            else if (name == "format")
            {
                format_ = core::data::format(value);
            }
            else if (name == "captionedContent")
            {
                if (const auto v = string_member(value, "url"))
                    url_ = std::string(*v);
                if (const auto v = string_member(value, "caption"))
                    description_ = std::string(*v);
                if (value.IsObject())
                {
                    if (const auto it = value.FindMember("format"); it != value.MemberEnd() && it->value.IsObject())
                        description_format_ = core::data::format(it->value);
                }
            }
            else if (name == "contact")
            {
                if (auto contact = read_shared_contact(value))
                    shared_contact_ = std::move(contact);
            }
            else if (name == "geo")
            {
                geo g;
                g.unserialize(value);
                geo_ = std::move(g);
            }
            else if (name == "poll")
            {
                poll_data p;
                if (value.IsObject() && p.unserialize(value))
                    poll_ = std::move(p);
            }
            else if (name == "task")
            {
                // the task reader has no failure of its own; only an object is a task
                if (value.IsObject())
                {
                    core::tasks::task t;
                    t.unserialize(value);
                    task_ = std::move(t);
                }
            }
            else if (name == "deeplink")
            {
                if (value.IsString())
                    deeplink_ = std::string(to_view(value));
            }
            else if (name != "mediaType" && name != "hasAnimatedSticker" && is_listed_feature(_features.parts, name))
            {
                mark_unsupported(_node, _owner_aimid);
            }
        }
    }

    void history_message::apply_persons(const persons_map& _persons)
    {
        if (chat_)
        {
            if (const auto p = find_person(_persons, chat_->sender))
                chat_->person = *p;
        }
        if (chat_event_.ptr)
            chat_event_.ptr->apply_persons(_persons);
        apply_persons_to_voip(_persons);
        for (auto& q : quotes_)
        {
            if (const auto p = find_person(_persons, q.sender))
                q.sender_friendly = p->friendly;
        }
        for (auto& [id, friendly] : mentions_)
        {
            if (const auto p = find_person(_persons, id))
                friendly = p->friendly;
        }
    }

    void history_message::apply_persons_to_voip(const persons_map& _persons)
    {
        if (voip_)
            voip_->apply_persons(_persons);
    }

    history_message_sptr history_message::make_deleted_patch(int64_t _msgid, std::string _internal_id)
    {
        auto msg = std::make_shared<history_message>();
        msg->msgid_ = _msgid;
        msg->internal_id_ = std::move(_internal_id);
        msg->set_patch(true);
        msg->set_deleted(true);
        return msg;
    }

    history_message_sptr history_message::make_updated_patch(int64_t _msgid, std::string _internal_id)
    {
        auto msg = std::make_shared<history_message>();
        msg->msgid_ = _msgid;
        msg->internal_id_ = std::move(_internal_id);
        msg->set_patch(true);
        msg->set_updated(true);
        return msg;
    }

    history_message_sptr history_message::make_modified_patch(int64_t _msgid, std::string _internal_id,
                                                              std::shared_ptr<chat_event_data> _event)
    {
        auto msg = std::make_shared<history_message>();
        msg->msgid_ = _msgid;
        msg->internal_id_ = std::move(_internal_id);
        msg->set_patch(true);
        msg->set_updated(true);
        msg->set_modified(true);
        msg->chat_event_.ptr = _event ? std::move(_event) : std::make_shared<chat_event_data>(chat_event_type::message_deleted);
        return msg;
    }

    history_message_sptr history_message::make_cleared_patch(int64_t _msgid, std::string _internal_id)
    {
        auto msg = std::make_shared<history_message>();
        msg->msgid_ = _msgid;
        msg->internal_id_ = std::move(_internal_id);
        msg->set_patch(true);
        msg->set_cleared(true);
        return msg;
    }

    history_message_sptr history_message::make_updated(int64_t _msgid, std::string _internal_id)
    {
        auto msg = std::make_shared<history_message>();
        msg->msgid_ = _msgid;
        msg->internal_id_ = std::move(_internal_id);
        msg->set_updated(true);
        msg->set_patch(false);
        return msg;
    }

    void history_message::to_deleted_patch(const history_message_sptr& _msg)
    {
        if (!_msg)
            return;
        _msg->set_deleted(true);
        _msg->set_patch(true);
    }

    void history_message::to_deleted_event(const history_message_sptr& _msg)
    {
        if (!_msg)
            return;
        _msg->set_modified(true);
        _msg->set_patch(true);
        _msg->chat_event_.ptr = std::make_shared<chat_event_data>(chat_event_type::message_deleted);
    }

    void history_message::clear_body_parts()
    {
        sticker_.reset();
        voip_.reset();
        file_sharing_.reset();
        chat_event_.ptr.reset();
    }

    void history_message::apply_modifications(const std::vector<history_message_sptr>& _modifications)
    {
        for (const auto& modification : _modifications)
        {
            if (!modification)
                continue;
            // Message texts stay out of the log.
            if (!modification->get_text().empty())
            {
                qDebug().noquote()
                    << QStringLiteral("applying modification\n    id=<%1>\n    new-type=<text>").arg(QString::number(msgid_));
                auto text = modification->get_displayed_text();
                clear_body_parts();
                text_ = std::move(text);
            }
            else if (modification->chat_event_.ptr)
            {
                qDebug().noquote()
                    << QStringLiteral("applying modification\n    id=<%1>\n    new-type=<chat-event>").arg(QString::number(msgid_));
                auto event = std::make_shared<chat_event_data>(*modification->chat_event_.ptr);
                clear_body_parts();
                chat_event_.ptr = std::move(event);
            }
        }
    }

    void history_message::copy_body_from(const history_message& _other)
    {
        if (this == &_other)
            return;
        text_ = _other.text_;
        quotes_ = _other.quotes_;
        mentions_ = _other.mentions_;
        snippets_ = _other.snippets_;
        update_patch_version_ = _other.update_patch_version_;
        offline_version_ = _other.offline_version_;
        url_ = _other.url_;
        description_ = _other.description_;
        description_format_ = _other.description_format_;
        hide_edit_ = _other.hide_edit_;
        thread_id_ = _other.thread_id_;
        deeplink_ = _other.deeplink_;

        sticker_ = _other.sticker_;
        voip_ = _other.voip_;
        chat_ = _other.chat_;
        file_sharing_ = _other.file_sharing_;
        chat_event_ = _other.chat_event_; // a copy of its own, not shared
        shared_contact_ = _other.shared_contact_;
        geo_ = _other.geo_;
        poll_ = _other.poll_;
        task_ = _other.task_;
        format_ = _other.format_;
    }

    int32_t history_message::get_content_kind() const
    {
        if (sticker_)
            return 5;
        if (file_sharing_)
            return 3;
        if (chat_event_.ptr)
            return 6;
        if (voip_)
            return 7;
        return 2;
    }

    bool history_message::has_same_content(const history_message& _other) const
    {
        const auto kind = get_content_kind();
        if (kind != _other.get_content_kind())
            return false;
        switch (kind)
        {
        case 5:
        case 7:
            return true;
        case 3:
        {
            // Two files still unsent have no path to compare: only a path both sides know counts.
            const auto& mine = *file_sharing_;
            const auto& theirs = *_other.file_sharing_;
            if (!mine.get_local_path().empty() && !theirs.get_local_path().empty() && mine.get_local_path() == theirs.get_local_path())
                return true;
            return mine.get_uri() == theirs.get_uri();
        }
        case 6:
            return chat_event_.ptr->get_type() == _other.chat_event_.ptr->get_type();
        default:
            return text_ == _other.text_;
        }
    }
} // namespace core::archive
