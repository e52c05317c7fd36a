#include "set_privacy_settings.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"

namespace core::wim
{
    set_privacy_settings::set_privacy_settings(wim_packet_params _params, privacy_settings _settings)
        : kestrum_packet(std::move(_params)), settings_(std::move(_settings))
    {
    }

    int32_t set_privacy_settings::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        settings_.serialize(params, a);
        doc.AddMember("params", std::move(params), a);

        setup_json_request(doc, a, _request, get_method(), false);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }
} // namespace core::wim
