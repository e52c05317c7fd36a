#include "get_mentions_suggests.h"

#include "core/connections/wim/log_markers.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    void serialize_mention_suggests(coll_helper& _coll, const mention_suggest_vec& _suggests)
    {
        using namespace tools::records;
        std::vector<coll_helper> items;
        items.reserve(_suggests.size());
        for (const auto& s : _suggests)
        {
            auto child = make_child(_coll);
            child.set_value_as_string("aimid", s.aimid);
            child.set_value_as_string("friendly", s.friendly);
            child.set_value_as_string("nick", s.nick);
            items.push_back(std::move(child));
        }
        add_collection_array(_coll, "suggests", items);
    }

    get_mentions_suggests::get_mentions_suggests(wim_packet_params _params, const std::string& _chat, const std::string& _keyword)
        : kestrum_packet(std::move(_params)),
          chat_(_chat),
          keyword_(_keyword),
          persons_(std::make_shared<archive::persons_map::element_type>())
    {
    }

    int32_t get_mentions_suggests::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        using tools::records::add_string;
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value params(rapidjson::kObjectType);
        add_string(params, "sn", chat_, a);
        if (!keyword_.empty())
            add_string(params, "keyword", keyword_, a);
        doc.AddMember("params", std::move(params), a);
        setup_request(doc, a, _request, get_method(), false);

        log_replace_functor filter;
        log_markers::add_json_value(filter, "aimsid");
        _request->set_replace_log_function([filter](tools::binary_stream& _stream) { filter(_stream); });
        return wpie_success;
    }

    int32_t get_mentions_suggests::parse_results(const rapidjson::Value& _results)
    {
        persons_ = parse_persons(_results);

        const auto writers = tools::records::find(_results, "writers");
        if (!writers || !writers->IsArray())
            return wpie_json_parse_error;

        suggests_.reserve(writers->Size());
        for (const auto& writer : writers->GetArray())
        {
            if (!writer.IsString())
                continue;
            mention_suggest s;
            s.aimid.assign(writer.GetString(), writer.GetStringLength());
            if (const auto it = persons_->find(s.aimid); it != persons_->end())
            {
                s.friendly = it->second.friendly;
                s.nick = it->second.nick;
            }
            else
            {
                s.friendly = s.aimid;
            }
            suggests_.push_back(std::move(s));
        }
        return wpie_success;
    }
} // namespace core::wim
