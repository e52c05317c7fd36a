#include "common.shared/url/url_parts.h"

#include <algorithm>

#include "common.shared/message_processing/link_finder.h"

namespace common::url
{
    namespace
    {
        bool is_alpha(char _c)
        {
            return (_c >= 'a' && _c <= 'z') || (_c >= 'A' && _c <= 'Z');
        }

        bool is_digit(char _c)
        {
            return _c >= '0' && _c <= '9';
        }

        bool is_scheme_char(char _c)
        {
            return is_alpha(_c) || is_digit(_c) || _c == '+' || _c == '-' || _c == '.';
        }

        // A scheme is a letter followed by letters, digits, "+", "-" or ".".
        bool is_valid_scheme(std::string_view _s)
        {
            return !_s.empty() && is_alpha(_s.front()) && std::all_of(_s.begin() + 1, _s.end(), is_scheme_char);
        }
    } // namespace

    url_parts split_url(std::string_view _text)
    {
        url_parts parts;
        std::string_view rest = _text;

        const size_t colon = _text.find(':');
        const size_t query_or_fragment = _text.find_first_of("#?");
        if (colon != std::string_view::npos && colon < query_or_fragment && is_valid_scheme(_text.substr(0, colon)))
        {
            parts.scheme = _text.substr(0, colon);
            parts.scheme_code = int16_t(common::tools::scheme_kind_from_name(parts.scheme));
            rest = _text.substr(colon + 1);
        }

        if (rest.substr(0, 2) == "//")
            rest.remove_prefix(2);
        const size_t authority_end = std::min(rest.find_first_of("/?#"), rest.size());
        std::string_view authority = rest.substr(0, authority_end);
        rest.remove_prefix(authority_end);

        const size_t at = authority.find('@');
        if (at != std::string_view::npos)
        {
            const std::string_view user_info = authority.substr(0, at);
            const size_t colon_in_user = user_info.find(':');
            parts.user = user_info.substr(0, colon_in_user);
            if (colon_in_user != std::string_view::npos)
                parts.password = user_info.substr(colon_in_user + 1);
            authority.remove_prefix(at + 1);
        }

        const size_t port_colon = authority.find(':');
        parts.host = authority.substr(0, port_colon);
        if (port_colon != std::string_view::npos)
        {
            const std::string_view port = authority.substr(port_colon + 1);
            if (!port.empty() && port.size() <= 5 && std::all_of(port.begin(), port.end(), is_digit))
            {
                int32_t value = 0;
                for (char c : port)
                    value = value * 10 + (c - '0');
                parts.port = value;
            }
        }

        if (!rest.empty() && rest.front() == '/')
        {
            const size_t path_end = std::min(rest.find_first_of("?#"), rest.size());
            parts.path = rest.substr(0, path_end);
            rest.remove_prefix(path_end);
        }
        if (!rest.empty() && rest.front() == '?')
        {
            const size_t query_end = std::min(rest.find('#'), rest.size());
            parts.query = rest.substr(1, query_end - 1);
            rest.remove_prefix(query_end);
        }
        if (!rest.empty() && rest.front() == '#')
            parts.fragment = rest.substr(1);

        return parts;
    }

    bool has_known_tld(std::string_view _text)
    {
        const size_t slash = _text.find('/');
        const size_t at = _text.substr(0, slash).find('@');
        const size_t host_start = at == std::string_view::npos ? 0 : at;
        const size_t host_end = std::min(_text.find_first_of("#:?/", host_start), _text.size());

        const char* first = _text.data() + host_start;
        const char* last = _text.data() + host_end;
        auto& tlds = common::tools::thread_tld_searcher<char>();
        tlds.reset();
        for (auto found = tlds.find(first, last); found.second != tlds.end(); found = tlds.find(found.first, last))
        {
            if (found.first + found.second->length == last)
                return true;
        }
        return false;
    }
    std::string percent_encode(std::string_view _text)
    {
        static constexpr char hex[] = "0123456789ABCDEF";
        std::string result;
        result.reserve(_text.size() + _text.size() / 10);
        for (const auto c : _text)
        {
            const auto b = static_cast<unsigned char>(c);
            if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' || b == '.' || b == '_' || b == '~')
            {
                result.push_back(c);
            }
            else
            {
                result.push_back('%');
                result.push_back(hex[b >> 4]);
                result.push_back(hex[b & 0x0F]);
            }
        }
        return result;
    }
} // namespace common::url
