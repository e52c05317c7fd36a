#include "update_conference.h"

#include "core/http_request.h"
#include "core/tools/record_helpers.h"
#include "create_conference.h"

namespace core::wim::v2
{
    update_conference::update_conference(wim_packet_params _params, std::string_view _conference_id, const conference_params& _settings)
        : kestrum_packet(std::move(_params)), conference_id_(_conference_id), settings_(_settings)
    {
    }

    int32_t update_conference::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        tools::records::add_string(params, "id", conference_id_, a);
        settings_.serialize(params, a);
        doc.AddMember("params", std::move(params), a);

        setup_json_request(doc, a, _request, get_method(), false);
        _request->set_url(override_api_version(_request->get_url(), conference_api_version));
        conference_detail::set_log_filter(*_request);
        return wpie_success;
    }
} // namespace core::wim::v2
