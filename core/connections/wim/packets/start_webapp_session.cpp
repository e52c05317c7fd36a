#include "start_webapp_session.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    start_webapp_session::start_webapp_session(wim_packet_params _params, std::string_view _miniapp_id)
        : kestrum_packet(std::move(_params)), miniapp_id_(_miniapp_id)
    {
    }

    int32_t start_webapp_session::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        tools::records::add_string(params, "miniAppId", miniapp_id_, a);
        doc.AddMember("params", std::move(params), a);

        setup_json_request(doc, a, _request, get_method(), false);
        // the session id of the answer sits under the same key and is masked alike
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }

    int32_t start_webapp_session::parse_results(const rapidjson::Value& _results)
    {
        return tools::records::read_string(_results, "aimsid", aimsid_) ? wpie_success : wpie_json_parse_error;
    }

    int32_t start_webapp_session::on_response_error_code()
    {
        if (get_status_code() == 40300)
            return forbidden_result;
        return kestrum_packet::on_response_error_code();
    }
} // namespace core::wim
