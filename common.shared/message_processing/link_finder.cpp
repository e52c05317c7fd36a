#include "common.shared/message_processing/link_finder.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "common.shared/config/config.h"
#include "common.shared/message_processing/url_expression.h"

namespace common::tools
{
    namespace
    {
        constexpr int max_word_length = 4096;
        constexpr uint16_t first_tagged_app_scheme = 11;

        // Quote marks: never part of a word.
        bool is_quote(char16_t _c)
        {
            switch (_c)
            {
            case 0x00AB:
            case 0x00BB:
            case 0x2018:
            case 0x2019:
            case 0x201C:
            case 0x201D:
            case 0xFEFF:
            case 0xFFFE:
                return true;
            default:
                return false;
            }
        }

        bool is_word(char16_t _c)
        {
            if (_c < 0x80)
                return (_c >= u'0' && _c <= u'9') || (_c >= u'a' && _c <= u'z') || (_c >= u'A' && _c <= u'Z');
            if (is_quote(_c))
                return false;
            return (_c >= 0x00A0 && _c <= 0xDFFF) || (_c >= 0xF900 && _c <= 0xFDCF) || (_c >= 0xFDF0 && _c <= 0xFFEF);
        }

        bool is_space(char16_t _c)
        {
            return (_c >= 0x09 && _c <= 0x0D) || _c == 0x20 || _c == 0xFEFF || _c == 0xFFFE;
        }

        // Trailing units a link may end with.
        bool is_kept_trailing(char16_t _c)
        {
            switch (_c)
            {
            case u'#':
            case u')':
            case u'*':
            case u'+':
            case u'-':
            case u'/':
            case u'=':
            case u'_':
            case u'}':
            case u'~':
                return true;
            default:
                return false;
            }
        }

        const char16_t* find_unit(const char16_t* _a, const char16_t* _b, char16_t _c)
        {
            return std::find(_a, _b, _c);
        }

        const char16_t* report(link_range& _range, const char16_t* _start, const char16_t* _end)
        {
            _range.start = _start;
            _range.length = int32_t(_end - _start);
            return _end;
        }

        // A bare domain, user@host or IPv4 address in [_s, _end).
        const char16_t* schemeless_check(const char16_t* _s, const char16_t* _end, link_range& _range, bool _dot_comma)
        {
            int32_t start = 0;
            int32_t length = 0;
            if (!match_url_expression(_s, _end, _dot_comma, start, length))
                return _end;
            const char16_t* a = _s + start;
            const char16_t* m = a + length;

            auto& tlds = thread_tld_searcher<char16_t>();
            tlds.reset();
            bool qualified = false;
            for (auto found = tlds.find(a, m); found.second != tlds.end(); found = tlds.find(found.first, m))
            {
                if (tld_ends_host(a, m, found.first, found.second->length))
                {
                    qualified = true;
                    break;
                }
            }
            if (!qualified && !is_ipv4_address(a, _end))
                return _end;
            return report(_range, a, balanced_end(a, m));
        }

        std::atomic<remote_flag_reader> flag_reader{nullptr};

        bool remote_flag(const char* _key, bool _default)
        {
            const auto reader = flag_reader.load(std::memory_order_acquire);
            return reader ? reader(_key, _default) : _default;
        }

        bool equal_ignoring_ascii_case(std::string_view _a, std::string_view _b)
        {
            return _a.size() == _b.size() &&
                   std::equal(_a.begin(), _a.end(), _b.begin(), [](char _x, char _y) { return ascii_lower(_x) == ascii_lower(_y); });
        }
    } // namespace

    const char16_t* balanced_end(const char16_t* _a, const char16_t* _b)
    {
        static constexpr char16_t opening[] = {u'(', u'[', u'{', 0x00AB, 0x201C, 0x2018};
        static constexpr char16_t closing[] = {u')', u']', u'}', 0x00BB, 0x201D, 0x2019};
        int depth[6] = {};
        for (const char16_t* p = _a; p != _b; ++p)
        {
            for (int i = 0; i < 6; ++i)
            {
                if (*p == opening[i])
                {
                    ++depth[i];
                    break;
                }
                if (*p == closing[i])
                {
                    if (depth[i] == 0)
                        return p;
                    --depth[i];
                    break;
                }
            }
        }
        return _b;
    }

