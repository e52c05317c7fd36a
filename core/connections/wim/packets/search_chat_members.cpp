#include "search_chat_members.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"
#include "get_chat_members.h"

namespace core::wim
{
    search_chat_members::search_chat_members(wim_packet_params _params, std::string_view _aimid, std::string_view _role,
                                             std::string_view _keyword, uint32_t _page_size, std::string_view _cursor)
        : member_list_packet(std::move(_params), _page_size), aimid_(_aimid), role_(_role), keyword_(_keyword), cursor_(_cursor)
    {
    }

    int32_t search_chat_members::init_request(const std::shared_ptr<http_request_simple>& _request)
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
            rapidjson::Value filter(rapidjson::kObjectType);
            if (!role_.empty())
                tools::records::add_string(filter, "role", role_, a);
            tools::records::add_string(filter, "keyword", keyword_, a);
            params.AddMember("filter", std::move(filter), a);
        }
        doc.AddMember("params", std::move(params), a);

        setup_json_request(doc, a, _request, get_method(), false);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }
} // namespace core::wim
