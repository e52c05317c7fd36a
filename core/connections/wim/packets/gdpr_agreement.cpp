#include "gdpr_agreement.h"

#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"
#include "core/connections/wim/log_markers.h"

namespace core::wim
{
    gdpr_agreement::gdpr_agreement(wim_packet_params _params, int32_t _state) : kestrum_packet(std::move(_params)), state_(_state) {}

    int32_t gdpr_agreement::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("name", "gdpr_pp", a);
        params.AddMember("enable", rapidjson::Value(state_ == accepted), a);
        doc.AddMember("params", std::move(params), a);
        setup_request(doc, a, _request, get_method(), false, urls::url_type::rapi);

        log_replace_functor filter;
        log_markers::add_json_value(filter, "aimsid", aimsid_range_evaluator());
        _request->set_replace_log_function([filter](tools::binary_stream& _stream) { filter(_stream); });
        return wpie_success;
    }
} // namespace core::wim