    bool is_ipv4_address(const char16_t* _a, const char16_t* _b)
    {
        if (_a == _b)
            return false;

        int parts = 0;
        int digits = 0;
        int value = 0;
        bool leading_zero = false;
        auto close_part = [&]() -> bool
        {
            ++parts;
            const bool ok = digits > 0 && digits <= 3 && !(leading_zero && digits > 1) && value <= 255;
            digits = 0;
            value = 0;
            leading_zero = false;
            return ok;
        };

        for (const char16_t* p = _a; p != _b; ++p)
        {
            if (*p >= u'0' && *p <= u'9')
            {
                if (digits == 0)
                    leading_zero = *p == u'0';
                if (++digits <= 3)
                    value = value * 10 + (*p - u'0');
            }
            else if (*p == u'.')
            {
                if (!close_part() || parts > 3)
                    return false;
            }
            else
            {
                break; // a port or path may follow
            }
        }
        return close_part() && parts == 4;
    }

    bool tld_ends_host(const char16_t* _a, const char16_t* _b, const char16_t* _t, size_t _n)
    {
        if (_t == _b)
            return false;
        const char16_t* slash = find_unit(_a, _b, u'/');
        const char16_t* at = find_unit(_a, slash, u'@');
        const char16_t* host = at != slash ? at : _a;
        const char16_t* host_end = std::find_if(host, slash, [](char16_t _c) { return _c == u'#' || _c == u':' || _c == u'?'; });
        return _t + _n == host_end;
    }

    const char16_t* find_next_link(const char16_t* _first, const char16_t* _last, link_range& _range, uint16_t& _kind, bool _trim,
                                   bool _dot_comma)
    {
        _kind = no_scheme;
        if (_first == _last)
            return _last;

        const char16_t* w = std::find_if(_first, _last, is_word);
        if (w == _last)
            return _last;
        const char16_t* e = std::find_if(w, _last, is_space);

        if (_trim)
        {
            // The word starts with a word unit, so it never becomes empty.
            while (e - 1 > w)
            {
                const char16_t c = e[-1];
                if (is_word(c) || is_kept_trailing(c) || (_dot_comma && (c == u'.' || c == u',')))
                    break;
                --e;
            }
        }

        if (std::all_of(w, e, is_word))
            return e;
        if (e - w > max_word_length)
            return e;

        auto& schemes = thread_scheme_searcher<char16_t>();
        auto& tlds = thread_tld_searcher<char16_t>();
        schemes.reset();
        tlds.reset();

        const char16_t* word_end = e;
        for (auto found = schemes.find(w, e); found.second != schemes.end(); found = schemes.find(found.first + found.second->length, e))
        {
            const char16_t* d = found.first;
            const auto& scheme = *found.second;
            const char16_t* p = d + scheme.length;
            if (p == e)
                return e;

            _kind = scheme.tag;
            if (!is_scheme_allowed(_kind))
                return e;

            if (_kind < first_tagged_app_scheme)
                return report(_range, d, balanced_end(d, e));

            // An application scheme: whatever follows the prefix up to an unmatched bracket.
            const char16_t* x = balanced_end(d, e);
            if (x - d > ptrdiff_t(scheme.length))
                return report(_range, d, x);

            auto tld = tlds.find(w, e);
            if (tld.second != tlds.end() && tld.first < d)
            {
                word_end = d;
                break;
            }

            int32_t start = 0;
            int32_t length = 0;
            if (match_url_expression(p, e, _dot_comma, start, length) && start + length > 0)
            {
                const char16_t* m = p + start + length;
                for (; tld.second != tlds.end() && tld.first < m; tld = tlds.find(tld.first, m))
                {
                    if (!tld_ends_host(p, m, tld.first, tld.second->length))
                        continue;
                    const bool has_path_or_user = find_unit(p, m, u'/') != m || find_unit(p, m, u'@') != m;
                    if (has_path_or_user || (*p != u'.' && *p != u'-'))
                        return report(_range, d, balanced_end(d, m));
                    return m;
                }
                if (is_ipv4_address(p, m))
                    return report(_range, d, balanced_end(d, m));
            }
        }

        _kind = no_scheme;
        return schemeless_check(w, word_end, _range, _dot_comma);
    }

