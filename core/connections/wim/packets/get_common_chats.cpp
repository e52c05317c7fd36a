#include "get_common_chats.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    get_common_chats::get_common_chats(wim_packet_params _params, const std::string& _aimid)
        : kestrum_packet(std::move(_params)), aimid_(_aimid)
    {
    }

    int32_t get_common_chats::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        tools::records::add_string(params, "sn", aimid_, a);
        doc.AddMember("params", std::move(params), a);

        setup_json_request(doc, a, _request, get_method(), false);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }

    int32_t get_common_chats::parse_results(const rapidjson::Value& _results)
    {
        const auto chats = tools::records::find(_results, "chats");
        if (!chats || !chats->IsArray())
            return wpie_success;
        result_.reserve(chats->Size());
        for (const auto& chat : chats->GetArray())
        {
            common_chat_info info;
            info.unserialize(chat);
            result_.push_back(std::move(info));
        }
        return wpie_success;
    }
} // namespace core::wim
