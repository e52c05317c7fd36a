#include "end_session.h"

#include "core/configuration/url_config.h"
#include "core/connections/wim/log_markers.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/strings.h"

namespace core::wim
{
    end_session::end_session(wim_packet_params _params) : wim_packet(std::move(_params)) {}

    int32_t end_session::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        _request->set_url(urls::get_url(urls::url_type::wim, 1) +
                          "aim/endSession?f=json&aimsid=" + tools::percent_encode(get_params().aimsid) + "&invalidateToken=1");
        _request->set_normalized_url(get_method());
        _request->set_keep_alive();

        log_replace_functor filter;
        log_markers::add_session_id(filter);
        _request->set_replace_log_function([filter](tools::binary_stream& _stream) { filter(_stream); });
        return wpie_success;
    }

    int32_t end_session::execute_request(const std::shared_ptr<http_request_simple>& _request)
    {
        set_url(_request->get_url());
        if (const auto error = make_send_error(_request->get()))
            return *error;
        set_http_code(_request->get_response_code());
        const auto code = get_http_code();
        if (code == 200)
            return wpie_success;
        if (code >= 401 && code <= 499)
            return on_http_client_error();
        return wpie_http_error;
    }
} // namespace core::wim