    int scheme_kind_from_name(std::string_view _name)
    {
        for (int kind = 0; kind < scheme_count; ++kind)
        {
            if (equal_ignoring_ascii_case(_name, scheme_name(kind)))
                return kind;
        }
        return -1;
    }

    std::string_view scheme_prefix(int _kind)
    {
        if (_kind < 0 || _kind >= scheme_count)
            return {};
        const auto& entry = scheme_table<char>()[_kind];
        return std::string_view(entry.text, entry.length);
    }

    std::string_view scheme_name(int _kind)
    {
        std::string_view prefix = scheme_prefix(_kind);
        if (prefix.size() >= 3 && prefix.substr(prefix.size() - 3) == "://")
            prefix.remove_suffix(3);
        else if (!prefix.empty() && prefix.back() == ':')
            prefix.remove_suffix(1);
        return prefix;
    }

    bool is_scheme_allowed(int _kind)
    {
        switch (_kind)
        {
        case 0:
        case 1:
        case 2:
        case 7:
        case 9:
        case 10:
            return true;
        case 3:
        case 4:
        case 5:
        case 6:
            return remote_flag("url_ftp_protocols_allowed", config::get().is_on(config::features::url_ftp_protocols_allowed));
        case 8:
            return remote_flag("url_smb_protocol_allowed", config::get().is_on(config::features::url_smb_protocol_allowed));
        default:
            if (_kind >= first_app_scheme && _kind < scheme_count)
            {
                const auto& allowed = allowed_app_schemes();
                return std::find(allowed.begin(), allowed.end(), _kind) != allowed.end();
            }
            return false;
        }
    }

    std::vector<int> app_schemes_from_csv(std::string_view _csv)
    {
        std::vector<int> kinds;
        size_t index = 0;
        while (true)
        {
            const size_t comma = _csv.find(',');
            const std::string_view item = _csv.substr(0, comma);
            if (index % 2 == 0 && !item.empty())
            {
                const int kind = scheme_kind_from_name(item);
                if (kind >= 0)
                    kinds.push_back(kind);
            }
            if (comma == std::string_view::npos)
                break;
            _csv.remove_prefix(comma + 1);
            ++index;
        }
        return kinds;
    }

    const std::vector<int>& allowed_app_schemes()
    {
        static const std::vector<int> kinds = app_schemes_from_csv(config::get().string_value(config::values::register_url_scheme_csv));
        return kinds;
    }

    void set_remote_flag_reader(remote_flag_reader _reader)
    {
        flag_reader.store(_reader, std::memory_order_release);
    }

    template <typename Char> static int extension_kind_of(const Char* _text, size_t _size)
    {
        if (_size < 3 || _size > 5)
            return -1;
        auto& searcher = thread_extension_searcher<Char>();
        searcher.reset();
        const auto found = searcher.find(_text, _text + _size, 0, 6);
        if (found.second == searcher.end() || found.first != _text)
            return -1;
        return found.second->tag;
    }

    int extension_kind(std::u16string_view _text)
    {
        return extension_kind_of(_text.data(), _text.size());
    }

    int extension_kind(std::string_view _text)
    {
        return extension_kind_of(_text.data(), _text.size());
    }

    const std::vector<tagged_pattern_entry<char>>& file_sharing_prefixes()
    {
        // The file gateway's host (the configured parser URL without its path), and the short host.
        static const std::string gateway = []
        {
            const std::string_view url = config::get().url(config::urls::files_parser_url);
            return std::string(url.substr(0, url.find('/'))) + "/files/";
        }();
        static constexpr std::string_view short_host = "fs.palvex.invalid/files/";
        static const std::vector<tagged_pattern_entry<char>> prefixes = {
            {gateway.c_str(), uint32_t(gateway.size()), 3},
            {short_host.data(), uint32_t(short_host.size()), 3},
        };
        return prefixes;
    }
} // namespace common::tools
