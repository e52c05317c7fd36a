#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

#include "common.shared/message_processing/url_expression.h"

using namespace common::tools;

namespace
{
    struct match_result
    {
        bool matched = false;
        int32_t start = 0;
        int32_t length = 0;
        bool operator==(const match_result& _o) const
        {
            return matched == _o.matched && (!matched || (start == _o.start && length == _o.length));
        }
    };

    std::ostream& operator<<(std::ostream& _out, const match_result& _r)
    {
        return _r.matched ? _out << "{" << _r.start << ", " << _r.length << "}" : _out << "no match";
    }

    match_result match_in_place(const QString& _subject, bool _dot_comma)
    {
        match_result r;
        const auto* a = reinterpret_cast<const char16_t*>(_subject.utf16());
        r.matched = match_url_expression(a, a + _subject.size(), _dot_comma, r.start, r.length);
        return r;
    }

    match_result match_with_qt(const QString& _subject, bool _dot_comma)
    {
        const QRegularExpression expression(unicode_url_pattern(_dot_comma));
        EXPECT_TRUE(expression.isValid());
        const auto m = expression.match(_subject);
        return {m.hasMatch(), int32_t(m.capturedStart(0)), int32_t(m.capturedLength(0))};
    }
} // namespace

// The expression runs on PCRE2 directly with QRegularExpression's default options: \b, \d and \w
// are ASCII-only, and text that is not valid UTF-16 never matches.
TEST(UrlExpression, MatchesAsQRegularExpressionDoes)
{
    const QString subjects[] = {
        QStringLiteral("example.com"),
        QStringLiteral("https://example.com/a_(b)?q=1#f"),
        QStringLiteral("alice.smith@example.org,"),
        QStringLiteral("user:pa$$@host.example.io:8080/x."),
        QStringLiteral("10.0.12.7:8080/jobs"),
        QStringLiteral("256.1.1.1"),
        QStringLiteral("\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444"),
        QStringLiteral("\U0001D400example.com"), // a word boundary only in ASCII terms
        QStringLiteral("\u00E9t\u00E9.example.com"),
        QStringLiteral("example.com:\U0001D7CF\U0001D7D0"), // mathematical digits are not \d
        QStringLiteral("example.com:\u0668\u0660"),
        QStringLiteral("a.xn--\U0001D400\U0001D400.com"),           // nor are mathematical letters \w
        QStringLiteral("\U0001F600.example.com/\U0001F600"),        // a surrogate pair
        QStringLiteral("a\xD800") + QLatin1String("b.example.com"), // a lone high surrogate
        QStringLiteral("example.com\xDC00"),                        // a lone low surrogate
        QStringLiteral("\u4F60\u597D\uFF0Cexample.cn/path\u3002"),
        QStringLiteral("a%20b.example.com/%zz"),
        QStringLiteral("...,,,"),
        QString(),
    };
    for (bool dot_comma : {false, true})
    {
        for (const QString& subject : subjects)
        {
            EXPECT_EQ(match_in_place(subject, dot_comma), match_with_qt(subject, dot_comma))
                << subject.toStdString() << " dot_comma " << dot_comma;
        }
    }
}

// The match stops at the end of the range, not at the end of the text around it.
TEST(UrlExpression, ReadsOnlyTheGivenRange)
{
    const QString text = QStringLiteral("see example.com/path?q=1 and more");
    const auto* a = reinterpret_cast<const char16_t*>(text.utf16());
    for (const auto& [from, size] : {std::pair{4, 7}, {4, 11}, {8, 12}, {4, 20}})
    {
        match_result in_place;
        in_place.matched = match_url_expression(a + from, a + from + size, false, in_place.start, in_place.length);
        EXPECT_EQ(in_place, match_with_qt(text.mid(from, size), false)) << from << "+" << size;
        EXPECT_LE(in_place.start + in_place.length, size);
    }
}

TEST(UrlPatterns, LengthsOfEveryForm)
{
    EXPECT_EQ(email_pattern().size(), 414);
    EXPECT_EQ(local_url_pattern().size(), 213);
    EXPECT_EQ(url_pattern(true).size(), 767);
    EXPECT_EQ(url_pattern(false).size(), 763);
    EXPECT_EQ(unicode_url_pattern(true).size(), 1669);
    EXPECT_EQ(unicode_url_pattern(false).size(), 1665);
    EXPECT_EQ(unicode_local_url_pattern().size(), 447);
    for (const auto& p : {email_pattern(), local_url_pattern(), url_pattern(true), url_pattern(false), unicode_url_pattern(true),
                          unicode_local_url_pattern()})
        EXPECT_TRUE(QRegularExpression(p).isValid()) << p.toStdString();
}

TEST(UrlPatterns, WideAndStrictWebForms)
{
    const QRegularExpression wide(QStringLiteral("^(?:%1)$").arg(url_pattern(true)));
    const QRegularExpression strict(QStringLiteral("^(?:%1)$").arg(url_pattern(false)));
    const auto whole = QStringLiteral("example.com,");
    EXPECT_TRUE(wide.match(whole).hasMatch());
    EXPECT_FALSE(strict.match(whole).hasMatch());

    const auto text = QStringLiteral("see https://example.com/path then go");
    const auto a = QRegularExpression(url_pattern(true)).match(text);
    const auto b = QRegularExpression(url_pattern(false)).match(text);
    ASSERT_TRUE(a.hasMatch());
    EXPECT_EQ(a.captured(1), b.captured(1));
    EXPECT_EQ(a.captured(1), "example.com/path");
}

TEST(UrlPatterns, EmailAddresses)
{
    const QRegularExpression email(email_pattern());
    struct
    {
        const char* text;
        const char* found;
    } cases[] = {
        {"write to john.doe@example.org today", "john.doe@example.org"},
        {"john@Example.org", ""},
        {"john@localhost", ""},
        {"ip: john@[192.168.1.20] ok", "john@[192.168.1.20]"},
    };
    for (const auto& c : cases)
    {
        const auto m = email.match(QString::fromLatin1(c.text));
        EXPECT_EQ(m.hasMatch() ? m.captured(0) : QString(), QString::fromLatin1(c.found)) << c.text;
    }
}

TEST(UrlPatterns, LocalAddress)
{
    const auto m = QRegularExpression(local_url_pattern()).match(QStringLiteral("open localhost:8080/x?y=1 now"));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(m.captured(0), "localhost:8080/x?y=1");
}
