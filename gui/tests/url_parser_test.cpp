#include <gtest/gtest.h>

#include <cstring>

#include "common.shared/message_processing/link_finder.h"
#include "gui/utils/UrlParser.h"

namespace
{
    using UrlType = Utils::UrlParser::UrlType;

    bool ftpAllowedFlag(const char* _key, bool _default)
    {
        return std::strcmp(_key, "url_ftp_protocols_allowed") == 0 ? true : _default;
    }

    struct UrlParseCase
    {
        const char* name;
        QString text;
        bool dotComma;
        UrlType type;
        QString raw;
        QString formatted;
        QString suffix;
    };

    void expectUrlParsed(Utils::UrlParser& _parser, const UrlParseCase& _c)
    {
        SCOPED_TRACE(_c.name);
        _parser.process(_c.text, _c.dotComma);
        EXPECT_EQ(_parser.getType(), _c.type);
        EXPECT_EQ(_parser.getRawUrl(), _c.raw);
        EXPECT_EQ(_parser.getUrl(), _c.formatted);
        EXPECT_EQ(_parser.getFileSuffix(), _c.suffix);
    }
} // namespace

TEST(UrlParser, recognisesAndFormats)
{
    const QString longPath = QStringLiteral("example.com/") + QString(4096 - 12, u'a');
    const UrlParseCase cases[] = {
        {"capital scheme, upper-case image suffix", "HTTPS://Example.com/Pic.JPG", false, UrlType::image, "HTTPS://Example.com/Pic.JPG",
         "https://Example.com/Pic.JPG", "JPG"},
        {"video suffix", "http://example.com/v/clip.mp4?x=1", false, UrlType::video, "http://example.com/v/clip.mp4?x=1",
         "http://example.com/v/clip.mp4?x=1", "mp4"},
        {"a suffix that begins with a listed one", "http://example.com/a.jpgx", false, UrlType::image, "http://example.com/a.jpgx",
         "http://example.com/a.jpgx", "jpgx"},
        {"bare host", "example.com", false, UrlType::site, "example.com", "http://example.com", ""},
        {"user and host", "user@example.com", false, UrlType::email, "user@example.com", "mailto:user@example.com", ""},
        {"user, host and path", "user@example.com/path", false, UrlType::site, "user@example.com/path", "http://user@example.com/path", ""},
        {"mailto", "mailto:ann@example.com", false, UrlType::email, "mailto:ann@example.com", "mailto:ann@example.com", ""},
        {"plain word", "hello", false, UrlType::undefined, "", "", ""},
        {"plain first word", "hello example.com", false, UrlType::undefined, "", "", ""},
        {"bracket before the scheme", "(https://example.com/a)", false, UrlType::site, "https://example.com/a", "https://example.com/a",
         ""},
        {"balanced parentheses kept", "https://example.org/wiki/Foo_(bar)", false, UrlType::site, "https://example.org/wiki/Foo_(bar)",
         "https://example.org/wiki/Foo_(bar)", ""},
        {"unbalanced closing parenthesis", "https://example.org/a)b", false, UrlType::site, "https://example.org/a",
         "https://example.org/a", ""},
        {"trailing dot dropped", "example.com/a.", false, UrlType::site, "example.com/a", "http://example.com/a", ""},
        {"trailing comma dropped", "https://example.com/a,", false, UrlType::site, "https://example.com/a", "https://example.com/a", ""},
        {"trailing dot allowed", "https://example.com/a.", true, UrlType::site, "https://example.com/a.", "https://example.com/a.", ""},
        {"trailing guillemet", "https://example.com/a\u00bb", true, UrlType::site, "https://example.com/a", "https://example.com/a", ""},
        {"trailing square bracket", "https://example.com/a]", true, UrlType::site, "https://example.com/a", "https://example.com/a", ""},
        {"IPv4 with port and path", "192.168.1.10:8080/path", false, UrlType::site, "192.168.1.10:8080/path",
         "http://192.168.1.10:8080/path", ""},
        {"IPv4 with a leading zero", "192.168.01.10/path", false, UrlType::undefined, "", "", ""},
        {"Cyrillic host", QString::fromUtf8("пример.рф"), false, UrlType::site, QString::fromUtf8("пример.рф"),
         QString::fromUtf8("http://пример.рф"), ""},
        {"4,096 units", longPath, false, UrlType::site, longPath, "http://" + longPath, ""},
        {"4,097 units", longPath + u'a', false, UrlType::undefined, "", "", ""},
        {"mention marker", "example.com/?@[42]x", false, UrlType::undefined, "", "", ""},
        {"file-sharing prefix", "https://fs.palvex.invalid/files/ABC.png", false, UrlType::filesharing,
         "https://fs.palvex.invalid/files/ABC.png", "https://fs.palvex.invalid/files/ABC.png", ""},
        {"registered application scheme", "brixel-messenger://x", false, UrlType::site, "brixel-messenger://x", "brixel-messenger://x", ""},
        {"unregistered application scheme", "vux://x", false, UrlType::undefined, "", "", ""},
        {"ftp while not allowed", "ftp://example.com/f", false, UrlType::undefined, "", "", ""},
        {"user and password", "https://a:b@example.com:81/p?q=1#f", false, UrlType::site, "https://a:b@example.com:81/p?q=1#f",
         "https://a:b@example.com:81/p?q=1#f", ""},
    };
    Utils::UrlParser parser;
    for (const auto& c : cases)
        expectUrlParsed(parser, c);
    parser.process(QStringLiteral("example.com"));
    EXPECT_FALSE(parser.hasScheme());

    common::tools::set_remote_flag_reader(&ftpAllowedFlag);
    expectUrlParsed(parser,
                    {"ftp while allowed", "ftp://example.com/f", false, UrlType::ftp, "ftp://example.com/f", "ftp://example.com/f", ""});
    EXPECT_TRUE(parser.hasScheme());
    common::tools::set_remote_flag_reader(nullptr);
}

