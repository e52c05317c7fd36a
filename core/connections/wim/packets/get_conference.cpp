#include "get_conference.h"

#include "core/http_request.h"
#include "core/tools/record_helpers.h"
#include "create_conference.h"

namespace core::wim::v2
{
    get_conference::get_conference(wim_packet_params _params, std::string_view _conference_id)
        : kestrum_packet(std::move(_params)), conference_id_(_conference_id)
    {
    }

    int32_t get_conference::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        tools::records::add_string(params, "id", conference_id_, a);
        doc.AddMember("params", std::move(params), a);

        setup_json_request(doc, a, _request, get_method(), false);
        _request->set_url(override_api_version(_request->get_url(), conference_api_version));
        conference_detail::set_log_filter(*_request);
        return wpie_success;
    }

    int32_t get_conference::parse_results(const rapidjson::Value& _results)
    {
        using namespace tools::records;
        const std::pair<const char*, std::string*> required[] = {{"conferenceUrl", &info_.conference_url},
                                                                 {"conferenceId", &info_.conference_id}};
        for (const auto& [name, field] : required)
        {
            if (!read_string(_results, name, *field) || field->empty())
                return wpie_json_parse_error;
        }
        read_string(_results, "creator", info_.creator);
        read_string(_results, "numericId", info_.numeric_id);
        read_string(_results, "conferencePin", info_.conference_pin);
        read_string(_results, "phoneNumber", info_.phone_number);
        // incomplete settings do not change the result
        info_.params.unserialize(_results);
        return wpie_success;
    }
} // namespace core::wim::v2
