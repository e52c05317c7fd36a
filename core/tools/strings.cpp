#include "strings.h"

#include "common.shared/url/url_parts.h"

#include <algorithm>

#include "system.h"

namespace
{
    bool is_separator(char _c)
    {
        return _c == ' ' || _c == '\n' || _c == '\t' || _c == '\r';
    }

    bool is_high_surrogate(char32_t _c)
    {
        return _c >= 0xD800 && _c <= 0xDBFF;
    }

    bool is_low_surrogate(char32_t _c)
    {
        return _c >= 0xDC00 && _c <= 0xDFFF;
    }

    void append_utf8(std::string& _out, char32_t _c)
    {
        if (_c < 0x80)
        {
            _out += char(_c);
        }
        else if (_c < 0x800)
        {
            _out += char(0xC0 | (_c >> 6));
            _out += char(0x80 | (_c & 0x3F));
        }
        else if (_c < 0x10000)
        {
            _out += char(0xE0 | (_c >> 12));
            _out += char(0x80 | ((_c >> 6) & 0x3F));
            _out += char(0x80 | (_c & 0x3F));
        }
        else
        {
            _out += char(0xF0 | (_c >> 18));
            _out += char(0x80 | ((_c >> 12) & 0x3F));
            _out += char(0x80 | ((_c >> 6) & 0x3F));
            _out += char(0x80 | (_c & 0x3F));
        }
    }

    bool starts_at(std::string_view _text, size_t _pos, std::string_view _word)
    {
        return _pos <= _text.size() && _text.size() - _pos >= _word.size() && _text.compare(_pos, _word.size(), _word) == 0;
    }
} // namespace

namespace core::tools
{
    // Byte length of a UTF-8 character from its lead byte, as the search index counts it.
    size_t utf8_char_length(unsigned char _lead)
    {
        if ((_lead & 0xE0) == 0xC0)
            return 2;
        if ((_lead & 0xF0) == 0xE0)
            return 3;
        if ((_lead & 0xF8) == 0xF0)
            return 4;
        if ((_lead & 0xFC) == 0xF8)
            return 5;
        if ((_lead & 0xFE) == 0xFC)
            return 6;
        return 1;
    }

