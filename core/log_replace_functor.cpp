#include "log_replace_functor.h"

#include <algorithm>

#include <QString>

#include "core/tools/binary_stream.h"

namespace core
{
    void log_replace_functor::add_marker(std::string_view _marker, log_range_evaluator _evaluator)
    {
        if (_marker.empty())
            return;
        markers_.push_back({std::string(_marker), std::move(_evaluator)});
    }

    size_t find_json_string_end(std::string_view _text, size_t _start, std::string_view _quote)
    {
        for (size_t end = _start;; end += _quote.size())
        {
            end = _text.find(_quote, end);
            if (end == std::string_view::npos)
                return _text.size();
            size_t backslashes = 0;
            while (end - backslashes > _start && _text[end - backslashes - 1] == '\\')
                ++backslashes;
            if (backslashes % 2 == 0)
                return end;
        }
    }

    namespace
    {
        // A JSON string value after "name": up to its closing quote (an escaped quote does not end it).
        // _quote is the quote as written: '"' or "%22".
        log_range_evaluator json_string_evaluator(std::string _quote, bool _keep_to_last_slash)
        {
            return [quote = std::move(_quote), _keep_to_last_slash](std::string_view _text) -> log_replace_ranges
            {
                size_t start = _text.find_first_not_of(" \t");
                if (start == std::string_view::npos || _text.substr(start, quote.size()) != quote)
                    return {};
                start += quote.size();
                const size_t end = find_json_string_end(_text, start, quote);
                if (_keep_to_last_slash)
                {
                    const auto value = _text.substr(start, end - start);
                    const auto slash = std::min(value.rfind('/'), value.rfind("%2F"));
                    if (slash != std::string_view::npos)
                        start += slash + (value.compare(slash, 3, "%2F") == 0 ? 3 : 1);
                }
                if (end <= start)
                    return {};
                return {{start, end - 1}};
            };
        }

        // A JSON array value: everything up to the bracket that closes it.
        log_range_evaluator json_array_evaluator(std::string _open, std::string _close)
        {
            return [open = std::move(_open), close = std::move(_close)](std::string_view _text) -> log_replace_ranges
            {
                size_t start = _text.find_first_not_of(" \t");
                if (start == std::string_view::npos || _text.substr(start, open.size()) != open)
                    return {};
                start += open.size();
                size_t depth = 1;
                size_t i = start;
                while (i < _text.size())
                {
                    if (_text.compare(i, open.size(), open) == 0)
                    {
                        ++depth;
                        i += open.size();
                    }
                    else if (_text.compare(i, close.size(), close) == 0)
                    {
                        if (--depth == 0)
                            break;
                        i += close.size();
                    }
                    else
                    {
                        ++i;
                    }
                }
                if (i <= start)
                    return {};
                return {{start, i - 1}};
            };
        }
    } // namespace

    void log_replace_functor::add_message_markers()
    {
        static const char* const strings[] = {"text", "message", "id", "preview_url", "url", "snippet", "title", "caption"};
        for (const auto name : strings)
        {
            add_marker('"' + std::string(name) + "\":", json_string_evaluator("\"", false));
            add_marker("%22" + std::string(name) + "%22%3A", json_string_evaluator("%22", false));
        }
        add_marker("\"original_url\":", json_string_evaluator("\"", true));
        add_marker("%22original_url%22%3A", json_string_evaluator("%22", true));
        add_marker("\"snippets\":", json_array_evaluator("[", "]"));
        add_marker("%22snippets%22%3A", json_array_evaluator("%5B", "%5D"));
    }

    void log_replace_functor::add_url_marker(std::string_view _name, log_range_evaluator _evaluator)
    {
        if (_name.empty())
            return;
        add_marker(std::string(_name) + '=', std::move(_evaluator));
    }

    void log_replace_functor::add_json_marker(std::string_view _name, log_range_evaluator _evaluator)
    {
        if (_evaluator)
        {
            add_marker('"' + std::string(_name) + "\":\"", _evaluator);
            add_marker('"' + std::string(_name) + "\": \"", std::move(_evaluator));
            return;
        }
        if (_name.empty())
            return;
        add_marker('"' + std::string(_name) + "\":", json_string_evaluator("\"", false));
        add_marker("%22" + std::string(_name) + "%22%3A", json_string_evaluator("%22", false));
    }

    void log_replace_functor::add_json_array_marker(std::string_view _name)
    {
        if (_name.empty())
            return;
        add_marker('"' + std::string(_name) + "\":", json_array_evaluator("[", "]"));
        add_marker("%22" + std::string(_name) + "%22%3A", json_array_evaluator("%5B", "%5D"));
    }

