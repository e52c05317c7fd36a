#include "mod_chat.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    mod_chat::mod_chat(wim_packet_params _params, const std::string& _chat_id) : kestrum_packet(std::move(_params)), chat_id_(_chat_id) {}

    int32_t mod_chat::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        using tools::records::add_string;
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        add_string(params, "sn", chat_id_, a);
        if (settings_.name)
            add_string(params, "name", *settings_.name, a);
        if (settings_.about)
            add_string(params, "about", *settings_.about, a);
        if (settings_.rules)
            add_string(params, "rules", *settings_.rules, a);
        if (settings_.public_)
            params.AddMember("public", *settings_.public_, a);
        if (settings_.approved)
            params.AddMember("joinModeration", *settings_.approved, a);
        if (settings_.stamp)
            add_string(params, "stamp", *settings_.stamp, a);
        if (settings_.trust_required)
            params.AddMember("trustRequired", *settings_.trust_required, a);
        if (settings_.threads_enabled)
            params.AddMember("threadsEnabled", *settings_.threads_enabled, a);
        doc.AddMember("params", std::move(params), a);

        setup_request(doc, a, _request, get_method(), false, urls::url_type::rapi);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }
} // namespace core::wim
