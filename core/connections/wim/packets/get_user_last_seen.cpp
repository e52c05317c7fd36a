#include "get_user_last_seen.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    get_user_last_seen::get_user_last_seen(wim_packet_params _params, std::vector<std::string> _ids)
        : kestrum_packet(std::move(_params)), ids_(std::move(_ids))
    {
    }

    int32_t get_user_last_seen::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value ids(rapidjson::kArrayType);
        ids.Reserve(rapidjson::SizeType(ids_.size()), a);
        for (const auto& id : ids_)
            ids.PushBack(tools::records::make_string(id, a), a);
        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("ids", std::move(ids), a);
        doc.AddMember("params", std::move(params), a);

        setup_json_request(doc, a, _request, get_method(), false);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }

    int32_t get_user_last_seen::parse_results(const rapidjson::Value& _results)
    {
        const auto entries = tools::records::find(_results, "entries");
        if (!entries || !entries->IsArray())
            return wpie_success;
        for (const auto& entry : entries->GetArray())
        {
            std::string sn;
            if (!tools::records::read_string(entry, "sn", sn))
                continue;
            if (result_.count(sn) != 0)
                continue;
            lastseen presence;
            presence.unserialize(entry);
            order_.push_back(sn);
            result_.emplace(std::move(sn), presence);
        }
        return wpie_success;
    }
} // namespace core::wim
