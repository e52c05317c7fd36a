#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/log_replace_functor.h"

// Markers that keep secrets of requests and answers out of the transfer log.
namespace core::wim::log_markers
{
    // The value of "name=" in a query or a form body, up to the next "&", quote or white space.
    // With _narrow only the part of the value it selects is masked.
    void add_url_param(log_replace_functor& _functor, std::string_view _name, log_range_evaluator _narrow = {});
    // The value of the member "name" in a JSON text.
    void add_json_value(log_replace_functor& _functor, std::string_view _name, log_range_evaluator _narrow = {});
    // Whatever value follows the literal text (a header name, "code=", a JSON member name).
    void add_literal(log_replace_functor& _functor, std::string_view _text);

    // Several names at once; the values are masked whole.
    void add_url_params(log_replace_functor& _functor, std::initializer_list<std::string_view> _names);
    void add_json_values(log_replace_functor& _functor, std::initializer_list<std::string_view> _names);

    // The session id "aimsid" as a query or form parameter and as a JSON member: the part after its
    // first dot, up to the colon (or its escape) that starts the login, is masked; a value without
    // that shape is masked whole.
    void add_session_id(log_replace_functor& _functor);

    // A text for a log line (a request's URL, say) with its session ids masked.
    std::string mask_session_ids(std::string_view _text);
} // namespace core::wim::log_markers
