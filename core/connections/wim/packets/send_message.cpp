#include "send_message.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/archive/message_parts.h"
#include "core/configuration/url_config.h"
#include "core/connections/wim/log_markers.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"
#include "core/tools/record_helpers.h"
#include "core/tools/strings.h"

namespace core::wim
{
    namespace send_message_detail
    {
        using tools::records::make_string;
        using json_allocator = rapidjson::Document::AllocatorType;

        std::string to_compact_json(const rapidjson::Value& _value)
        {
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            _value.Accept(writer);
            return std::string(buffer.GetString(), buffer.GetSize());
        }

        rapidjson::Value text_part(std::string_view _text, json_allocator& _a)
        {
            rapidjson::Value part(rapidjson::kObjectType);
            part.AddMember("mediaType", "text", _a);
            part.AddMember("text", make_string(_text, _a), _a);
            return part;
        }

        rapidjson::Value poll_object(const archive::poll_data& _poll, json_allocator& _a)
        {
            rapidjson::Value poll(rapidjson::kObjectType);
            if (!_poll.id.empty())
            {
                poll.AddMember("id", make_string(_poll.id, _a), _a);
                return poll;
            }
            poll.AddMember("type", "anon", _a);
            rapidjson::Value responses(rapidjson::kArrayType);
            responses.Reserve(rapidjson::SizeType(_poll.answers.size()), _a);
            for (const auto& answer : _poll.answers)
                responses.PushBack(make_string(answer.text, _a), _a);
            poll.AddMember("responses", std::move(responses), _a);
            return poll;
        }

        // The quoted strings inside the array that follows a "responses" key, plain or percent-encoded:
        // the answers of a new poll.
        log_range_evaluator poll_answers_evaluator(std::string _open, std::string _quote, std::string _close)
        {
            return [open = std::move(_open), quote = std::move(_quote), close = std::move(_close)](std::string_view _text)
            {
                log_replace_ranges ranges;
                size_t pos = _text.find_first_not_of(" \t");
                if (pos == std::string_view::npos || _text.compare(pos, open.size(), open) != 0)
                    return ranges;
                pos += open.size();
                while (pos < _text.size())
                {
                    const auto next_quote = _text.find(quote, pos);
                    const auto end_of_array = _text.find(close, pos);
                    if (next_quote == std::string_view::npos || (end_of_array != std::string_view::npos && end_of_array < next_quote))
                        break;
                    const auto start = next_quote + quote.size();
                    const auto end = find_json_string_end(_text, start, quote);
                    if (end > start)
                        ranges.emplace_back(start, end - 1);
                    pos = end + quote.size();
                }
                return ranges;
            };
        }

        // The session id always; the contents, the plain text fields and the poll's answers unless
        // everything is logged. Built once: every message needs one.
        std::shared_ptr<const log_replace_functor> make_log_filter(bool _full_log)
        {
            auto filter = std::make_shared<log_replace_functor>();
            log_markers::add_url_param(*filter, "aimsid", aimsid_range_evaluator());
            if (!_full_log)
            {
                filter->add_message_markers();
                log_markers::add_url_param(*filter, "message");
                log_markers::add_url_param(*filter, "text");
                filter->add_marker("\"responses\":", poll_answers_evaluator("[", "\"", "]"));
                filter->add_marker("%22responses%22%3A", poll_answers_evaluator("%5B", "%22", "%5D"));
            }
            return filter;
        }

        const std::shared_ptr<const log_replace_functor>& log_filter(bool _full_log)
        {
            static const auto full = make_log_filter(true);
            static const auto masked = make_log_filter(false);
            return _full_log ? full : masked;
        }
    } // namespace send_message_detail

    send_message::send_message(wim_packet_params _params, const std::optional<archive::scheduled_meta>& _schedule, int64_t _updated_id,
                               int32_t _message_kind, const std::string& _request_id, const std::string& _contact, const std::string& _text,
                               const core::data::format& _format, const std::vector<archive::quote>& _quotes,
                               const std::map<std::string, std::string>& _mentions, const std::string& _caption,
                               const core::data::format& _caption_format, const std::string& _link,
                               const std::optional<archive::shared_contact>& _shared_contact, const std::optional<archive::geo>& _geo,
                               const std::optional<archive::poll_data>& _poll, const std::optional<core::tasks::task>& _task,
                               const std::optional<smartreply::marker>& _smartreply, const std::optional<int64_t>& _draft_delete_time)
        : wim_packet(std::move(_params)), schedule_(_schedule), updated_id_(_updated_id), message_kind_(_message_kind),
          request_id_(_request_id), contact_(_contact), text_(_text), format_(_format), quotes_(_quotes), mentions_(_mentions),
          caption_(_caption), caption_format_(_caption_format), link_(_link), shared_contact_(_shared_contact), geo_(_geo), poll_(_poll),
          task_(_task), smartreply_(_smartreply), draft_delete_time_(_draft_delete_time)
    {
    }

