#include <gtest/gtest.h>

#include <string>

#include "common.shared/message_processing/link_tables.h"
#include "tests/support/log_capture.h"

using namespace common::tools;

namespace
{
    template <typename Entry> std::u16string text_of(const Entry& _p)
    {
        return std::u16string(_p.text, _p.length);
    }

    struct exact_traits
    {
        static uint32_t key(const char16_t* _p) { return uint32_t(_p[0]) | uint32_t(_p[1]) << 8 | uint32_t(_p[2]) << 16; }
        static bool equal(char16_t _a, char16_t _b, int) { return _a == _b; }
    };
    using small_searcher = rk_searcher<char16_t, 3, exact_traits, 16, tagged_pattern_entry<char16_t>>;

    // Fills a searcher up to one above its limit with distinct patterns, then adds one more.
    template <typename Searcher> void expect_limit(size_t _limit)
    {
        std::vector<std::u16string> storage;
        for (size_t i = 0; i < _limit + 2; ++i)
            storage.push_back(u"pat" + std::u16string(1, char16_t(u'a' + i % 26)) + std::u16string(1, char16_t(u'a' + i / 26)) + u"x");

        Searcher searcher;
        testing_support::log_capture log;
        for (size_t i = 0; i <= _limit; ++i)
            ASSERT_TRUE(searcher.add({storage[i].data(), uint32_t(storage[i].size())})) << i;
        EXPECT_EQ(searcher.size(), _limit + 1);
        EXPECT_FALSE(log.contains(QStringLiteral("rk_searcher_sset overflows")));

        EXPECT_FALSE(searcher.add({storage[_limit + 1].data(), uint32_t(storage[_limit + 1].size())}));
        EXPECT_EQ(searcher.size(), _limit + 1);
        EXPECT_TRUE(log.contains(QStringLiteral("rk_searcher_sset overflows")));
    }
} // namespace

TEST(UnicodeLower, SimpleMappingWithKeptLetters)
{
    EXPECT_EQ(unicode_lower(u'A'), u'a');
    EXPECT_EQ(unicode_lower(u'z'), u'z');
    EXPECT_EQ(unicode_lower(u'\u00C9'), u'\u00E9');
    EXPECT_EQ(unicode_lower(u'\u0416'), u'\u0436');
    EXPECT_EQ(unicode_lower(u'\u0391'), u'\u03B1');
    for (char16_t kept :
         {u'\u0130', u'\u01C5', u'\u03F4', u'\u1E9E', u'\u2126', u'\u212A', u'\u212B', u'\uA7C0', char16_t(0xD800), char16_t(0xDFFF)})
        EXPECT_EQ(unicode_lower(kept), kept) << int(kept);
}

TEST(RkSearcher, ShortTextFindsNothing)
{
    auto& schemes = thread_scheme_searcher<char16_t>();
    schemes.reset();
    const std::u16string text = u"ht:";
    const auto [pos, pattern] = schemes.find(text.data(), text.data() + text.size());
    EXPECT_EQ(pos, text.data() + text.size());
    EXPECT_EQ(pattern, schemes.end());
}

TEST(RkSearcher, SchemeInCapitalsFoundAsLowerCase)
{
    auto& schemes = thread_scheme_searcher<char16_t>();
    schemes.reset();
    const std::u16string text = u"see HTTP://example.org";
    const auto [pos, pattern] = schemes.find(text.data(), text.data() + text.size());
    ASSERT_NE(pattern, schemes.end());
    EXPECT_EQ(pos - text.data(), 4);
    EXPECT_EQ(text_of(*pattern), u"http://");
    EXPECT_EQ(pattern->tag, 1);

    auto& bytes = thread_scheme_searcher<char>();
    bytes.reset();
    const std::string narrow = "see HTTPS://example.org";
    const auto [bpos, bpattern] = bytes.find(narrow.data(), narrow.data() + narrow.size());
    ASSERT_NE(bpattern, bytes.end());
    EXPECT_EQ(bpos - narrow.data(), 4);
    EXPECT_EQ(std::string(bpattern->text, bpattern->length), "https://");
}

TEST(RkSearcher, ExtensionsCompareExactly)
{
    auto& ext = thread_extension_searcher<char16_t>();
    ext.reset();
    const std::u16string upper = u"JPG";
    EXPECT_EQ(ext.find(upper.data(), upper.data() + 3, 0, 6).second, ext.end());
    ext.reset();
    const std::u16string lower = u"jpg";
    const auto found = ext.find(lower.data(), lower.data() + 3, 0, 6);
    ASSERT_NE(found.second, ext.end());
    EXPECT_EQ(found.second->tag, 11);
}

