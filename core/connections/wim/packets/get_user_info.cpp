#include "get_user_info.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    get_user_info::get_user_info(wim_packet_params _params, std::string _aimid)
        : kestrum_packet(std::move(_params)), aimid_(std::move(_aimid)), persons_(std::make_shared<archive::persons_map::element_type>())
    {
    }

    int32_t get_user_info::init_request(const std::shared_ptr<http_request_simple>& _request)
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

    int32_t get_user_info::parse_results(const rapidjson::Value& _results)
    {
        info_.unserialize(_results);
        if (!aimid_.empty())
        {
            auto persons = std::make_shared<archive::persons_map::element_type>();
            archive::person p;
            p.friendly = info_.friendly;
            p.nick = info_.nick;
            p.official = info_.official;
            persons->emplace(aimid_, std::move(p));
            persons_ = std::move(persons);
        }
        return wpie_success;
    }
} // namespace core::wim
