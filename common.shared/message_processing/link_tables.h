#pragma once

#include <cstdint>

#include "common.shared/message_processing/rk_searcher.h"

namespace common::tools
{
    // Simple one-to-one lower case of one UTF-16 unit (surrogates map to themselves).
    char16_t unicode_lower(char16_t _c);

    constexpr char ascii_lower(char _c)
    {
        return (_c >= 'A' && _c <= 'Z') ? char(_c - 'A' + 'a') : _c;
    }
    constexpr uint32_t ascii_lower_byte(uint32_t _b)
    {
        return (_b >= 'A' && _b <= 'Z') ? _b - 'A' + 'a' : _b;
    }

    template <typename Char> struct scheme_traits;
    template <typename Char> struct tld_traits;
    template <typename Char> struct extension_traits;

    // Scheme prefixes: the low bytes of four units, ASCII-lower-cased; the text side is lower-cased.
    template <> struct scheme_traits<char16_t>
    {
        static uint32_t key(const char16_t* _p)
        {
            return ascii_lower_byte(_p[0] & 0xFFu) | ascii_lower_byte(_p[1] & 0xFFu) << 8 | ascii_lower_byte(_p[2] & 0xFFu) << 16 |
                   ascii_lower_byte(_p[3] & 0xFFu) << 24;
        }
        static bool equal(char16_t _text, char16_t _pattern, int) { return unicode_lower(_text) == _pattern; }
    };
    template <> struct scheme_traits<char>
    {
        static uint32_t key(const char* _p)
        {
            return ascii_lower_byte(uint8_t(_p[0])) | ascii_lower_byte(uint8_t(_p[1])) << 8 | ascii_lower_byte(uint8_t(_p[2])) << 16 |
                   ascii_lower_byte(uint8_t(_p[3])) << 24;
        }
        static bool equal(char _text, char _pattern, int) { return ascii_lower(_text) == _pattern; }
    };

    // Top-level domains: a hash of three lower-cased units, or three ASCII-lower-cased bytes.
    template <> struct tld_traits<char16_t>
    {
        static uint32_t key(const char16_t* _p)
        {
            uint32_t seed = 0;
            for (int i = 0; i < 3; ++i)
                seed ^= uint32_t(unicode_lower(_p[i])) + 0x9e3779b9u + (seed << 6) + (seed >> 2);
            return seed;
        }
        static bool equal(char16_t _text, char16_t _pattern, int) { return unicode_lower(_text) == _pattern; }
    };
    template <> struct tld_traits<char>
    {
        static uint32_t key(const char* _p)
        {
            return ascii_lower_byte(uint8_t(_p[0])) | ascii_lower_byte(uint8_t(_p[1])) << 8 | ascii_lower_byte(uint8_t(_p[2])) << 16;
        }
        static bool equal(char _text, char _pattern, int) { return ascii_lower(_text) == _pattern; }
    };

    // Media extensions: units 0 and 1 (the second twice) pick the group; comparison is exact.
    template <typename Char> struct extension_traits
    {
        static uint32_t key(const Char* _p)
        {
            const uint32_t a = ascii_lower_byte(uint32_t(_p[0]) & 0xFFu);
            const uint32_t b = ascii_lower_byte(uint32_t(_p[1]) & 0xFFu);
            return a | b << 8 | b << 16;
        }
        static bool equal(Char _text, Char _pattern, int) { return _text == _pattern; }
    };

    template <typename Char> using scheme_searcher = rk_searcher<Char, 4, scheme_traits<Char>, 16, tagged_pattern_entry<Char>>;
    template <typename Char> using tld_searcher = rk_searcher<Char, 3, tld_traits<Char>, 2048, pattern_entry<Char>>;
    template <typename Char> using extension_searcher = rk_searcher<Char, 3, extension_traits<Char>, 15, tagged_pattern_entry<Char>>;

    // Scheme kinds: the tag of the scheme patterns.
    constexpr uint16_t no_scheme = 0xFFFF;
    constexpr int scheme_count = 16;
    constexpr int first_app_scheme = 11;

    // Static tables of the link finder.
    template <typename Char> const tagged_pattern_entry<Char>* scheme_table();    // scheme_count entries, tag = kind
    template <typename Char> const tagged_pattern_entry<Char>* extension_table(); // extension_count entries, tag = media kind
    constexpr int extension_count = 15;
    template <typename Char> const pattern_entry<Char>* tld_table();
    template <typename Char> size_t tld_table_size();
    // Specialised in link_tables.cpp; declared here so that no file instantiates the primaries.
    template <> const tagged_pattern_entry<char>* scheme_table<char>();
    template <> const tagged_pattern_entry<char16_t>* scheme_table<char16_t>();
    template <> const tagged_pattern_entry<char>* extension_table<char>();
    template <> const tagged_pattern_entry<char16_t>* extension_table<char16_t>();
    template <> const pattern_entry<char>* tld_table<char>();
    template <> const pattern_entry<char16_t>* tld_table<char16_t>();
    template <> size_t tld_table_size<char>();
    template <> size_t tld_table_size<char16_t>();

    // The searchers of the calling thread, built from the tables on first use.
    template <typename Char> scheme_searcher<Char>& thread_scheme_searcher();
    template <typename Char> tld_searcher<Char>& thread_tld_searcher();
    template <typename Char> extension_searcher<Char>& thread_extension_searcher();
} // namespace common::tools