    std::string_view send_message::get_method() const
    {
        return message_kind_ == sticker_kind && quotes_.empty() ? "sendSticker" : "sendIM";
    }

    int32_t send_message::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        using namespace send_message_detail;

        const auto method = get_method();
        _request->set_url(urls::get_url(urls::url_type::wim, 1) + "im/" + std::string(method));
        _request->set_normalized_url(method);
        _request->set_keep_alive();
        _request->set_compression_auto();

        // every value goes percent-encoded, whatever it holds
        const auto add = [&_request](const char* _name, std::string_view _value)
        { _request->push_post_parameter(_name, tools::percent_encode(_value)); };

        // the JSON values of one message fit a small buffer; a pool's default first block is far larger
        char pool_buffer[4096];
        rapidjson::MemoryPoolAllocator<> a(pool_buffer, sizeof(pool_buffer));

        const auto captioned_part = [this, &a]()
        {
            rapidjson::Value part = text_part({}, a);
            rapidjson::Value content(rapidjson::kObjectType);
            content.AddMember("caption", make_string(caption_, a), a);
            if (!caption_format_.empty())
                content.AddMember("format", caption_format_.to_json(a), a);
            content.AddMember("url", make_string(link_, a), a);
            part.AddMember("captionedContent", std::move(content), a);
            return part;
        };
        const auto contact_part = [this, &a]()
        {
            rapidjson::Value part = text_part({}, a);
            rapidjson::Value contact(rapidjson::kObjectType);
            contact.AddMember("name", make_string(shared_contact_->name, a), a);
            contact.AddMember("phone", make_string(shared_contact_->phone, a), a);
            if (!shared_contact_->sn.empty())
                contact.AddMember("sn", make_string(shared_contact_->sn, a), a);
            part.AddMember("contact", std::move(contact), a);
            return part;
        };
        const auto task_part = [this, &a]()
        {
            rapidjson::Value part = text_part(task_->data.title, a);
            rapidjson::Value task(rapidjson::kObjectType);
            if (!task_->id.empty())
                task.AddMember("taskId", make_string(task_->id, a), a);
            else
                task_->data.serialize(task, a);
            part.AddMember("task", std::move(task), a);
            return part;
        };
        // the text with its format and poll
        const auto full_text_part = [this, &a]()
        {
            rapidjson::Value part = text_part(text_, a);
            if (!format_.empty())
                part.AddMember("format", format_.to_json(a), a);
            if (poll_)
                part.AddMember("poll", poll_object(*poll_, a), a);
            return part;
        };
        const auto add_parts = [&add](rapidjson::Value&& _parts) { add("parts", to_compact_json(_parts)); };
        const auto single = [&a](rapidjson::Value&& _part)
        {
            rapidjson::Value parts(rapidjson::kArrayType);
            parts.PushBack(std::move(_part), a);
            return parts;
        };

        add("f", "json");
        add("aimsid", get_params().aimsid);
        add("t", contact_);
        add("r", request_id_);

        if (schedule_)
        {
            rapidjson::Value schedule(rapidjson::kObjectType);
            schedule.AddMember("scheduledTime", rapidjson::Value(schedule_->time), a);
            if (schedule_->id != -1)
                schedule.AddMember("updateScheduledMsgId", rapidjson::Value(schedule_->id), a);
            add("schedule", to_compact_json(schedule));
        }
        else if (updated_id_ > 0)
        {
            add("updateMsgId", std::to_string(updated_id_));
        }

        if (!quotes_.empty())
        {
            rapidjson::Value parts(rapidjson::kArrayType);
            archive::serialize_message_parts(quotes_, parts, a);
            if (!caption_.empty())
            {
                parts.PushBack(captioned_part(), a);
            }
            else
            {
                if (!text_.empty())
                {
                    if (message_kind_ == sticker_kind)
                    {
                        rapidjson::Value sticker(rapidjson::kObjectType);
                        sticker.AddMember("mediaType", "sticker", a);
                        sticker.AddMember("stickerId", make_string(text_, a), a);
                        parts.PushBack(std::move(sticker), a);
                    }
                    else
                    {
                        parts.PushBack(full_text_part(), a);
                    }
                }
                if (task_)
                    parts.PushBack(task_part(), a);
                if (shared_contact_)
                    parts.PushBack(contact_part(), a);
            }
            add_parts(std::move(parts));
        }
        else if (poll_)
        {
            add_parts(single(full_text_part()));
        }
        else if (task_)
        {
            add_parts(single(task_part()));
        }

