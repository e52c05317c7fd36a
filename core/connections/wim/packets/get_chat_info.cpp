#include "get_chat_info.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    get_chat_info::get_chat_info(wim_packet_params _params, get_chat_info_params _chat)
        : kestrum_packet(std::move(_params)), params_(std::move(_chat))
    {
    }

    int32_t get_chat_info::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        if (!params_.stamp.empty())
            tools::records::add_string(params, "stamp", params_.stamp, a);
        else if (!params_.aimid.empty())
            tools::records::add_string(params, "sn", params_.aimid, a);
        params.AddMember("memberLimit", params_.members_limit == 0 ? default_members_limit : params_.members_limit, a);
        doc.AddMember("params", std::move(params), a);

        setup_request(doc, a, _request, get_method(), false, urls::url_type::rapi);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }

    int32_t get_chat_info::parse_results(const rapidjson::Value& _results)
    {
        info_.unserialize(_results);
        return wpie_success;
    }

    int32_t get_chat_info::on_response_error_code()
    {
        switch (get_status_code())
        {
        case 40000:
            return 30;
        case 40001:
            return 33;
        case 40002:
            return 37;
        default:
            return kestrum_packet::on_response_error_code();
        }
    }
} // namespace core::wim
