#include "message_parts.h"

#include <QString>

#include "common.shared/utils/chat_id.h"
#include "core/tools/record_helpers.h"

namespace core::archive
{
    namespace
    {
        using tools::records::add_string;

        void add_format(rapidjson::Value& _object, const std::optional<core::data::format>& _format, rapidjson::Document::AllocatorType& _a)
        {
            if (_format && !_format->empty())
                _object.AddMember("format", _format->to_json(_a), _a);
        }

        rapidjson::Value make_part(const quote& _quote, rapidjson::Document::AllocatorType& _a)
        {
            rapidjson::Value part(rapidjson::kObjectType);
            part.AddMember("mediaType", rapidjson::StringRef(_quote.is_forward ? "forward" : "quote"), _a);

            // one kind of content per part: the first that the quote holds
            if (!_quote.description.empty())
            {
                add_string(part, "text", {}, _a);
                rapidjson::Value captioned(rapidjson::kObjectType);
                add_string(captioned, "caption", _quote.description, _a);
                add_format(captioned, _quote.description_format, _a);
                add_string(captioned, "url", _quote.url, _a);
                part.AddMember("captionedContent", std::move(captioned), _a);
            }
            else if (_quote.shared_contact)
            {
                add_string(part, "text", {}, _a);
                add_format(part, _quote.format, _a);
                rapidjson::Value contact(rapidjson::kObjectType);
                add_string(contact, "name", _quote.shared_contact->name, _a);
                add_string(contact, "phone", _quote.shared_contact->phone, _a);
                if (!_quote.shared_contact->sn.empty())
                    add_string(contact, "sn", _quote.shared_contact->sn, _a);
                part.AddMember("contact", std::move(contact), _a);
            }
            else if (_quote.geo)
            {
                add_string(part, "text", _quote.text, _a);
                rapidjson::Value geo(rapidjson::kObjectType);
                add_string(geo, "name", _quote.geo->name, _a);
                geo.AddMember("lat", _quote.geo->lat, _a);
                geo.AddMember("long", _quote.geo->long_, _a);
                part.AddMember("geo", std::move(geo), _a);
            }
            else if (_quote.poll)
            {
                add_string(part, "text", _quote.text, _a);
                add_format(part, _quote.format, _a);
                rapidjson::Value poll(rapidjson::kObjectType);
                add_string(poll, "id", _quote.poll->id, _a);
                part.AddMember("poll", std::move(poll), _a);
            }
            else if (_quote.task)
            {
                add_string(part, "text", _quote.text, _a);
                rapidjson::Value task(rapidjson::kObjectType);
                add_string(task, "taskId", _quote.task->id, _a);
                part.AddMember("task", std::move(task), _a);
            }
            else if (_quote.set_id != -1 || _quote.sticker_id != -1)
            {
                add_string(part, "stickerId", _quote.get_sticker(), _a);
            }
            else
            {
                add_string(part, "text", _quote.text, _a);
                add_format(part, _quote.format, _a);
            }

            add_string(part, "sn", _quote.sender, _a);
            part.AddMember("msgId", rapidjson::Value(static_cast<int64_t>(_quote.msg_id)), _a);
            part.AddMember("time", rapidjson::Value(static_cast<int32_t>(_quote.time)), _a);

            if (common::utils::isChat(QString::fromStdString(_quote.chat_id)))
            {
                rapidjson::Value chat(rapidjson::kObjectType);
                add_string(chat, "sn", _quote.chat_id, _a);
                if (!_quote.chat_stamp.empty())
                    add_string(chat, "stamp", _quote.chat_stamp, _a);
                part.AddMember("chat", std::move(chat), _a);
            }
            return part;
        }
    } // namespace

    void serialize_message_parts(const std::vector<quote>& _quotes, rapidjson::Value& _parts,
                                 rapidjson::Document::AllocatorType& _allocator)
    {
        if (!_parts.IsArray())
            _parts.SetArray();
        for (const auto& q : _quotes)
            _parts.PushBack(make_part(q, _allocator), _allocator);
    }
} // namespace core::archive
