#include <gtest/gtest.h>

#include <QString>

#include "common.shared/config/config.h"
#include "common.shared/message_processing/link_finder.h"

using namespace common::tools;

namespace
{
    struct found_link
    {
        QString text;
        int kind;
        bool operator==(const found_link& _o) const { return text == _o.text && kind == _o.kind; }
    };

    std::ostream& operator<<(std::ostream& _out, const found_link& _l)
    {
        return _out << "{" << _l.text.toStdString() << ", " << _l.kind << "}";
    }

    const char16_t* units(const QString& _s)
    {
        return reinterpret_cast<const char16_t*>(_s.utf16());
    }

    // Every link the finder reports in _text, scanning as the tokenizer does.
    std::vector<found_link> find_all(const QString& _text, bool _trim = true, bool _dot_comma = false)
    {
        std::vector<found_link> result;
        const char16_t* p = units(_text);
        const char16_t* last = p + _text.size();
        while (p != last)
        {
            link_range range;
            uint16_t kind = 0;
            const char16_t* next = find_next_link(p, last, range, kind, _trim, _dot_comma);
            if (range.length > 0)
            {
                result.push_back({QString(reinterpret_cast<const QChar*>(range.start), range.length), kind == no_scheme ? -1 : int(kind)});
                EXPECT_EQ(next, range.start + range.length);
            }
            EXPECT_GT(next, p);
            p = next;
        }
        return result;
    }

    using links = std::vector<found_link>;

    // Turns the ftp and smb switches on for one test.
    struct protocols_on
    {
        static bool reader(const char* _key, bool)
        {
            const std::string key = _key;
            return key == "url_ftp_protocols_allowed" || key == "url_smb_protocol_allowed";
        }
        protocols_on() { set_remote_flag_reader(&reader); }
        ~protocols_on() { set_remote_flag_reader(nullptr); }
    };
} // namespace

TEST(LinkFinder, ProseHasNoLinks)
{
    EXPECT_TRUE(find_all(QStringLiteral("Hello, world. This is fine, isn't it? Yes... (really) \u00ABquoted\u00BB")).empty());
    EXPECT_TRUE(find_all(QStringLiteral("see notes.txt and main.cpp")).empty());
    EXPECT_TRUE(find_all(QString()).empty());
}

TEST(LinkFinder, ReturnsWordEndWhenNothingFound)
{
    const QString text = QStringLiteral("hello world");
    link_range range;
    uint16_t kind = 0;
    const char16_t* next = find_next_link(units(text), units(text) + text.size(), range, kind, true, false);
    EXPECT_EQ(next - units(text), 5);
    EXPECT_EQ(range.length, 0);
    EXPECT_EQ(kind, no_scheme);
}

TEST(LinkFinder, SchemeLinksEndAtUnmatchedBracket)
{
    EXPECT_EQ(find_all(QStringLiteral("( https://example.com/wiki/Foo_(bar)).")),
              (links{{QStringLiteral("https://example.com/wiki/Foo_(bar)"), 0}}));
    EXPECT_EQ(find_all(QStringLiteral("go HTTPS://EXAMPLE.COM/A now")), (links{{QStringLiteral("HTTPS://EXAMPLE.COM/A"), 0}}));
    EXPECT_EQ(find_all(QStringLiteral("mailto:bob@example.org, ssh://host")),
              (links{{QStringLiteral("mailto:bob@example.org"), 2}, {QStringLiteral("ssh://host"), 7}}));
    // A scheme prefix alone is no link.
    EXPECT_TRUE(find_all(QStringLiteral("type https:// here")).empty());
}

TEST(LinkFinder, TrailingPunctuation)
{
    const QString text = QStringLiteral("see https://example.com/a.");
    EXPECT_EQ(find_all(text), (links{{QStringLiteral("https://example.com/a"), 0}}));
    EXPECT_EQ(find_all(text, true, true), (links{{QStringLiteral("https://example.com/a."), 0}}));
    EXPECT_EQ(find_all(text, false), (links{{QStringLiteral("https://example.com/a."), 0}}));
    EXPECT_EQ(find_all(QStringLiteral("https://example.com/a+")), (links{{QStringLiteral("https://example.com/a+"), 0}}));
}

