#include "common.shared/message_processing/url_expression.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <QDebug>

namespace common::tools
{
    namespace
    {
        const char* const url_pattern_ascii =
            R"(((?:\b|$|^)(?>(?>(?>(?>[a-zA-Z0-9\-\_\.\+\!\*\,\;\?\%\&\=]|(?:\%[a-fA-F0-9]{2})){1,64}(?>\:(?>[a-zA-Z0-9\$\-\_\.\+\!\*\'\(\)\,\;\?\&\=]|(?:\%[a-fA-F0-9]{2})){1,25})?\@)?)(?>(?>(?>(?>[a-zA-Z0-9](?:[a-zA-Z0-9\-]{0,61}[a-zA-Z0-9\.]){0,1}|(?:\%[a-fA-F0-9]{2}))+(?>(?>xn\-\-[\w\-]{0,58}\w)|(?>[a-zA-Z\.]+)))|(?>(25[0-5]|2[0-4][0-9]|[0-1][0-9]{2}|[1-9][0-9]|[1-9])\.(25[0-5]|2[0-4][0-9]|[0-1][0-9]{2}|[1-9][0-9]|[1-9]|0)\.(25[0-5]|2[0-4][0-9]|[0-1][0-9]{2}|[1-9][0-9]|[1-9]|0)\.(25[0-5]|2[0-4][0-9]|[0-1][0-9]{2}|[1-9][0-9]|[0-9])))(?>\:\d{1,5})?))(?>[\/\#\?\:](?>(?>[a-zA-Z0-9\!\;\/\@\+\&\=\~\-\.\,\*\'\(\)\{\}\_])|(?:\%[a-fA-F0-9]{2}))*)?(?>[\/\#\?\:](?>(?>[a-zA-Z0-9\;\/\?\:\@\&\$\=\#\~\-\.\+\!\*\'\(\)\{\}\,\[\]\_\|])|(?:\%[a-fA-F0-9]{2}))*)?(?:|$|^|-|\+|~|_|\*|=)))";

        const char* const email_pattern_ascii =
            R"re((?>[a-z0-9/%=-]+(?>\.[a-z0-9!#$%&'*+/=?^_`\{|\}~-]+)*|"(?>[ \x01-\x08\x0b\x0c\x0e-\x1f\x21\x23-\x5b\x5d-\x7f]|\\[\x01-\x09\x0b\x0c\x0e-\x7f])*")@(?>(?>[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\.)+[a-z0-9](?>[a-z0-9-]*[a-z0-9])?|\[(?>(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.){3}(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?|[a-z0-9-]*[a-z0-9]:(?>[\x01-\x08\x0b\x0c\x0e-\x1f\x21-\x5a\x53-\x7f]|\\[\x01-\x09\x0b\x0c\x0e-\x7f])+)\]))re";

        const char* const local_pattern_ascii =
            R"re((?>(?>localhost(?:(?>\:\d{1,5}))?)(?>(?>(?>[a-zA-Z0-9\!\;\/\@\+\&\=\~\-\.\,\*\'\(\)\{\}\_])|(?:\%[a-fA-F0-9]{2}))*)?(?>(?>(?>[a-zA-Z0-9\;\/\?\:\@\&\$\=\#\~\-\.\+\!\*\'\(\)\{\}\,\[\]\_\|])|(?:\%[a-fA-F0-9]{2}))*)?))re";

        // The JIT stack grows on demand up to this size; the PCRE2 manual calls 512 KiB to 1 MiB
        // more than enough for any pattern.
        constexpr size_t jit_stack_start = 32 * 1024;
        constexpr size_t jit_stack_max = 1024 * 1024;

        // The thread's JIT stack, handed to every match through one match context.
        class jit_match_context
        {
        public:
            jit_match_context()
                : context_(pcre2_match_context_create(nullptr)), stack_(pcre2_jit_stack_create(jit_stack_start, jit_stack_max, nullptr))
            {
                // Without a stack of our own, JIT matching uses 32 KiB of the machine stack.
                if (context_ && stack_)
                    pcre2_jit_stack_assign(context_, nullptr, stack_);
            }
            ~jit_match_context()
            {
                pcre2_jit_stack_free(stack_);
                pcre2_match_context_free(context_);
            }
            jit_match_context(const jit_match_context&) = delete;
            jit_match_context& operator=(const jit_match_context&) = delete;

            pcre2_match_context* get() const { return context_; }

        private:
            pcre2_match_context* context_;
            pcre2_jit_stack* stack_;
        };

