#include "set_status.h"

#include "core/connections/wim/log_markers.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"

namespace core::wim
{
    set_status::set_status(wim_packet_params _params, std::string_view _status, int64_t _duration, std::string_view _description)
        : kestrum_packet(std::move(_params)), status_(_status), duration_(_duration), description_(_description)
    {
    }

    int32_t set_status::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        const char* type = status_.empty() ? "empty" : (description_.empty() ? "predefined" : "emoji");
        rapidjson::Value params(rapidjson::kObjectType);
        params.AddMember("type", rapidjson::StringRef(type), a);
        if (!status_.empty())
            params.AddMember("media", rapidjson::Value(status_.c_str(), rapidjson::SizeType(status_.size()), a), a);
        if (!description_.empty())
            params.AddMember("text", rapidjson::Value(description_.c_str(), rapidjson::SizeType(description_.size()), a), a);
        if (duration_ > 0)
            params.AddMember("duration", rapidjson::Value(duration_), a);
        doc.AddMember("params", std::move(params), a);
        setup_request(doc, a, _request, get_method(), false, urls::url_type::rapi);

        log_replace_functor filter;
        log_markers::add_json_value(filter, "aimsid", aimsid_range_evaluator());
        _request->set_replace_log_function([filter](tools::binary_stream& _stream) { filter(_stream); });
        return wpie_success;
    }
} // namespace core::wim