TEST(UrlParser, knownPrefixesAndFileIds)
{
    Utils::UrlParser parser;
    parser.addKnownPrefix(QStringLiteral("ab/"), UrlType::profile);
    parser.processUrl(0, QStringLiteral("https://ab/x"));
    EXPECT_EQ(parser.getType(), UrlType::site);
    parser.addKnownPrefix(QStringLiteral("ab/x"), UrlType::profile);
    parser.processUrl(0, QStringLiteral("https://ab/x"));
    EXPECT_EQ(parser.getType(), UrlType::profile);
    // a key already present keeps its kind
    parser.addKnownPrefix(QStringLiteral("ab/x"), UrlType::filesharing);
    parser.processUrl(0, QStringLiteral("https://AB/x"));
    EXPECT_EQ(parser.getType(), UrlType::site); // keys compare exactly
    parser.processUrl(0, QStringLiteral("https://ab/xyz"));
    EXPECT_EQ(parser.getType(), UrlType::profile);

    parser.process(QStringLiteral("https://fs.palvex.invalid/files/ID1?src=VAL"));
    ASSERT_TRUE(parser.isFileSharing());
    EXPECT_EQ(parser.getFileSharingId(), Utils::FileSharingId(QStringLiteral("ID1"), QStringLiteral("VAL")));
    parser.process(QStringLiteral("https://fs.palvex.invalid/files/ID2"));
    EXPECT_EQ(parser.getFileSharingId(), Utils::FileSharingId(QStringLiteral("ID2")));
    parser.process(QStringLiteral("https://example.com/ID3"));
    EXPECT_EQ(parser.getFileSharingId(), Utils::FileSharingId());

    parser.processUrl(-1, QStringLiteral("ann@example.com"));
    EXPECT_EQ(parser.getType(), UrlType::email);
    EXPECT_EQ(parser.getUrl(), QStringLiteral("mailto:ann@example.com"));
    parser.processUrl(1, QStringLiteral("ftp://example.com"));
    EXPECT_EQ(parser.getType(), UrlType::undefined); // the text does not begin with the given scheme
    parser.reset();
    EXPECT_FALSE(parser.hasUrl());
}
