#include "get_chat_contacts.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"
#include "get_chat_members.h"

namespace core::wim
{
    get_chat_contacts::get_chat_contacts(wim_packet_params _params, std::string_view _aimid, std::string_view _cursor, uint32_t _page_size)
        : kestrum_packet(std::move(_params)), aimid_(_aimid), cursor_(_cursor), page_size_(_page_size)
    {
    }

    int32_t get_chat_contacts::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        tools::records::add_string(params, "id", aimid_, a);
        params.AddMember("pageSize", page_size_, a);
        if (!cursor_.empty())
            tools::records::add_string(params, "cursor", cursor_, a);
        doc.AddMember("params", std::move(params), a);

        setup_json_request(doc, a, _request, get_method(), false);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }

    int32_t get_chat_contacts::parse_results(const rapidjson::Value& _results)
    {
        return result_.unserialize(_results) == 0 ? wpie_success : wpie_invalid_response;
    }

    int32_t get_chat_contacts::on_response_error_code()
    {
        return member_list_error_code(get_status_code(), kestrum_packet::on_response_error_code());
    }
} // namespace core::wim
