#include "get_id_info.h"

#include "aimsid_log_filter.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    get_id_info::get_id_info(wim_packet_params _params, std::string _id)
        : kestrum_packet(std::move(_params)), id_(std::move(_id)), persons_(std::make_shared<archive::persons_map::element_type>())
    {
    }

    int32_t get_id_info::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        tools::records::add_string(params, "id", id_, a);
        doc.AddMember("params", std::move(params), a);

        setup_json_request(doc, a, _request, get_method(), false);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }

    int32_t get_id_info::parse_results(const rapidjson::Value& _results)
    {
        info_.unserialize(_results);
        if (info_.type != id_info::kind::none)
        {
            auto persons = std::make_shared<archive::persons_map::element_type>();
            archive::person p;
            p.friendly = info_.name;
            p.nick = info_.nick;
            p.first_name = info_.first_name;
            p.middle_name = info_.middle_name;
            p.last_name = info_.last_name;
            persons->emplace(info_.sn, std::move(p));
            persons_ = std::move(persons);
        }
        return wpie_success;
    }
} // namespace core::wim
