#include "set_timezone.h"


#include "core/configuration/url_config.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/strings.h"
#include "core/tools/system.h"
#include "core/utils.h"

namespace core::wim
{
    set_timezone::set_timezone(wim_packet_params _params) : wim_packet(std::move(_params)) {}

    int32_t set_timezone::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        const auto offset = offset_to_send(tools::local_utc_offset(), get_params().timeoffset);
        _request->set_url(urls::get_url(urls::url_type::wim, 1) + "timezone/set?f=json&aimsid=" + tools::percent_encode(get_params().aimsid) +
                          "&r=" + utils::generate_uuid() + "&TimeZoneOffset=" + std::to_string(offset));
        _request->set_normalized_url(get_method());
        _request->set_keep_alive();

        log_replace_functor masker;
        masker.add_marker("aimsid=", aimsid_range_evaluator());
        _request->set_replace_log_function(masker);
        return wpie_success;
    }
} // namespace core::wim