TEST(LinkFinder, ProtocolSwitches)
{
    const QString text = QStringLiteral("get ftp://files.example.com/a and smb://server/share now");
    EXPECT_TRUE(find_all(text).empty());
    EXPECT_FALSE(is_scheme_allowed(6));
    EXPECT_FALSE(is_scheme_allowed(8));

    protocols_on on;
    EXPECT_EQ(find_all(text), (links{{QStringLiteral("ftp://files.example.com/a"), 6}, {QStringLiteral("smb://server/share"), 8}}));
}

TEST(LinkFinder, ProtocolSwitchDefaultsComeFromTheProductConfiguration)
{
    auto override = std::make_shared<config::external_configuration>();
    override->feature_overrides = {{config::features::url_smb_protocol_allowed, true}};
    config::set_external_configuration(override, false);
    EXPECT_TRUE(is_scheme_allowed(8));
    EXPECT_FALSE(is_scheme_allowed(6));
    config::set_external_configuration(std::make_shared<config::external_configuration>(), false); // as at start
    EXPECT_FALSE(is_scheme_allowed(8));
}

TEST(LinkFinder, ApplicationSchemesOnlyWhenRegistered)
{
    // The product registers "quillo" and "brixel-messenger".
    EXPECT_EQ(allowed_app_schemes(), (std::vector<int>{13, 14}));
    for (int kind : {11, 12, 15, 16, -1})
        EXPECT_FALSE(is_scheme_allowed(kind)) << kind;
    for (int kind : {0, 1, 2, 7, 9, 10, 13, 14})
        EXPECT_TRUE(is_scheme_allowed(kind)) << kind;

    EXPECT_EQ(find_all(QStringLiteral("open quillo://chat/42 or brixel-messenger://x")),
              (links{{QStringLiteral("quillo://chat/42"), 13}, {QStringLiteral("brixel-messenger://x"), 14}}));
    EXPECT_TRUE(find_all(QStringLiteral("vux://a drovan://b tukal-messenger://c")).empty());
    // Nothing but an unmatched bracket after the prefix: no link.
    EXPECT_TRUE(find_all(QStringLiteral("quillo://)")).empty());
}

TEST(LinkFinder, SchemelessLinks)
{
    EXPECT_EQ(find_all(QStringLiteral("write alice@example.com today")), (links{{QStringLiteral("alice@example.com"), -1}}));
    EXPECT_EQ(find_all(QStringLiteral("at example.de, or www.example.com/path?q=1#top.")),
              (links{{QStringLiteral("example.de"), -1}, {QStringLiteral("www.example.com/path?q=1#top"), -1}}));
    EXPECT_EQ(find_all(QStringLiteral("\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444")),
              (links{{QStringLiteral("\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444"), -1}}));
    EXPECT_EQ(find_all(QStringLiteral("ping 192.168.0.1:8080/status")), (links{{QStringLiteral("192.168.0.1:8080/status"), -1}}));
    EXPECT_TRUE(find_all(QStringLiteral("ping 192.168..1:8080/status")).empty());
    EXPECT_TRUE(find_all(QStringLiteral("ping 192.168.0./status")).empty());
}

TEST(LinkFinder, LongWordsAreNotExamined)
{
    const QString prefix = QStringLiteral("https://example.com/");
    const QString fits = prefix + QString(4096 - prefix.size(), QLatin1Char('a'));
    const QString too_long = fits + QLatin1Char('a');
    ASSERT_EQ(too_long.size(), 4097);
    EXPECT_EQ(find_all(fits).size(), 1u);
    EXPECT_TRUE(find_all(too_long).empty());
}

TEST(LinkFinder, BalancedEnd)
{
    const auto end_of = [](const QString& _s) { return int(balanced_end(units(_s), units(_s) + _s.size()) - units(_s)); };
    EXPECT_EQ(end_of(QStringLiteral("a(b)c)d")), 5);
    EXPECT_EQ(end_of(QStringLiteral("[({})]")), 6);
    EXPECT_EQ(end_of(QStringLiteral("(]")), 1);
    EXPECT_EQ(end_of(QStringLiteral("\u00ABx\u00BB\u201D")), 3);
    EXPECT_EQ(end_of(QString()), 0);
}

