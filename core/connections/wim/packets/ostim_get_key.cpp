#include "ostim_get_key.h"

#include "core/configuration/url_config.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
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

    bool ostim_get_key::is_status_ok() const
    {
        return get_status_code() == key_status_ok;
    }

    int32_t ostim_get_key::on_response_error_code()
    {
        return wpie_success;
    }

    int32_t ostim_get_key::read_response_data(const rapidjson::Value& _data)
    {
        if (!_data.IsObject())
            return wpie_invalid_response;
        const auto key = _data.FindMember("ostimkey");
        if (key == _data.MemberEnd() || !key->value.IsString())
            return wpie_invalid_response;
        key_.assign(key->value.GetString(), key->value.GetStringLength());
        return wpie_success;
    }
} // namespace core::wim