        if (!mentions_.empty())
        {
            std::string joined;
            for (const auto& [aimid, _] : mentions_)
            {
                if (!joined.empty())
                    joined += ',';
                joined += aimid;
            }
            add("mentions", joined);
        }

        if (quotes_.empty() && !geo_ && !poll_ && !task_)
        {
            if (!caption_.empty())
                add_parts(single(captioned_part()));
            else if (!format_.empty())
                add_parts(single(full_text_part()));
            else if (message_kind_ == sticker_kind)
                add("stickerId", text_);
            else
                add("message", text_);

            if (shared_contact_)
                add_parts(single(contact_part()));
        }

        if (geo_)
        {
            rapidjson::Value part = text_part(text_, a);
            rapidjson::Value geo(rapidjson::kObjectType);
            geo.AddMember("name", make_string(geo_->name, a), a);
            geo.AddMember("lat", rapidjson::Value(geo_->lat), a);
            geo.AddMember("long", rapidjson::Value(geo_->long_), a);
            part.AddMember("geo", std::move(geo), a);
            add_parts(single(std::move(part)));
        }

        if (smartreply_)
        {
            rapidjson::Value meta(rapidjson::kObjectType);
            meta.AddMember("messageId", rapidjson::Value(smartreply_->msg_id), a);
            meta.AddMember("type", make_string(smartreply::type_to_string(smartreply::type(smartreply_->type_)), a), a);
            add("smartReplyMeta", to_compact_json(meta));
        }

        add("offlineIM", "1");
        add("notifyDelivery", "true");
        if (draft_delete_time_)
            add("draftDeleteTime", std::to_string(*draft_delete_time_));

        const auto& filter = log_filter(get_params().full_log);
        _request->set_replace_log_function([filter](tools::binary_stream& _stream) { (*filter)(_stream); });
        return wpie_success;
    }

    int32_t send_message::map_send_status(int32_t _http_code)
    {
        return _http_code == 200 ? int32_t(wpie_success) : int32_t(wpie_http_error);
    }

    int32_t send_message::execute_request(const std::shared_ptr<http_request_simple>& _request)
    {
        if (const auto error = post_request(*_request))
            return *error;
        return map_send_status(get_http_code());
    }

    void send_message::execute_request_async(const std::shared_ptr<http_request_simple>& _request, completion_function _handler)
    {
        set_url(_request->get_url());
        _request->post_async(make_async_completion(
            _request,
            [](wim_packet& _self, const http_request_simple& _answer)
            {
                auto& self = static_cast<send_message&>(_self);
                self.set_url(_answer.get_url());
                self.set_http_code(_answer.get_response_code());
                return map_send_status(self.get_http_code());
            },
            std::move(_handler)));
    }

    bool send_message::is_status_ok() const
    {
        const auto code = get_status_code();
        return code == 200 || code == 220 || code == 221;
    }

    int32_t send_message::read_response_data(const rapidjson::Value& _data)
    {
        using namespace tools::records;
        if (!_data.IsObject())
            return wpie_invalid_response;

        if (get_status_code() == 220)
        {
            const auto scheduled = find(_data, "scheduled");
            if (!scheduled || !scheduled->IsObject())
                return wpie_invalid_response;
            if (!read_int64(*scheduled, "scheduledMsgId", scheduled_msg_id_))
                return wpie_invalid_response;
            if (!read_string(*scheduled, "historyVersion", history_version_))
                return wpie_invalid_response;
            if (!read_int(*scheduled, "queuedMessagesCount", queued_messages_count_))
                return wpie_invalid_response;
        }
        else
        {
            if (!read_int64(_data, "histMsgId", hist_msg_id_))
                return wpie_invalid_response;
            read_int64(_data, "beforeHistMsgId", before_hist_msg_id_);
            sent_as_regular_ = get_status_code() == 221;
        }

        read_string(_data, "pollId", poll_id_);
        read_string(_data, "taskId", task_id_);
        return wpie_success;
    }

    int32_t send_message::on_response_error_code()
    {
        switch (get_status_code())
        {
        case 421:
            return error_far_in_future;
        case 422:
            return error_limit_reached;
        default:
            return wim_packet::on_response_error_code();
        }
    }
} // namespace core::wim
