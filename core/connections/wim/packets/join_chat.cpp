#include "join_chat.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    join_chat::join_chat(wim_packet_params _params, const std::string& _stamp) : kestrum_packet(std::move(_params)), stamp_(_stamp) {}

    int32_t join_chat::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value params(rapidjson::kObjectType);
        tools::records::add_string(params, "stamp", stamp_, a);
        doc.AddMember("params", std::move(params), a);

        setup_request(doc, a, _request, get_method(), false, urls::url_type::rapi);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }

    int32_t join_chat::on_response_error_code()
    {
        if (get_status_code() == 40002)
            return 43;
        return kestrum_packet::on_response_error_code();
    }
} // namespace core::wim
