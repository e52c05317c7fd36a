#include "del_history.h"

#include <QtDebug>

#include "core/http_request.h"
#include "core/tools/record_helpers.h"
#include "aimsid_log_filter.h"

namespace core::wim
{
    del_history::del_history(wim_packet_params _params, int64_t _up_to_id, const std::string& _contact)
        : kestrum_packet(std::move(_params)), up_to_id_(_up_to_id), contact_(_contact)
    {
    }

    int32_t del_history::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        tools::records::add_string(params, "sn", contact_, a);
        params.AddMember("uptoMsgId", rapidjson::Value(up_to_id_), a);
        doc.AddMember("params", std::move(params), a);

        qDebug("sending history deletion request: contact_aimid=<%s>, up_to=<%lld>", contact_.c_str(), static_cast<long long>(up_to_id_));

        setup_request(doc, a, _request, get_method(), false, urls::url_type::rapi);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }

    int32_t del_history::on_response_error_code()
    {
        qDebug("status_code=<%d>", get_status_code());
        return kestrum_packet::on_response_error_code();
    }
} // namespace core::wim
