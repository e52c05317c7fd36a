#include "get_miniapp.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "aimsid_log_filter.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    get_miniapp::get_miniapp(wim_packet_params _params, std::string_view _miniapp_id)
        : kestrum_packet(std::move(_params)), miniapp_id_(_miniapp_id)
    {
    }

    int32_t get_miniapp::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value params(rapidjson::kObjectType);
        tools::records::add_string(params, "miniAppId", miniapp_id_, a);
        doc.AddMember("params", std::move(params), a);

        setup_json_request(doc, a, _request, get_method(), false);
        set_aimsid_log_filter(*_request);
        return wpie_success;
    }

    int32_t get_miniapp::parse_results(const rapidjson::Value& _results)
    {
        using namespace tools::records;
        read_string(_results, "url", url_);
        read_string(_results, "name", name_);
        read_string(_results, "description", description_);
        read_string(_results, "type", type_);
        if (const auto config = find(_results, "config"))
        {
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            config->Accept(writer);
            config_.assign(buffer.GetString(), buffer.GetSize());
        }
        if (url_.empty() && type_ != "native")
            return wpie_invalid_response;
        return wpie_success;
    }

    int32_t get_miniapp::on_response_error_code()
    {
        switch (get_status_code())
        {
        case 40001:
            return wpie_forbidden;
        case 40401:
            return wpie_not_found;
        default:
            return kestrum_packet::on_response_error_code();
        }
    }
} // namespace core::wim
