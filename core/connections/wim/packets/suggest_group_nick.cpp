#include "suggest_group_nick.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    suggest_group_nick::suggest_group_nick(wim_packet_params _params, std::string _chat_id, bool _public)
        : kestrum_packet(std::move(_params)), chat_id_(std::move(_chat_id)), public_(_public)
    {
    }

    int32_t suggest_group_nick::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        tools::records::add_string(params, "sn", chat_id_, a);
        doc.AddMember("params", std::move(params), a);

        setup_json_request(doc, a, _request, get_method(), false);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }

    int32_t suggest_group_nick::parse_results(const rapidjson::Value& _results)
    {
        tools::records::read_string(_results, "stamp", stamp_);
        return wpie_success;
    }
} // namespace core::wim
