#include "get_privacy_settings.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"

namespace core::wim
{
    get_privacy_settings::get_privacy_settings(wim_packet_params _params) : kestrum_packet(std::move(_params)) {}

    int32_t get_privacy_settings::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        // no "params" at all
        rapidjson::Document doc(rapidjson::kObjectType);
        setup_json_request(doc, doc.GetAllocator(), _request, get_method(), false);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }

    int32_t get_privacy_settings::parse_results(const rapidjson::Value& _results)
    {
        settings_.unserialize(_results);
        return wpie_success;
    }
} // namespace core::wim
