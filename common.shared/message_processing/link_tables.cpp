#include "common.shared/message_processing/link_tables.h"

#include <QDebug>

#include "common.shared/message_processing/text_tables.h"

namespace common::tools
{
    namespace detail
    {
        void report_searcher_overflow()
        {
            qCritical("rk_searcher_sset overflows");
        }
    } // namespace detail

    char16_t unicode_lower(char16_t _c)
    {
        const int16_t* t = tables::lower_case_deltas;
        const int16_t delta = t[t[t[_c >> 8] + ((_c >> 3) & 31)] + (_c & 7)];
        return char16_t(uint16_t(_c + delta));
    }

    namespace
    {
#define PALVEX_SCHEMES(X)                                                                                                                  \
    X(0, "https://")                                                                                                                       \
    X(1, "http://") X(2, "mailto:") X(3, "sftp://") X(4, "tftp://") X(5, "ftps://") X(6, "ftp://") X(7, "ssh://") X(8, "smb://")           \
        X(9, "vnc://") X(10, "rdp://") X(11, "vux://") X(12, "drovan://") X(13, "quillo://") X(14, "brixel-messenger://")                  \
            X(15, "tukal-messenger://")

#define PALVEX_EXTENSIONS(X)                                                                                                               \
    X(0, "3gp")                                                                                                                            \
    X(1, "avi") X(2, "mkv") X(3, "mov") X(4, "mp4") X(5, "flv") X(6, "webm") X(7, "wmv") X(8, "bmp") X(9, "gif") X(10, "jpeg")             \
        X(11, "jpg") X(12, "svg") X(13, "png") X(14, "tiff")

#define PALVEX_BYTES_ENTRY(kind, text) {text, sizeof(text) - 1, kind},
#define PALVEX_UTF16_ENTRY(kind, text) {u"" text, sizeof(text) - 1, kind},

        const tagged_pattern_entry<char> schemes_bytes[] = {PALVEX_SCHEMES(PALVEX_BYTES_ENTRY)};
        const tagged_pattern_entry<char16_t> schemes_utf16[] = {PALVEX_SCHEMES(PALVEX_UTF16_ENTRY)};
        const tagged_pattern_entry<char> extensions_bytes[] = {PALVEX_EXTENSIONS(PALVEX_BYTES_ENTRY)};
        const tagged_pattern_entry<char16_t> extensions_utf16[] = {PALVEX_EXTENSIONS(PALVEX_UTF16_ENTRY)};

        static_assert(sizeof(schemes_utf16) / sizeof(schemes_utf16[0]) == scheme_count);
        static_assert(sizeof(extensions_utf16) / sizeof(extensions_utf16[0]) == extension_count);

#undef PALVEX_SCHEMES
#undef PALVEX_EXTENSIONS
#undef PALVEX_BYTES_ENTRY
#undef PALVEX_UTF16_ENTRY
    } // namespace

    template <> const tagged_pattern_entry<char>* scheme_table<char>()
    {
        return schemes_bytes;
    }
    template <> const tagged_pattern_entry<char16_t>* scheme_table<char16_t>()
    {
        return schemes_utf16;
    }
    template <> const tagged_pattern_entry<char>* extension_table<char>()
    {
        return extensions_bytes;
    }
    template <> const tagged_pattern_entry<char16_t>* extension_table<char16_t>()
    {
        return extensions_utf16;
    }
    template <> const pattern_entry<char>* tld_table<char>()
    {
        return tables::tld_table_bytes;
    }
    template <> const pattern_entry<char16_t>* tld_table<char16_t>()
    {
        return tables::tld_table_utf16;
    }
    template <> size_t tld_table_size<char>()
    {
        return tables::tld_table_bytes_size;
    }
    template <> size_t tld_table_size<char16_t>()
    {
        return tables::tld_table_utf16_size;
    }

    template <typename Char> scheme_searcher<Char>& thread_scheme_searcher()
    {
        thread_local scheme_searcher<Char> searcher(scheme_table<Char>(), scheme_table<Char>() + scheme_count);
        return searcher;
    }

    template <typename Char> tld_searcher<Char>& thread_tld_searcher()
    {
        thread_local tld_searcher<Char> searcher(tld_table<Char>(), tld_table<Char>() + tld_table_size<Char>());
        return searcher;
    }

    template <typename Char> extension_searcher<Char>& thread_extension_searcher()
    {
        thread_local extension_searcher<Char> searcher(extension_table<Char>(), extension_table<Char>() + extension_count);
        return searcher;
    }

    template scheme_searcher<char>& thread_scheme_searcher<char>();
    template scheme_searcher<char16_t>& thread_scheme_searcher<char16_t>();
    template tld_searcher<char>& thread_tld_searcher<char>();
    template tld_searcher<char16_t>& thread_tld_searcher<char16_t>();
    template extension_searcher<char>& thread_extension_searcher<char>();
    template extension_searcher<char16_t>& thread_extension_searcher<char16_t>();
} // namespace common::tools
