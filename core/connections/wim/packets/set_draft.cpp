#include "set_draft.h"

#include "core/archive/message_parts.h"
#include "core/connections/wim/log_markers.h"
#include "core/features.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    namespace set_draft_detail
    {
        // Positions of format ranges count UTF-16 units.
        int32_t utf16_length(std::string_view _utf8)
        {
            int32_t units = 0;
            for (const auto c : _utf8)
            {
                const auto byte = uint8_t(c);
                if ((byte & 0xC0) != 0x80)
                    units += byte >= 0xF0 ? 2 : 1;
            }
            return units;
        }
    } // namespace set_draft_detail

    set_draft::set_draft(wim_packet_params _params, std::string_view _contact, const archive::draft& _draft)
        : kestrum_packet(std::move(_params)), contact_(_contact), draft_(_draft)
    {
    }

    int32_t set_draft::get_min_api_version() const
    {
        effective_api_version();
        return 71;
    }

    std::string_view set_draft::cut_text(std::string_view _text, int32_t _limit)
    {
        const size_t limit = _limit > 0 ? size_t(_limit) : 0;
        if (_text.size() <= limit)
            return _text;
        size_t cut = limit;
        while (cut > 0 && (uint8_t(_text[cut]) & 0xC0) == 0x80)
            --cut;
        return _text.substr(0, cut);
    }

    int32_t set_draft::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        using tools::records::add_string;
        using tools::records::make_string;

        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        add_string(params, "sn", contact_, a);
        params.AddMember("time", rapidjson::Value(draft_.server_timestamp), a);

        rapidjson::Value parts(rapidjson::kArrayType);
        const auto& message = draft_.message;
        if (message)
        {
            const auto& quotes = message->get_quotes();
            parts.Reserve(rapidjson::SizeType(quotes.size() + 1), a);
            archive::serialize_message_parts(quotes, parts, a);

            if (const auto& text = message->get_text(); !text.empty())
            {
                rapidjson::Value part(rapidjson::kObjectType);
                part.AddMember("mediaType", "text", a);
                const auto sent = cut_text(text, features::draft_max_len());
                part.AddMember("text", make_string(sent, a), a);
                if (const auto& format = message->get_format(); format && !format->empty())
                {
                    if (sent.size() == text.size())
                    {
                        part.AddMember("format", format->to_json(a), a);
                    }
                    else
                    {
                        // ranges past the cut would point into text the service never gets
                        auto clipped = *format;
                        clipped.clip_to_length(set_draft_detail::utf16_length(sent));
                        clipped.remove_if([](const data::range_format& _r) { return _r.range.length <= 0; });
                        if (!clipped.empty())
                            part.AddMember("format", clipped.to_json(a), a);
                    }
                }
                parts.PushBack(std::move(part), a);
            }
        }
        params.AddMember("parts", std::move(parts), a);

        if (message && !message->get_mentions().empty())
        {
            rapidjson::Value mentions(rapidjson::kArrayType);
            for (const auto& [id, _] : message->get_mentions())
                mentions.PushBack(make_string(id, a), a);
            params.AddMember("mentions", std::move(mentions), a);
        }

        doc.AddMember("params", std::move(params), a);
        setup_request(doc, a, _request, get_method(), false, urls::url_type::rapi);

        log_replace_functor filter;
        log_markers::add_json_value(filter, "aimsid", aimsid_range_evaluator());
        if (!get_params().full_log)
            filter.add_message_markers();
        _request->set_replace_log_function([filter](tools::binary_stream& _stream) { filter(_stream); });
        return wpie_success;
    }

    int32_t set_draft::parse_results(const rapidjson::Value&)
    {
        return wpie_success;
    }
} // namespace core::wim
