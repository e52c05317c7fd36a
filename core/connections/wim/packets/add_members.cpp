#include "add_members.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{

    add_members::add_members(wim_packet_params _params, std::string _chat_id, std::vector<std::string> _members, bool _unblock)
        : kestrum_packet(std::move(_params)), chat_id_(std::move(_chat_id)), members_(std::move(_members)), unblock_(_unblock)
    {
    }

    int32_t add_members::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value params(rapidjson::kObjectType);
        tools::records::add_string(params, "sn", chat_id_, a);
        // only on the user's own say: adding several people unblocks nobody by itself
        if (unblock_)
            params.AddMember("confirmUnblock", true, a);
        params.AddMember("members", make_member_ids(members_, a), a);
        doc.AddMember("params", std::move(params), a);

        setup_request(doc, a, _request, get_method(), false, urls::url_type::rapi);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }

    bool add_members::is_status_ok() const
    {
        const auto code = get_status_code();
        return code == 20000 || code == status_partial_success;
    }

    int32_t add_members::on_response_error_code()
    {
        switch (get_status_code())
        {
        case 40001:
            return wpie_forbidden;
        case 40401:
            return 46;
        default:
            return kestrum_packet::on_response_error_code();
        }
    }

    int32_t add_members::parse_results(const rapidjson::Value& _results)
    {
        if (get_status_code() == status_partial_success)
            read_chat_member_failures(_results, failures_);
        return wpie_success;
    }
} // namespace core::wim
