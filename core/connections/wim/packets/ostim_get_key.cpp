#include "ostim_get_key.h"

#include "core/configuration/url_config.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"
#include "core/tools/strings.h"

namespace core::wim
{
    namespace
    {
        constexpr int32_t key_status_ok = 20000;
    } // namespace

    ostim_get_key::ostim_get_key(wim_packet_params _params, const std::string& _email) : wim_packet(std::move(_params)), email_(_email) {}

    int32_t ostim_get_key::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        _request->set_url(urls::get_url(urls::url_type::wim, 1) + "ostim/getKey?aimsid=" + tools::percent_encode(get_params().aimsid) +
                          "&f=json&email=" + tools::percent_encode(email_));
        _request->set_normalized_url(get_method());
        _request->set_keep_alive();

        log_replace_functor filter;
        filter.add_marker("aimsid=", aimsid_range_evaluator());
        _request->set_replace_log_function(filter);
        return wpie_success;
    }

    int32_t ostim_get_key::parse_response(const std::shared_ptr<tools::binary_stream>& _response)
    {
        if (!_response || _response->available() == 0)
            return wpie_empty_response;

        rapidjson::Document doc;
        if (!parse_response_json(_response, doc))
            return wpie_json_parse_error;
        if (!doc.IsObject())
            return wpie_invalid_response;

        const auto envelope = doc.FindMember("response");
        if (envelope == doc.MemberEnd() || !envelope->value.IsObject())
            return wpie_invalid_response;
        const auto code = envelope->value.FindMember("statusCode");
        if (code == envelope->value.MemberEnd() || !code->value.IsInt())
            return wpie_invalid_response;
        set_status_code(code->value.GetInt());
        if (code->value.GetInt() != key_status_ok)
            return wpie_success;

        const auto data = envelope->value.FindMember("data");
        if (data == envelope->value.MemberEnd() || !data->value.IsObject())
            return wpie_invalid_response;
        const auto key = data->value.FindMember("ostimkey");
        if (key == data->value.MemberEnd() || !key->value.IsString())
            return wpie_invalid_response;
        key_.assign(key->value.GetString(), key->value.GetStringLength());
        return wpie_success;
    }
} // namespace core::wim
