#include "log_markers.h"

#include <algorithm>
#include <string>

namespace core::wim::log_markers
{
    namespace
    {
        // The value that follows a marker: separators (quote, colon, equals sign, blanks) are
        // skipped, the value ends at a quote, "&", a comma, a closing brace or white space.
        log_range_evaluator value_evaluator(log_range_evaluator _narrow)
        {
            return [narrow = std::move(_narrow)](std::string_view _text) -> log_replace_ranges
            {
                const auto start = _text.find_first_not_of("\":= \t");
                if (start == std::string_view::npos)
                    return {};
                auto end = _text.find_first_of("\"&,}\r\n \t", start);
                if (end == std::string_view::npos)
                    end = _text.size();
                if (end == start)
                    return {};
                if (!narrow)
                    return {{start, end - 1}};

                log_replace_ranges ranges;
                for (auto [first, last] : narrow(_text.substr(start, end - start)))
                {
                    if (last < first || first >= end - start)
                        continue;
                    if (last >= end - start)
                        last = end - start - 1;
                    ranges.emplace_back(start + first, start + last);
                }
                return ranges;
            };
        }

        // One session id value: from after its first dot to before the colon (or "%" of an escaped
        // colon) that starts the login, or to its end. A value of another shape is masked whole.
        log_replace_ranges session_id_range(std::string_view _value)
        {
            if (_value.empty())
                return {};
            const auto end = std::min(_value.find_first_of(":%"), _value.size());
            const auto dot = _value.find('.');
            const size_t first = dot == std::string_view::npos || dot >= end ? 0 : dot + 1;
            if (first >= end)
                return {{0, _value.size() - 1}};
            return {{first, end - 1}};
        }
    } // namespace

    void add_url_param(log_replace_functor& _functor, std::string_view _name, log_range_evaluator _narrow)
    {
        _functor.add_marker(std::string(_name) + '=', value_evaluator(std::move(_narrow)));
    }

    void add_json_value(log_replace_functor& _functor, std::string_view _name, log_range_evaluator _narrow)
    {
        _functor.add_marker('"' + std::string(_name) + "\":", value_evaluator(std::move(_narrow)));
    }

    void add_literal(log_replace_functor& _functor, std::string_view _text)
    {
        _functor.add_marker(_text, value_evaluator({}));
    }

    void add_url_params(log_replace_functor& _functor, std::initializer_list<std::string_view> _names)
    {
        for (const auto name : _names)
            add_url_param(_functor, name);
    }

    void add_json_values(log_replace_functor& _functor, std::initializer_list<std::string_view> _names)
    {
        for (const auto name : _names)
            add_json_value(_functor, name);
    }

    void add_session_id(log_replace_functor& _functor)
    {
        add_url_param(_functor, "aimsid", session_id_range);
        add_json_value(_functor, "aimsid", session_id_range);
    }

    std::string mask_session_ids(std::string_view _text)
    {
        static const auto functor = []
        {
            log_replace_functor f;
            add_session_id(f);
            return f;
        }();
        std::string masked(_text);
        functor(masked.data(), masked.size());
        return masked;
    }
} // namespace core::wim::log_markers
