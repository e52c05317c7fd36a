#include "remove_members.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    remove_members::remove_members(wim_packet_params _params, std::string _chat_id, std::vector<std::string> _members)
        : kestrum_packet(std::move(_params)), chat_id_(std::move(_chat_id)), members_(std::move(_members))
    {
    }

    int32_t remove_members::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value params(rapidjson::kObjectType);
        tools::records::add_string(params, "sn", chat_id_, a);
        params.AddMember("members", make_member_ids(members_, a), a);
        doc.AddMember("params", std::move(params), a);

        setup_request(doc, a, _request, get_method(), false, urls::url_type::rapi);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }

    bool remove_members::is_status_ok() const
    {
        const auto code = get_status_code();
        return code == 20000 || code == status_partial_success || code == 20100;
    }

    int32_t remove_members::on_response_error_code()
    {
        switch (get_status_code())
        {
        case 40001:
            return wpie_forbidden;
        case 40002:
            return 43;
        case 40401:
            return 46;
        default:
            return kestrum_packet::on_response_error_code();
        }
    }

    int32_t remove_members::parse_results(const rapidjson::Value& _results)
    {
        if (get_status_code() == status_partial_success)
            read_chat_member_failures(_results, failures_);
        return wpie_success;
    }
} // namespace core::wim
