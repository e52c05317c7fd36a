#pragma once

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
} // namespace core::wim::log_markers