TEST(LinkFinder, Ipv4Addresses)
{
    struct ip_case
    {
        const char* text;
        bool address;
    };
    const ip_case cases[] = {
        {"1.2.3.4", true}, {"255.0.10.0:80/x", true}, {"0.0.0.0", true},    {"1.2.3", false},      {"1.2.3.4.5", false}, {"1..3.4", false},
        {"1.2.3.", false}, {"01.2.3.4", false},       {"256.1.1.1", false}, {"1.2.3.1000", false}, {"", false},          {"a.b.c.d", false},
    };
    for (const auto& c : cases)
    {
        const QString s = QString::fromLatin1(c.text);
        EXPECT_EQ(is_ipv4_address(units(s), units(s) + s.size()), c.address) << c.text;
    }
}

TEST(LinkFinder, TopLevelDomainMustEndTheHost)
{
    const QString s = QStringLiteral("user:pw.com@host.com:80/a.org");
    const char16_t* a = units(s);
    const char16_t* b = a + s.size();
    const auto at = [&](const char* _tld) { return a + s.indexOf(QLatin1String(_tld)); };
    EXPECT_FALSE(tld_ends_host(a, b, at("pw.com") + 2, 4));
    EXPECT_TRUE(tld_ends_host(a, b, at("host.com") + 4, 4));
    EXPECT_FALSE(tld_ends_host(a, b, at(".org"), 4));
    EXPECT_FALSE(tld_ends_host(a, b, b, 0));
}

TEST(LinkFinder, SchemeNames)
{
    EXPECT_EQ(scheme_kind_from_name("HTTPS"), 0);
    EXPECT_EQ(scheme_kind_from_name("Brixel-Messenger"), 14);
    EXPECT_EQ(scheme_kind_from_name("mailto"), 2);
    EXPECT_EQ(scheme_kind_from_name("http:"), -1);
    EXPECT_EQ(scheme_kind_from_name(""), -1);
    EXPECT_EQ(scheme_prefix(2), "mailto:");
    EXPECT_EQ(scheme_prefix(15), "tukal-messenger://");
    EXPECT_EQ(scheme_name(6), "ftp");
    EXPECT_EQ(scheme_name(16), "");
    EXPECT_EQ(scheme_prefix(-1), "");
}

TEST(LinkFinder, AppSchemesFromList)
{
    EXPECT_EQ(app_schemes_from_csv("quillo,Quillo Link,brixel-messenger,Quillo Link"), (std::vector<int>{13, 14}));
    EXPECT_EQ(app_schemes_from_csv("vux,,https,x,unknown,y,,z,DROVAN"), (std::vector<int>{11, 0, 12}));
    EXPECT_TRUE(app_schemes_from_csv("Quillo Link,quillo").empty());
    EXPECT_TRUE(app_schemes_from_csv("").empty());
}

TEST(LinkFinder, RemoteSwitchesFallBackToProductDefaults)
{
    static std::vector<std::pair<std::string, bool>> calls;
    calls.clear();
    set_remote_flag_reader(
        [](const char* _key, bool _default)
        {
            calls.emplace_back(_key, _default);
            return _default;
        });
    EXPECT_FALSE(is_scheme_allowed(3));
    EXPECT_FALSE(is_scheme_allowed(8));
    EXPECT_TRUE(is_scheme_allowed(0));
    set_remote_flag_reader(nullptr);
    EXPECT_EQ(calls,
              (std::vector<std::pair<std::string, bool>>{{"url_ftp_protocols_allowed", false}, {"url_smb_protocol_allowed", false}}));
}

TEST(LinkFinder, ExtensionKinds)
{
    EXPECT_EQ(extension_kind(u"jpg"), 11);
    EXPECT_EQ(extension_kind(u"jpeg"), 10);
    EXPECT_EQ(extension_kind(u"webm"), 6);
    EXPECT_EQ(extension_kind(u"mp4x"), 4);
    EXPECT_EQ(extension_kind(u"JPG"), -1);
    EXPECT_EQ(extension_kind(u"xjpg"), -1);
    EXPECT_EQ(extension_kind(u"jp"), -1);
    EXPECT_EQ(extension_kind(u"tiffff"), -1);
    EXPECT_EQ(extension_kind(std::string_view("png")), 13);
    EXPECT_EQ(extension_kind(std::string_view("3gp")), 0);
}
