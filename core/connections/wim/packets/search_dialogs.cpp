#include "search_dialogs.h"

#include <optional>

#include "core/archive/thread_parent_topic.h"
#include "core/connections/wim/log_markers.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    message_search_packet::message_search_packet(wim_packet_params _params, std::string_view _keyword, std::string_view _contact,
                                                 std::string_view _cursor)
        : kestrum_packet(std::move(_params)), keyword_(_keyword), contact_(_contact), cursor_(_cursor),
          persons_(std::make_shared<archive::persons_map::element_type>())
    {
    }

    void message_search_packet::setup_search_request(const std::shared_ptr<http_request_simple>& _request, const char* _cursor_key,
                                                     bool _with_sn, int32_t _page_size)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value params(rapidjson::kObjectType);
        if (!cursor_.empty())
        {
            tools::records::add_string(params, _cursor_key, cursor_, a);
        }
        else
        {
            if (_with_sn)
                tools::records::add_string(params, "sn", contact_, a);
            rapidjson::Value filter(rapidjson::kObjectType);
            tools::records::add_string(filter, "keyword", keyword_, a);
            params.AddMember("filter", std::move(filter), a);
        }
        params.AddMember("pagesize", _page_size, a);
        doc.AddMember("params", std::move(params), a);
        setup_json_request(doc, a, _request, get_method(), false);

        log_replace_functor masking;
        log_markers::add_json_value(masking, "aimsid", aimsid_range_evaluator());
        if (!get_params().full_log)
        {
            masking.add_json_array_marker("highlight");
            if (hide_keyword_)
                masking.add_json_marker("keyword");
            masking.add_message_markers();
        }
        _request->set_replace_log_function([masking](tools::binary_stream& _stream) { masking(_stream); });
    }

    void message_search_packet::read_page(const rapidjson::Value& _results, const char* _cursor_key, const char* _count_key)
    {
        const auto exhausted = tools::records::find(_results, "exhausted");
        if (!exhausted || !exhausted->IsBool() || !exhausted->GetBool())
            tools::records::read_string(_results, _cursor_key, results_.cursor_next);
        tools::records::read_int(_results, _count_key, results_.total_count);
        results_.keyword = keyword_;
        results_.contact = contact_;

        const auto months = tools::records::find(_results, "monthlyHistogram");
        if (!months || !months->IsArray())
            return;
        results_.histogram.reserve(months->Size());
        for (const auto& item : months->GetArray())
        {
            const auto month = tools::records::find(item, "month");
            const auto count = tools::records::find(item, "entryCount");
            if (!month || !month->IsString() || !count || !count->IsInt())
                continue;
            results_.histogram.push_back({std::string(month->GetString(), month->GetStringLength()), count->GetInt()});
        }
    }

    bool message_search_packet::read_entries(const rapidjson::Value& _entries, const std::string& _contact, const std::string& _cursor,
                                             int32_t _contact_entry_count, const archive::thread_parent_topic* _parent)
    {
        results_.messages.reserve(results_.messages.size() + _entries.Size());
        for (const auto& entry : _entries.GetArray())
        {
            const auto highlights = tools::records::find(entry, "highlight");
            if (!highlights || !highlights->IsArray())
                continue;
            const auto message = tools::records::find(entry, "message");
            if (!message || !message->IsObject())
                return false;

            search::search_result_entry hit;
            for (const auto& word : highlights->GetArray())
            {
                if (word.IsString())
                    hit.highlights.emplace_back(word.GetString(), word.GetStringLength());
            }
            const auto outgoing = tools::records::find(*message, "outgoing");
            const bool is_outgoing = outgoing && outgoing->IsBool() && outgoing->GetBool();
            hit.message = std::make_shared<archive::history_message>();
            if (hit.message->unserialize(*message, is_outgoing ? std::string_view(get_params().aimid) : std::string_view(_contact)) != 0)
                continue;
            if (_parent && _parent->is_valid())
                hit.parent_topic = std::make_shared<archive::thread_parent_topic>(*_parent);
            hit.contact = _contact;
            hit.contact_entry_count = _contact_entry_count;
            hit.cursor = _cursor;
            results_.messages.push_back(std::move(hit));
        }
        return true;
    }

    int32_t message_search_packet::read_dialogs(const rapidjson::Value& _results)
    {
        const auto dialogs = tools::records::find(_results, "dialogs");
        if (!dialogs || !dialogs->IsArray())
            return wpie_invalid_response;
        for (const auto& dialog : dialogs->GetArray())
        {
            std::string contact;
            std::string cursor;
            int32_t count = 0;
            tools::records::read_string(dialog, "sn", contact);
            tools::records::read_string(dialog, "cursorOne", cursor);
            tools::records::read_int(dialog, "peerEntryCount", count);
            std::optional<archive::thread_parent_topic> parent;
            if (const auto topic = tools::records::find(dialog, "parentId"); topic && topic->IsObject())
            {
                parent.emplace();
                parent->unserialize(*topic);
            }
            const auto entries = tools::records::find(dialog, "entries");
            if (!entries || !entries->IsArray())
                return wpie_invalid_response;
            if (!read_entries(*entries, contact, cursor, count, parent ? &*parent : nullptr))
                return wpie_invalid_response;
        }
        return wpie_success;
    }

    void message_search_packet::read_persons(const rapidjson::Value& _results)
    {
        *persons_ = std::move(*parse_persons(_results));
    }

    search_dialogs::search_dialogs(wim_packet_params _params, std::string_view _keyword, std::string_view _contact,
                                   std::string_view _cursor)
        : message_search_packet(std::move(_params), _keyword, _contact, _cursor)
    {
    }

    std::string_view search_dialogs::get_method() const
    {
        if (contact_.empty())
            return "searchAllDialogs";
        return contact_ == threads_feed ? "searchThreadsFeed" : "searchOneDialog";
    }

    int32_t search_dialogs::get_min_api_version() const
    {
        return contact_ == threads_feed ? 77 : 71;
    }

    int32_t search_dialogs::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        if (keyword_.empty() && cursor_.empty())
            return -1;
        const bool one = is_one_dialog();
        setup_search_request(_request, one ? "cursorOne" : "cursorAll", one, 100);
        return wpie_success;
    }

    int32_t search_dialogs::parse_results(const rapidjson::Value& _results)
    {
        if (!is_one_dialog())
        {
            read_page(_results, "cursorAll", "totalEntryCount");
            if (const auto result = read_dialogs(_results); result != wpie_success)
                return result;
        }
        else
        {
            read_page(_results, "cursorOne", "entryCount");
            const auto entries = tools::records::find(_results, "entries");
            if (!entries || !entries->IsArray() || !read_entries(*entries, contact_, std::string(), -1, nullptr))
                return wpie_invalid_response;
        }
        read_persons(_results);
        return wpie_success;
    }
} // namespace core::wim
