#include "set_attention_attribute.h"

#include "aimsid_log_filter.h"

#include "core/configuration/api_version.h"
#include "core/configuration/url_config.h"
#include "core/connections/wim/log_markers.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"
#include "core/tools/strings.h"

namespace core::wim
{
    set_attention_attribute::set_attention_attribute(wim_packet_params _params, std::string _aimid, bool _value)
        : wim_packet(std::move(_params)), aimid_(std::move(_aimid)), value_(_value)
    {
    }

    int32_t set_attention_attribute::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        const auto url = urls::get_url(urls::url_type::wim, 1) +
                         "recently/setAttentionAttribute?aimsid=" + tools::percent_encode(get_params().aimsid) +
                         "&sn=" + tools::percent_encode(aimid_) + "&r=" + make_uuid() + "&value=" + (value_ ? "true" : "false");
        _request->set_url(url);
        _request->set_normalized_url(get_method());
        _request->set_keep_alive();

        set_aimsid_url_log_filter(*_request);
        return wpie_success;
    }

    int32_t set_attention_attribute::parse_response(const std::shared_ptr<tools::binary_stream>&)
    {
        return wpie_success;
    }

    int32_t set_attention_attribute::get_min_api_version() const
    {
        effective_api_version();
        return api_version_info::min_version;
    }
} // namespace core::wim
