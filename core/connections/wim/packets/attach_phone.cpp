#include "attach_phone.h"

#include "core/connections/wim/log_markers.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"

namespace core::wim
{
    attach_phone::attach_phone(wim_packet_params _params, const phone_info& _info) : kestrum_packet(std::move(_params)), info_(_info) {}

    int32_t attach_phone::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        if (info_.phone.empty())
            return 1;

        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        const auto text = [&a](const std::string& _value)
        { return rapidjson::Value(_value.c_str(), rapidjson::SizeType(_value.size()), a); };
        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("sn", text(get_params().aimid), a);
        params.AddMember("sessionId", text(info_.trans_id), a);
        params.AddMember("smsCode", text(info_.sms_code), a);
        params.AddMember("phone", text(info_.phone), a);
        doc.AddMember("params", std::move(params), a);
        setup_request(doc, a, _request, get_method(), false);

        log_replace_functor filter;
        log_markers::add_json_value(filter, "aimsid");
        log_markers::add_json_values(filter, {"smsCode", "phone"});
        _request->set_replace_log_function([filter](tools::binary_stream& _stream) { filter(_stream); });
        return wpie_success;
    }

    int32_t attach_phone::get_attach_error() const
    {
        const auto code = get_status_code();
        switch (code)
        {
        case 20000:
            return wpie_success;
        case 40010:
            return 24;
        case 40020:
            return 34;
        case 40500:
            return wpie_request_throttled;
        case 50000:
            return wpie_request_rejected;
        case 40107:
            return wpie_invalid_access_token;
        case 40300:
            return wpie_forbidden;
        case 40401:
            return wpie_not_found;
        default:
            break;
        }
        if (code >= 40200 && code <= 40299)
            return wpie_invalid_session;
        if (code >= 40501 && code <= 40504)
            return wpie_request_throttled;
        if (code >= 40000 && code <= 49999)
            return wpie_client_error;
        return wpie_request_rejected;
    }
} // namespace core::wim
