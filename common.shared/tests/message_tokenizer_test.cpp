#include <gtest/gtest.h>

#include <sstream>

#include <QDebug>

#include "common.shared/message_processing/message_tokenizer.h"
#include "tests/support/log_capture.h"

using namespace common::tools;
using core::data::format;
using core::data::format_type;
using core::data::range_format;

namespace
{
    struct token
    {
        token_type type;
        QString text;
        int position;
        int kind = -1;
        bool operator==(const token& _o) const { return type == _o.type && text == _o.text && position == _o.position && kind == _o.kind; }
    };

    std::ostream& operator<<(std::ostream& _out, const token& _t)
    {
        return _out << "{" << _t.type << ", \"" << _t.text.toStdString() << "\", " << _t.position << ", " << _t.kind << "}";
    }

    std::vector<token> tokens_of(message_tokenizer&& _tokenizer)
    {
        std::vector<token> result;
        for (; _tokenizer.has_token(); _tokenizer.next())
        {
            const auto& t = _tokenizer.current();
            if (t.type == token_type::url)
            {
                const auto& link = std::get<message_token::link>(t.data);
                result.push_back({t.type, link.text, t.position, link.kind});
            }
            else
            {
                result.push_back({t.type, std::get<QString>(t.data), t.position});
            }
        }
        return result;
    }

    range_format fmt(format_type _type, int _offset, int _length)
    {
        return {_type, {_offset, _length, 1}};
    }

    constexpr auto text = token_type::text;
    constexpr auto formatted = token_type::formatted_text;
    constexpr auto url = token_type::url;
} // namespace

TEST(MessageTokenizer, EmptyTextHasNoTokens)
{
    EXPECT_FALSE(message_tokenizer(QString()).has_token());
    EXPECT_FALSE(message_tokenizer(QString(), format{fmt(format_type::link, 0, 3)}).has_token());
}

TEST(MessageTokenizer, PlainTextWithLinks)
{
    EXPECT_EQ(tokens_of(message_tokenizer(QStringLiteral("hello world"))),
              (std::vector<token>{{text, QStringLiteral("hello"), 0}, {text, QStringLiteral(" world"), 5}}));

    EXPECT_EQ(tokens_of(message_tokenizer(QStringLiteral("see https://example.com/x now"))),
              (std::vector<token>{{text, QStringLiteral("see"), 0},
                                  {text, QStringLiteral(" "), 3},
                                  {url, QStringLiteral("https://example.com/x"), 4, 0},
                                  {text, QStringLiteral(" now"), 25}}));

    // A link at the very end, found by the last search.
    EXPECT_EQ(tokens_of(message_tokenizer(QStringLiteral("mail bob@example.org"))),
              (std::vector<token>{
                  {text, QStringLiteral("mail"), 0}, {text, QStringLiteral(" "), 4}, {url, QStringLiteral("bob@example.org"), 5, -1}}));

    const std::u16string raw = u"x example.com.";
    EXPECT_EQ(tokens_of(message_tokenizer(raw.data(), raw.size())), (std::vector<token>{{text, QStringLiteral("x"), 0},
                                                                                        {text, QStringLiteral(" "), 1},
                                                                                        {url, QStringLiteral("example.com"), 2, -1},
                                                                                        {text, QStringLiteral("."), 13}}));
}

TEST(MessageTokenizer, TokensCoverTheTextInOrder)
{
    const QString message = QStringLiteral("Look: (https://a.example.org/x_(y)), mail me at bob@example.org; 10.0.0.1:22 ok\n\tnext line");
    QString joined;
    int last_position = -1;
    for (const auto& t : tokens_of(message_tokenizer(message)))
    {
        EXPECT_GT(t.position, last_position);
        EXPECT_EQ(t.position, joined.size());
        last_position = t.position;
        joined += t.text;
    }
    EXPECT_EQ(joined, message);
}

TEST(MessageTokenizer, FormattedRangesPassThroughWhole)
{
    // "https://x.io" is a link range: one formatted token, never searched.
    const QString message = QStringLiteral("abc https://x.io tail example.org");
    EXPECT_EQ(tokens_of(message_tokenizer(message, format{fmt(format_type::link, 4, 12)})),
              (std::vector<token>{{formatted, QStringLiteral("abc"), 0},
                                  {formatted, QStringLiteral(" "), 3},
                                  {formatted, QStringLiteral("https://x.io"), 4},
                                  {formatted, QStringLiteral(" tail"), 16},
                                  {formatted, QStringLiteral(" "), 21},
                                  {url, QStringLiteral("example.org"), 22, -1}}));
}

TEST(MessageTokenizer, MentionAtStartComesFirst)
{
    EXPECT_EQ(tokens_of(message_tokenizer(QStringLiteral("alice hi"), format{fmt(format_type::mention, 0, 5)})),
              (std::vector<token>{{formatted, QStringLiteral("alice"), 0}, {formatted, QStringLiteral(" hi"), 5}}));
}

TEST(MessageTokenizer, OnlyRangesInsideTheLastIntervalCut)
{
    // The second range is not inside the last pending interval: its text is scanned again.
    const auto tokens =
        tokens_of(message_tokenizer(QStringLiteral("aaaa bbbb cccc"), format{fmt(format_type::pre, 5, 4), fmt(format_type::link, 0, 3)}));
    EXPECT_EQ(std::count_if(tokens.begin(), tokens.end(), [](const token& _t) { return _t.position == 0; }), 2);
    EXPECT_EQ(std::count_if(tokens.begin(), tokens.end(), [](const token& _t) { return _t.text == QStringLiteral("bbbb"); }), 1);
}

TEST(MessageTokenizer, OtherFormatsCutNothing)
{
    EXPECT_EQ(tokens_of(message_tokenizer(QStringLiteral("hi https://a.io"), format{fmt(format_type::bold, 0, 15)})),
              (std::vector<token>{
                  {formatted, QStringLiteral("hi"), 0}, {formatted, QStringLiteral(" "), 2}, {url, QStringLiteral("https://a.io"), 3, 0}}));
}

TEST(MessageTokenizer, RangesOutsideTheTextAreSkipped)
{
    const auto tokens =
        tokens_of(message_tokenizer(QStringLiteral("hi there"), format{fmt(format_type::link, 50, 3), fmt(format_type::pre, -2, 4),
                                                                       fmt(format_type::mention, 3, -1), fmt(format_type::link, 6, 40)}));
    EXPECT_EQ(tokens,
              (std::vector<token>{
                  {formatted, QStringLiteral("hi"), 0}, {formatted, QStringLiteral(" the"), 2}, {formatted, QStringLiteral("re"), 6}}));
}

TEST(MessageTokenizer, ProfileLinksKeepTrailingPunctuation)
{
    EXPECT_EQ(tokens_of(message_tokenizer(QStringLiteral("https://profiles.palvex.invalid/profile/alice."))),
              (std::vector<token>{{url, QStringLiteral("https://profiles.palvex.invalid/profile/alice."), 0, 0}}));
    EXPECT_EQ(tokens_of(message_tokenizer(QStringLiteral("https://example.net/profile/alice."))),
              (std::vector<token>{{url, QStringLiteral("https://example.net/profile/alice"), 0, 0}, {text, QStringLiteral("."), 33}}));
}

TEST(MessageTokenizer, TypeNamesInLogs)
{
    std::ostringstream out;
    out << token_type::formatted_text << ' ' << static_cast<token_type>(9);
    EXPECT_EQ(out.str(), "formatted_text #unknown");

    testing_support::log_capture log;
    qDebug() << token_type::url;
    EXPECT_TRUE(log.contains(QStringLiteral("url")));
}