    void log_replace_functor::operator()(tools::binary_stream& _stream) const
    {
        const auto unread = _stream.read_available();
        if (unread.empty())
            return;
        std::string text(unread);
        (*this)(text.data(), text.size());
        text = collapse_masked_strings(text);
        _stream.reset();
        _stream.write(std::string_view(text));
    }

    std::string log_replace_functor::operator()(std::string_view _text) const
    {
        std::string text(_text);
        (*this)(text.data(), text.size());
        return collapse_masked_strings(text);
    }

    std::string collapse_masked_strings(std::string_view _text)
    {
        // through UTF-16, so that broken UTF-8 turns into U+FFFD as everywhere else in the logs
        const auto utf8 = QString::fromUtf8(_text.data(), static_cast<int>(_text.size())).toUtf8();
        const std::string_view text(utf8.constData(), static_cast<size_t>(utf8.size()));
        std::string out;
        out.reserve(text.size());
        size_t i = 0;
        while (i < text.size())
        {
            if (text[i] == '"')
            {
                size_t j = i + 1;
                while (j < text.size() && (text[j] == '*' || text[j] == ' '))
                    ++j;
                if (j > i + 1 && j < text.size() && text[j] == '"')
                {
                    out += "\"*\"";
                    i = j + 1;
                    continue;
                }
            }
            out += text[i++];
        }
        return out;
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
                {
                    // a bare value: up to the next parameter or the end of the line's word
                    for (; pos < _size && _data[pos] != '&' && _data[pos] != ' '; ++pos)
                        _data[pos] = '*';
                    continue;
                }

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
        const auto start = _text.find_first_not_of("=\": \t");
        if (start == std::string_view::npos)
            return {};
        static constexpr std::string_view value_end = "&\"', \t\r\n}]";
        auto end = _text.find_first_of(value_end, start);
        if (end == std::string_view::npos)
            end = _text.size();
        const auto value = _text.substr(start, end - start);
        if (value.empty())
            return {};

        const auto first_dot = value.find('.');
        const auto second_dot = first_dot == std::string_view::npos ? std::string_view::npos : value.find('.', first_dot + 1);
        if (second_dot == std::string_view::npos)
            return {{start, end - 1}};
        const auto login = std::min(value.find_first_of(":%", second_dot + 1), value.size());
        if (login == second_dot + 1)
            return {};
        return {{start + second_dot + 1, start + login - 1}};
    }

    log_replace_ranges tail_from_last_range_evaluator::operator()(std::string_view _text) const
    {
        size_t first = 0;
        size_t last = _text.empty() ? 0 : _text.size() - 1;
        for (size_t i = 0; i < _text.size(); ++i)
        {
            const char ch = _text[i];
            if (ch == c)
            {
                first = i + 1;
            }
            else if (ch == '"' || ch == ' ' || (ch >= '\t' && ch <= '\r'))
            {
                if (i == 0)
                    return {};
                last = i - 1;
                break;
            }
        }
        if (_text.empty() || first > last)
            return {};
        return {{first, last}};
    }

    log_replace_ranges speechtotext_fileid_range_evaluator::operator()(std::string_view _text) const
    {
        const auto query = _text.find('?');
        if (query == 0 || _text.empty())
            return {};
        return {{0, (query == std::string_view::npos ? _text.size() : query) - 1}};
    }

    log_replace_ranges poll_responses_ranges_evaluator::operator()(std::string_view _text) const
    {
        enum class state
        {
            outside,
            inside,
            escaped
        } st = state::outside;
        log_replace_ranges ranges;
        size_t i = 0;
        while (i < _text.size())
        {
            // a percent-encoded byte is one unit, so "%22" inside a value is never taken for a quote
            const size_t unit = _text[i] == '%' ? 3 : 1;
            const char c = _text[i];
            switch (st)
            {
            case state::outside:
                if (c == ']')
                    return ranges;
                if (c == '"')
                {
                    ranges.emplace_back(i + 1, 0);
                    st = state::inside;
                }
                break;
            case state::inside:
                if (c == '"')
                {
                    if (i > 0)
                        ranges.back().second = i - 1;
                    st = state::outside;
                }
                else if (c == '\\')
                {
                    st = state::escaped;
                }
                break;
            case state::escaped:
                st = state::inside;
                break;
            }
            i += unit;
        }
        return ranges;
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
