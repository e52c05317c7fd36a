#include "aimsid_log_filter.h"

#include "core/connections/wim/log_markers.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"

namespace core::wim
{
    void set_aimsid_log_filter(http_request_simple& _request, std::initializer_list<std::string_view> _names)
    {
        log_replace_functor filter;
        for (const auto name : _names)
            log_markers::add_json_value(filter, name, aimsid_range_evaluator());
        _request.set_replace_log_function([filter](tools::binary_stream& _stream) { filter(_stream); });
    }

    void set_aimsid_url_log_filter(http_request_simple& _request)
    {
        log_replace_functor filter;
        log_markers::add_url_param(filter, "aimsid", aimsid_range_evaluator());
        _request.set_replace_log_function([filter](tools::binary_stream& _stream) { filter(_stream); });
    }
} // namespace core::wim