TEST(RkSearcher, KeyGroupTriedInOrderAndResumed)
{
    const tagged_pattern_entry<char16_t> table[] = {{u"abc1", 4, 1}, {u"xyz", 3, 2}, {u"abc", 3, 3}, {u"ab", 2, 4}};
    small_searcher searcher(std::begin(table), std::end(table));
    EXPECT_EQ(searcher.size(), 3u); // "ab" is too short
    EXPECT_EQ(searcher.shared_key_count(), 1);

    const std::u16string text = u"..abc1 abc";
    const char16_t* first = text.data();
    const char16_t* last = first + text.size();

    auto r = searcher.find(first, last);
    ASSERT_NE(r.second, searcher.end());
    EXPECT_EQ(r.first - first, 2);
    EXPECT_EQ(r.second->tag, 1);

    r = searcher.find(r.first, last); // same position, next pattern of the group
    EXPECT_EQ(r.first - first, 2);
    EXPECT_EQ(r.second->tag, 3);

    r = searcher.find(r.first, last); // group exhausted here: the next match after it
    EXPECT_EQ(r.first - first, 7);
    EXPECT_EQ(r.second->tag, 3);

    r = searcher.find(r.first, last);
    EXPECT_EQ(r.first, last);
    EXPECT_EQ(r.second, searcher.end());

    // Once a search found nothing, resuming tries nothing at its first position.
    const std::u16string again = u"abc";
    EXPECT_EQ(searcher.find(again.data(), again.data() + 3).second, searcher.end());
    searcher.reset();
    EXPECT_NE(searcher.find(again.data(), again.data() + 3).second, searcher.end());
}

TEST(RkSearcher, MaxLengthBoundsPatterns)
{
    const tagged_pattern_entry<char16_t> table[] = {{u"abcdefg", 7, 1}, {u"abc", 3, 2}};
    small_searcher searcher(std::begin(table), std::end(table));
    const std::u16string text = u"abcdefg";
    const auto r = searcher.find(text.data(), text.data() + text.size(), 0, 6);
    ASSERT_NE(r.second, searcher.end());
    EXPECT_EQ(r.second->tag, 2);
}

TEST(RkSearcher, DuplicateOverwritesFirstOfGroup)
{
    small_searcher searcher;
    EXPECT_TRUE(searcher.add({u"abcd", 4, 1}));
    EXPECT_TRUE(searcher.add({u"abcd", 4, 7}));
    ASSERT_EQ(searcher.size(), 1u);
    EXPECT_EQ(searcher.patterns()[0].tag, 7);

    EXPECT_TRUE(searcher.add({u"abce", 4, 2}));
    EXPECT_TRUE(searcher.add({u"abce", 4, 3})); // not first of its group: kept twice
    EXPECT_EQ(searcher.size(), 3u);
}

TEST(RkSearcher, LimitsOfTheThreeKinds)
{
    expect_limit<scheme_searcher<char16_t>>(16);
    expect_limit<tld_searcher<char16_t>>(2048);
    expect_limit<extension_searcher<char16_t>>(15);
}

TEST(RkSearcher, TopLevelDomainsSharingAKey)
{
    auto& tlds = thread_tld_searcher<char16_t>();
    EXPECT_GE(tlds.size(), 512u); // large enough for binary search
    tlds.reset();
    const std::u16string text = u"example.COM";
    const char16_t* first = text.data();
    const char16_t* last = first + text.size();

    auto r = tlds.find(first, last);
    ASSERT_NE(r.second, tlds.end());
    EXPECT_EQ(r.first - first, 7);
    EXPECT_EQ(text_of(*r.second), u".co");
    r = tlds.find(r.first, last);
    ASSERT_NE(r.second, tlds.end());
    EXPECT_EQ(r.first - first, 7);
    EXPECT_EQ(text_of(*r.second), u".com");

    const std::u16string cyrillic = u"\u043F\u0440\u0438\u043C\u0435\u0440.\u0420\u0424";
    tlds.reset();
    r = tlds.find(cyrillic.data(), cyrillic.data() + cyrillic.size());
    ASSERT_NE(r.second, tlds.end());
    EXPECT_EQ(text_of(*r.second), u".\u0440\u0444");

    auto& bytes = thread_tld_searcher<char>();
    bytes.reset();
    const std::string narrow = "example.org";
    const auto b = bytes.find(narrow.data(), narrow.data() + narrow.size());
    ASSERT_NE(b.second, bytes.end());
    EXPECT_EQ(std::string(b.second->text, b.second->length), ".org");
}
