#include "get_chat_members.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    int32_t member_list_error_code(int32_t _status_code, int32_t _base)
    {
        switch (_status_code)
        {
        case 40001:
            return 33;
        case 40002:
            return 37;
        default:
            return _base;
        }
    }

    get_chat_members::get_chat_members(wim_packet_params _params, std::string_view _aimid, std::string_view _role, uint32_t _page_size,
                                       std::string_view _cursor)
        : member_list_packet(std::move(_params), _page_size), aimid_(_aimid), role_(_role), cursor_(_cursor)
    {
    }

    int32_t get_chat_members::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        tools::records::add_string(params, "id", aimid_, a);
        params.AddMember("pageSize", get_page_size(), a);
        if (!cursor_.empty())
        {
            tools::records::add_string(params, "cursor", cursor_, a);
        }
        else
        {
            // the first page names the role, also an empty one
            rapidjson::Value filter(rapidjson::kObjectType);
            tools::records::add_string(filter, "role", role_, a);
            params.AddMember("filter", std::move(filter), a);
        }
        doc.AddMember("params", std::move(params), a);

        setup_json_request(doc, a, _request, get_method(), false);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }

    bool member_list_packet::is_status_ok() const
    {
        return get_status_code() == 20000 || get_status_code() == 20002;
    }

    int32_t member_list_packet::parse_results(const rapidjson::Value& _results)
    {
        if (get_status_code() == 20002)
            reset_pages_ = true;
        return result_.unserialize(_results) == 0 ? wpie_success : wpie_invalid_response;
    }

    int32_t member_list_packet::on_response_error_code()
    {
        return member_list_error_code(get_status_code(), kestrum_packet::on_response_error_code());
    }
} // namespace core::wim
