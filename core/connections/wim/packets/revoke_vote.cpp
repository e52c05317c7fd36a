#include "revoke_vote.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    revoke_vote::revoke_vote(wim_packet_params _params, const std::string& _poll_id)
        : kestrum_packet(std::move(_params)), poll_id_(_poll_id)
    {
    }

    int32_t revoke_vote::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        tools::records::add_string(params, "id", poll_id_, a);
        doc.AddMember("params", std::move(params), a);

        setup_json_request(doc, a, _request, get_method(), false);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }
} // namespace core::wim
