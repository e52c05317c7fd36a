#include <gtest/gtest.h>

#include "common.shared/url/url_parts.h"
#include "common.shared/utils/image_extension.h"

using common::url::split_url;

TEST(SplitUrl, FullUrl)
{
    const auto p = split_url("HTTPS://bob:secret@Example.org:8443/a/b?x=1&y=2#frag");
    EXPECT_EQ(p.scheme, "HTTPS");
    EXPECT_EQ(p.scheme_code, 0);
    EXPECT_EQ(p.user, "bob");
    EXPECT_EQ(p.password, "secret");
    EXPECT_EQ(p.host, "Example.org");
    EXPECT_EQ(p.port, 8443);
    EXPECT_EQ(p.path, "/a/b");
    EXPECT_EQ(p.query, "x=1&y=2");
    EXPECT_EQ(p.fragment, "frag");
}

TEST(SplitUrl, WithoutSchemeOrAuthorityMarks)
{
    auto p = split_url("example.org/path?q#f");
    EXPECT_EQ(p.scheme, "");
    EXPECT_EQ(p.scheme_code, -1);
    EXPECT_EQ(p.host, "example.org");
    EXPECT_EQ(p.path, "/path");
    EXPECT_EQ(p.query, "q");
    EXPECT_EQ(p.fragment, "f");

    p = split_url("mailto:alice@example.org");
    EXPECT_EQ(p.scheme_code, 2);
    EXPECT_EQ(p.user, "alice");
    EXPECT_EQ(p.host, "example.org");
    EXPECT_EQ(p.path, "");

    // A colon after "?" is not a scheme; an unknown scheme keeps code -1.
    p = split_url("host/a?b=c:d");
    EXPECT_EQ(p.scheme, "");
    EXPECT_EQ(p.host, "host");
    EXPECT_EQ(p.query, "b=c:d");
    p = split_url("git+ssh://host/repo");
    EXPECT_EQ(p.scheme, "git+ssh");
    EXPECT_EQ(p.scheme_code, -1);
    p = split_url("1abc://host");
    EXPECT_EQ(p.scheme, "");
    EXPECT_EQ(p.host, "1abc");
}

TEST(SplitUrl, PortOnlyWhenOneToFiveDigits)
{
    EXPECT_EQ(split_url("http://h:80").port, 80);
    EXPECT_EQ(split_url("http://h:123456").port, -1);
    EXPECT_EQ(split_url("http://h:8a").port, -1);
    EXPECT_EQ(split_url("http://h:").port, -1);
    EXPECT_EQ(split_url("http://h:8a").host, "h");
    EXPECT_EQ(split_url("").host, "");
}

TEST(HasKnownTld, DomainMustEndTheHost)
{
    EXPECT_TRUE(common::url::has_known_tld("example.com"));
    EXPECT_TRUE(common::url::has_known_tld("EXAMPLE.CO/path"));
    EXPECT_TRUE(common::url::has_known_tld("user:pw.txt@example.org:80/x"));
    EXPECT_FALSE(common::url::has_known_tld("example.cox"));
    EXPECT_FALSE(common::url::has_known_tld("notes.txt"));
    EXPECT_FALSE(common::url::has_known_tld("localhost"));
    EXPECT_FALSE(common::url::has_known_tld(""));
}

TEST(ImageExtensions, StillImagesAndGifIgnoringCase)
{
    for (const char* ext : {"gif", "JPG", "jpeg", "Png", "bmp", "tif", "tiff", "webp"})
        EXPECT_TRUE(Utils::isImageExtension(QString::fromLatin1(ext))) << ext;
    for (const char* ext : {"", "mp4", "svg", "jpgx", ".jpg"})
        EXPECT_FALSE(Utils::isImageExtension(QString::fromLatin1(ext))) << ext;
}
