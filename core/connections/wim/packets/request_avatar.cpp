#include "request_avatar.h"

#include "core/configuration/url_config.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"
#include "core/tools/strings.h"

namespace core::wim
{
    request_avatar::request_avatar(wim_packet_params _params, std::string _contact, std::string _size_name, int64_t _modified_since)
        : wim_packet(std::move(_params)), contact_(std::move(_contact)), size_name_(std::move(_size_name)), modified_since_(_modified_since)
    {
    }

    int32_t request_avatar::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        _request->set_normalized_url(get_method());
        _request->set_gzip(true);
        if (modified_since_ != 0)
            _request->set_if_modified_since(modified_since_ - get_params().timeoffset);
        _request->set_url(urls::get_url(urls::url_type::files_avatar, 1) + "/get?aimsid=" + tools::percent_encode(get_params().aimsid) +
                          "&targetSn=" + tools::percent_encode(contact_) + "&size=" + size_name_);
        _request->set_keep_alive();

        log_replace_functor filter;
        filter.add_url_marker("aimsid", aimsid_range_evaluator{});
        _request->set_replace_log_function([filter](tools::binary_stream& _stream) { filter(_stream); });
        return wpie_success;
    }

    int32_t request_avatar::execute_request(const std::shared_ptr<http_request_simple>& _request)
    {
        if (contact_.empty())
            return wpie_http_client_error;
        return wim_packet::execute_request(_request);
    }

    int32_t request_avatar::parse_response(const std::shared_ptr<tools::binary_stream>& _response)
    {
        data_ = _response;
        return wpie_success;
    }
} // namespace core::wim
