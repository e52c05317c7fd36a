#include "get_user_pbx_info.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    get_user_pbx_info::get_user_pbx_info(wim_packet_params _params, std::string _aimid)
        : kestrum_packet(std::move(_params)), aimid_(std::move(_aimid))
    {
    }

    int32_t get_user_pbx_info::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        tools::records::add_string(params, "sn", aimid_, a);
        doc.AddMember("params", std::move(params), a);

        setup_json_request(doc, a, _request, get_method(), false);
        _request->set_url(override_api_version(_request->get_url(), url_api_version));
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }

    int32_t get_user_pbx_info::parse_results(const rapidjson::Value& _results)
    {
        const auto endpoints = tools::records::find(_results, "endpoints");
        if (!endpoints || !endpoints->IsArray())
            return wpie_success;
        for (const auto& endpoint : endpoints->GetArray())
        {
            std::string number;
            if (tools::records::read_string(endpoint, "number", number))
                numbers_.push_back(std::move(number));
        }
        return wpie_success;
    }
} // namespace core::wim
