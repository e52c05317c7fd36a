#include "mod_chat_member.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    mod_chat_member::mod_chat_member(wim_packet_params _params, const std::string& _chat_id, const std::string& _member_id,
                                     const std::string& _role)
        : kestrum_packet(std::move(_params)), chat_id_(_chat_id), member_id_(_member_id), role_(_role)
    {
    }

    int32_t mod_chat_member::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        using tools::records::add_string;
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value params(rapidjson::kObjectType);
        add_string(params, "sn", chat_id_, a);
        add_string(params, "memberSn", member_id_, a);
        add_string(params, "role", role_, a);
        doc.AddMember("params", std::move(params), a);

        setup_request(doc, a, _request, get_method(), false, urls::url_type::rapi);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }
} // namespace core::wim
