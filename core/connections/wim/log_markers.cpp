#include "log_markers.h"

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
} // namespace core::wim::log_markers
