#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core::tools
{
    // UTF-16 (with surrogate pairs) to UTF-8 and back; invalid input gives an empty result.
    std::string from_utf16(std::u16string_view _text);
    std::u16string from_utf8(std::string_view _text);

    // Words separated by runs of space, line feed, tab and carriage return; views into _text.
    std::vector<std::string_view> split_words(std::string_view _text);

    // Finds a phrase given as lists of alternative spellings, one list per word, the words standing
    // right after each other. Alternatives are tried from _first_alternative on. _inside_word becomes
    // -1 when nothing is found, 1 when the phrase begins inside a word, else 0.
    // Result: found, and the matched text.
    std::pair<bool, std::string> find_phrase(const std::vector<std::vector<std::string>>& _words, std::string_view _text,
                                             size_t _first_alternative, int32_t& _inside_word, bool _anchored);

    // Lower/upper case form of a character and its id, as kept between calls of code_term_chars.
    using term_char_table = std::vector<std::pair<std::string, int32_t>>;

    // Codes a search term character by character: appends each character's lower- and upper-case
    // forms to _case_forms (pushing the text's length before each), and gives each distinct lower-case
    // form an id from _table, adding new ones numbered by _id_counter. Result: one id per character.
    std::vector<int32_t> code_term_chars(const std::string& _term, int32_t& _id_counter, std::string& _case_forms,
                                         std::vector<size_t>& _offsets, term_char_table& _table);

    template <typename C> constexpr bool is_digit(C _c)
    {
        return _c >= C('0') && _c <= C('9');
    }

    template <typename C> constexpr bool is_latin_letter(C _c)
    {
        return (_c >= C('a') && _c <= C('z')) || (_c >= C('A') && _c <= C('Z'));
    }

    // Every byte an ASCII digit (true for an empty text).
    bool is_number(std::string_view _text);

    // Digits after an optional leading "+"; false for an empty text.
    bool is_phone_number(std::string_view _text);

    // Something@domain.tld made of ASCII letters, digits, "-", "." and "_".
    bool is_email_like(std::string_view _text);

    // Byte length of a UTF-8 character from its lead byte (1 for a byte that leads nothing).
    size_t utf8_char_length(unsigned char _lead);

    // Query-value encoding: ASCII letters, digits and "-._~" stay, every other byte becomes "%XX".
    std::string percent_encode(const char* _data, size_t _size);
    inline std::string percent_encode(std::string_view _text)
    {
        return percent_encode(_text.data(), _text.size());
    }
} // namespace core::tools
