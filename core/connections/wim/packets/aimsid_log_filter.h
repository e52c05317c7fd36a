#pragma once

#include <initializer_list>
#include <string_view>

namespace core
{
    class http_request_simple;
}

namespace core::wim
{
    // The log filter of a JSON request whose only secret is the session id: the values of the
    // members _names ("aimsid" by default) are masked in the logged body.
    void set_aimsid_log_filter(http_request_simple& _request, std::initializer_list<std::string_view> _names = {"aimsid"});
    // The same for a request that carries the session id as the URL parameter "aimsid".
    void set_aimsid_url_log_filter(http_request_simple& _request);
} // namespace core::wim