        pcre2_match_context* thread_match_context()
        {
            thread_local const jit_match_context context;
            return context.get();
        }

        // One expression compiled with QRegularExpression's default options (UTF without UCP, so
        // \b, \d and \w stay ASCII), JIT-compiled, with match data for all its groups.
        class compiled_expression
        {
        public:
            explicit compiled_expression(const QString& _pattern)
            {
                int error = 0;
                PCRE2_SIZE offset = 0;
                code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(_pattern.utf16()), PCRE2_SIZE(_pattern.size()), PCRE2_UTF, &error,
                                      &offset, nullptr);
                if (!code_)
                {
                    PCRE2_UCHAR message[256] = {};
                    pcre2_get_error_message(error, message, sizeof(message) / sizeof(message[0]));
                    qCritical().noquote() << "URL expression does not compile at" << offset << ":"
                                          << QString::fromUtf16(reinterpret_cast<const char16_t*>(message));
                    return;
                }
                // Where JIT is not available the interpreter runs instead, with the same results.
                (void)pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);
                match_data_ = pcre2_match_data_create_from_pattern(code_, nullptr);
            }
            ~compiled_expression()
            {
                pcre2_match_data_free(match_data_);
                pcre2_code_free(code_);
            }
            compiled_expression(const compiled_expression&) = delete;
            compiled_expression& operator=(const compiled_expression&) = delete;

            bool match(const char16_t* _a, const char16_t* _b, int32_t& _start, int32_t& _length)
            {
                if (!code_ || !match_data_)
                    return false;
                const auto subject = reinterpret_cast<PCRE2_SPTR>(_a);
                const auto size = PCRE2_SIZE(_b - _a);
                pcre2_match_context* context = thread_match_context();
                // The subject is checked for valid UTF-16 (a lone surrogate means no match).
                int rc = pcre2_match(code_, subject, size, 0, 0, match_data_, context);
                if (rc == PCRE2_ERROR_JIT_STACKLIMIT)
                    rc = pcre2_match(code_, subject, size, 0, PCRE2_NO_JIT, match_data_, context);
                if (rc < 0)
                    return false;
                const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match_data_);
                _start = int32_t(ovector[0]);
                _length = int32_t(ovector[1] - ovector[0]);
                return true;
            }

        private:
            pcre2_code* code_ = nullptr;
            pcre2_match_data* match_data_ = nullptr;
        };
    } // namespace

    QString url_pattern(bool _dot_comma)
    {
        QString pattern = QString::fromLatin1(url_pattern_ascii);
        if (_dot_comma)
        {
            const QString last_group = QStringLiteral(R"re(|\*|=)))re");
            Q_ASSERT(pattern.endsWith(last_group));
            pattern.insert(pattern.size() - 2, QStringLiteral("|.|,"));
        }
        return pattern;
    }

    QString email_pattern()
    {
        return QString::fromLatin1(email_pattern_ascii);
    }

    QString local_url_pattern()
    {
        return QString::fromLatin1(local_pattern_ascii);
    }

    QString unicode_form(QString _pattern)
    {
        _pattern.replace(QLatin1String(R"([a-zA-Z\.])"),
                         QLatin1String(R"([a-zA-Z\x{00A0}-\x{00AA}\x{00AC}-\x{00BA}\x{00BC}-\x{D7FF}\x{2028}\x{2029}\x{202F}\x{3000}\.])"));
        _pattern.replace(
            QLatin1String("[a-zA-Z0-9"),
            QLatin1String(
                R"([a-zA-Z0-9\x{00A0}-\x{00AA}\x{00AC}-\x{00BA}\x{00BC}-\x{D7FF}\x{F900}-\x{FDCF}\x{FDF0}-\x{FFEF}\x{2028}\x{2029}\x{202F}\x{3000})"));
        return _pattern;
    }

    QString unicode_url_pattern(bool _dot_comma)
    {
        return unicode_form(url_pattern(_dot_comma));
    }

    QString unicode_local_url_pattern()
    {
        return unicode_form(local_url_pattern());
    }

    bool match_url_expression(const char16_t* _a, const char16_t* _b, bool _dot_comma, int32_t& _start, int32_t& _length)
    {
        if (_dot_comma)
        {
            thread_local compiled_expression dot_comma(unicode_url_pattern(true));
            return dot_comma.match(_a, _b, _start, _length);
        }
        thread_local compiled_expression plain(unicode_url_pattern(false));
        return plain.match(_a, _b, _start, _length);
    }
} // namespace common::tools
