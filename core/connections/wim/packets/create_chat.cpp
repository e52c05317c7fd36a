#include "create_chat.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    create_chat::create_chat(wim_packet_params _params, const std::string& _id, const chat_params& _settings,
                             std::vector<std::string> _members)
        : kestrum_packet(std::move(_params)), id_(_id), settings_(_settings), members_(std::move(_members))
    {
    }

    int32_t create_chat::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        using tools::records::add_string;
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        if (settings_.name)
            add_string(params, "name", *settings_.name, a);
        add_string(params, "aimSid", get_params().aimsid, a);
        if (settings_.avatar)
            add_string(params, "avatarId", *settings_.avatar, a);
        if (!members_.empty())
        {
            rapidjson::Value members(rapidjson::kArrayType);
            members.Reserve(rapidjson::SizeType(members_.size()), a);
            for (const auto& id : members_)
            {
                rapidjson::Value member(rapidjson::kObjectType);
                add_string(member, "sn", id, a);
                members.PushBack(std::move(member), a);
            }
            params.AddMember("members", std::move(members), a);
        }
        if (settings_.about)
            add_string(params, "about", *settings_.about, a);
        if (settings_.public_)
            params.AddMember("public", *settings_.public_, a);
        if (settings_.approved)
            params.AddMember("joinModeration", *settings_.approved, a);
        if (settings_.link)
            params.AddMember("live", *settings_.link, a);
        if (settings_.ro)
            params.AddMember("defaultRole", rapidjson::StringRef(*settings_.ro ? "readonly" : "member"), a);
        doc.AddMember("params", std::move(params), a);

        setup_request(doc, a, _request, get_method(), false, urls::url_type::rapi);
        set_aimsid_log_filter(*_request, {"aimSid", "aimsid"});
        return wpie_success;
    }

    int32_t create_chat::parse_results(const rapidjson::Value& _results)
    {
        tools::records::read_string(_results, "sn", chat_id_);
        return wpie_success;
    }
} // namespace core::wim