    std::string from_utf16(std::u16string_view _text)
    {
        std::string out;
        out.reserve(_text.size());
        for (size_t i = 0; i < _text.size(); ++i)
        {
            char32_t c = _text[i];
            if (is_high_surrogate(c))
            {
                if (i + 1 == _text.size() || !is_low_surrogate(_text[i + 1]))
                    return {};
                c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(_text[i + 1]) - 0xDC00);
                ++i;
            }
            else if (is_low_surrogate(c))
            {
                return {};
            }
            append_utf8(out, c);
        }
        return out;
    }

    std::u16string from_utf8(std::string_view _text)
    {
        std::u16string out;
        out.reserve(_text.size());
        size_t i = 0;
        while (i < _text.size())
        {
            const auto lead = static_cast<unsigned char>(_text[i]);
            size_t length = 0;
            char32_t c = 0;
            char32_t min = 0;
            if (lead < 0x80)
            {
                length = 1;
                c = lead;
            }
            else if ((lead & 0xE0) == 0xC0)
            {
                length = 2;
                c = lead & 0x1F;
                min = 0x80;
            }
            else if ((lead & 0xF0) == 0xE0)
            {
                length = 3;
                c = lead & 0x0F;
                min = 0x800;
            }
            else if ((lead & 0xF8) == 0xF0)
            {
                length = 4;
                c = lead & 0x07;
                min = 0x10000;
            }
            else
            {
                return {};
            }
            if (_text.size() - i < length)
                return {};
            for (size_t k = 1; k < length; ++k)
            {
                const auto next = static_cast<unsigned char>(_text[i + k]);
                if ((next & 0xC0) != 0x80)
                    return {};
                c = (c << 6) | (next & 0x3F);
            }
            // Overlong forms, surrogates and code points past 0x10FFFF are not UTF-8.
            if (c < min || c > 0x10FFFF || is_high_surrogate(c) || is_low_surrogate(c))
                return {};

            if (c >= 0x10000)
            {
                c -= 0x10000;
                out += char16_t(0xD800 + (c >> 10));
                out += char16_t(0xDC00 + (c & 0x3FF));
            }
            else
            {
                out += char16_t(c);
            }
            i += length;
        }
        return out;
    }

    std::vector<std::string_view> split_words(std::string_view _text)
    {
        std::vector<std::string_view> words;
        size_t i = 0;
        while (i < _text.size())
        {
            while (i < _text.size() && is_separator(_text[i]))
                ++i;
            const size_t begin = i;
            while (i < _text.size() && !is_separator(_text[i]))
                ++i;
            if (i > begin)
                words.push_back(_text.substr(begin, i - begin));
        }
        return words;
    }

    std::pair<bool, std::string> find_phrase(const std::vector<std::vector<std::string>>& _words, std::string_view _text,
                                             size_t _first_alternative, int32_t& _inside_word, bool _anchored)
    {
        _inside_word = -1;
        if (_words.empty())
            return {true, {}};

        const auto& first = _words.front();
        for (size_t a = _first_alternative; a < first.size(); ++a)
        {
            const std::string_view alternative = first[a];
            if (alternative.empty() || alternative.size() > _text.size())
                continue;

            auto pos = _text.find(alternative);
            if (pos == std::string_view::npos || (_anchored && pos != 0))
                continue;

            while (pos != std::string_view::npos)
            {
                const size_t end = pos + alternative.size();
                // An occurrence that ends the text leaves no room for the rest of the phrase.
                if (end >= _text.size())
                    break;

                std::string matched(alternative);
                size_t cursor = end;
                bool all = true;
                for (size_t w = 1; w < _words.size() && all; ++w)
                {
                    all = false;
                    const auto& list = _words[w];
                    for (size_t k = _first_alternative; k < list.size(); ++k)
                    {
                        if (starts_at(_text, cursor, list[k]))
                        {
                            matched += list[k];
                            cursor += list[k].size();
                            all = true;
                            break;
                        }
                    }
                }

                if (all)
                {
                    const bool inside = matched.size() < _text.size() && pos != 0 && _text[pos - 1] != ' ';
                    _inside_word = inside ? 1 : 0;
                    return {true, std::move(matched)};
                }
                pos = _text.find(alternative, end);
            }
        }
        return {false, {}};
    }

    std::vector<int32_t> code_term_chars(const std::string& _term, int32_t& _id_counter, std::string& _case_forms,
                                         std::vector<size_t>& _offsets, term_char_table& _table)
    {
        std::vector<int32_t> ids;
        size_t i = 0;
        while (i < _term.size())
        {
            // A character cut off by the end of the term takes what is left.
            const size_t length = std::min(utf8_char_length(static_cast<unsigned char>(_term[i])), _term.size() - i);
            const std::string_view character(_term.data() + i, length);
            i += length;

            auto lower = to_lower(character);
            if (lower.empty() || (lower.size() == 1 && lower[0] == '\0'))
                lower.assign(character);
            const auto upper = to_upper(character);

            _offsets.push_back(_case_forms.size());
            _case_forms += lower;
            _offsets.push_back(_case_forms.size());
            _case_forms += upper;

            int32_t id = 0;
            bool known = false;
            for (const auto& [form, form_id] : _table)
            {
                if (form == lower)
                {
                    id = form_id;
                    known = true;
                    break;
                }
            }
            if (!known)
            {
                id = ++_id_counter;
                _table.emplace_back(lower, id);
            }
            ids.push_back(id);
        }
        return ids;
    }

    bool is_number(std::string_view _text)
    {
        for (const char c : _text)
        {
            if (!is_digit(c))
                return false;
        }
        return true;
    }

    bool is_phone_number(std::string_view _text)
    {
        if (_text.empty())
            return false;
        if (_text.front() == '+')
            _text.remove_prefix(1);
        return is_number(_text);
    }

    bool is_email_like(std::string_view _text)
    {
        if (_text.empty())
            return false;

        bool at_seen = false;
        size_t before = 0;
        size_t after = 0;
        size_t dots_after = 0;
        for (const char c : _text)
        {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '@')
            {
                if (at_seen)
                    return false;
                at_seen = true;
                continue;
            }
            if (byte >= 0x80 && byte <= 0xFE)
                return false;
            if (!is_latin_letter(c) && !is_digit(c) && c != '-' && c != '.' && c != '_')
                return false;

            if (at_seen)
            {
                ++after;
                if (c == '.')
                    ++dots_after;
            }
            else
            {
                ++before;
            }
        }
        return at_seen && before > 0 && dots_after > 0 && after > dots_after;
    }

    std::string percent_encode(const char* _data, size_t _size)
    {
        return _data ? common::url::percent_encode(std::string_view(_data, _size)) : std::string();
    }
} // namespace core::tools
