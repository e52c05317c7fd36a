#include "log_replace_functor.h"

#include <algorithm>

#include "core/tools/binary_stream.h"

namespace core
{
    void log_replace_functor::add_marker(std::string_view _marker, log_range_evaluator _evaluator)
    {
        if (_marker.empty())
            return;
        markers_.push_back({std::string(_marker), std::move(_evaluator)});
    }

    void log_replace_functor::operator()(tools::binary_stream& _stream) const
    {
        const auto unread = _stream.read_available();
        if (unread.empty())
            return;
        // the unread bytes sit inside the stream's own buffer
        char* data = _stream.get_data() + (unread.data() - _stream.get_data());
        (*this)(data, unread.size());
    }

    void log_replace_functor::operator()(char* _data, size_t _size) const
    {
        if (!_data || _size == 0)
            return;

        const std::string_view text(_data, _size);
        for (const auto& m : markers_)
        {
            for (auto pos = text.find(m.text); pos != std::string_view::npos; pos = text.find(m.text, pos))
            {
                pos += m.text.size();
                if (!m.evaluator)
                    continue;

                const size_t tail_size = _size - pos;
                for (const auto& [first, last] : m.evaluator(text.substr(pos)))
                {
                    if (last < first || first >= tail_size)
                        continue;
                    const size_t end = std::min(last, tail_size - 1);
                    for (size_t i = first; i <= end; ++i)
                    {
                        if (_data[pos + i] != ' ')
                            _data[pos + i] = '*';
                    }
                }
            }
        }
    }

    log_replace_ranges aimsid_range_evaluator::operator()(std::string_view _text) const
    {
        size_t dots = 0;
        size_t first = 0;
        for (size_t i = 0; i < _text.size(); ++i)
        {
            const char c = _text[i];
            if (c == '.')
            {
                if (++dots == 1)
                    first = i + 1;
            }
            else if (dots >= 2 && (c == ':' || c == '%'))
            {
                return {{first, i - 1}};
            }
        }
        return {{first, 0}};
    }

    std::pair<size_t, size_t> aimsid_single_range_evaluator::operator()(std::string_view _value) const
    {
        if (_value.empty())
            return {1, 0};

        const auto first_dot = _value.find('.');
        const auto second_dot = first_dot == std::string_view::npos ? std::string_view::npos : _value.find('.', first_dot + 1);
        if (second_dot == std::string_view::npos)
            return {0, _value.size() - 1};

        const size_t first = second_dot + 1;
        const auto end = _value.find_first_of(":%", first);
        const size_t stop = end == std::string_view::npos ? _value.size() : end;
        if (stop == first)
            return {1, 0};
        return {first, stop - 1};
    }
} // namespace core
