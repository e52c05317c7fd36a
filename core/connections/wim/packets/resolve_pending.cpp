#include "resolve_pending.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    resolve_pending::resolve_pending(wim_packet_params _params, const std::string& _chat_id, const std::vector<std::string>& _persons,
                                     bool _approve)
        : kestrum_packet(std::move(_params)), chat_id_(_chat_id), persons_(_persons), approve_(_approve)
    {
    }

    int32_t resolve_pending::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        using tools::records::add_string;
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        rapidjson::Value params(rapidjson::kObjectType);
        add_string(params, "sn", chat_id_, a);
        rapidjson::Value members(rapidjson::kArrayType);
        members.Reserve(rapidjson::SizeType(persons_.size()), a);
        for (const auto& id : persons_)
        {
            rapidjson::Value member(rapidjson::kObjectType);
            add_string(member, "sn", id, a);
            member.AddMember("approve", approve_, a);
            members.PushBack(std::move(member), a);
        }
        params.AddMember("members", std::move(members), a);
        doc.AddMember("params", std::move(params), a);

        setup_request(doc, a, _request, get_method(), false, urls::url_type::rapi);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }
} // namespace core::wim
