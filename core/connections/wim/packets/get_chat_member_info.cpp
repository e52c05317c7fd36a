#include "get_chat_member_info.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"
#include "get_chat_members.h"

namespace core::wim
{
    get_chat_member_info::get_chat_member_info(wim_packet_params _params, std::string_view _aimid, const std::vector<std::string>& _members)
        : kestrum_packet(std::move(_params)), aimid_(_aimid), members_(_members)
    {
    }

    int32_t get_chat_member_info::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        tools::records::add_string(params, "id", aimid_, a);
        rapidjson::Value members(rapidjson::kArrayType);
        members.Reserve(rapidjson::SizeType(members_.size()), a);
        for (const auto& member : members_)
            members.PushBack(tools::records::make_string(member, a), a);
        rapidjson::Value filter(rapidjson::kObjectType);
        filter.AddMember("members", std::move(members), a);
        params.AddMember("filter", std::move(filter), a);
        doc.AddMember("params", std::move(params), a);

        setup_json_request(doc, a, _request, get_method(), false);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }

    int32_t get_chat_member_info::parse_results(const rapidjson::Value& _results)
    {
        return result_.unserialize(_results) == 0 ? wpie_success : wpie_invalid_response;
    }

    int32_t get_chat_member_info::on_response_error_code()
    {
        return member_list_error_code(get_status_code(), kestrum_packet::on_response_error_code());
    }
} // namespace core::wim
