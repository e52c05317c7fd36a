#include "pin_message.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    pin_message::pin_message(wim_packet_params _params, std::string _aimid, int64_t _msg_id, bool _unpin)
        : kestrum_packet(std::move(_params)), aimid_(std::move(_aimid)), msg_id_(_msg_id), unpin_(_unpin)
    {
    }

    int32_t pin_message::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        tools::records::add_string(params, "sn", aimid_, a);
        params.AddMember("msgId", msg_id_, a);
        // pinning sends no "unpin" at all
        if (unpin_)
            params.AddMember("unpin", true, a);
        doc.AddMember("params", std::move(params), a);

        setup_json_request(doc, a, _request, get_method(), false);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }
} // namespace core::wim
