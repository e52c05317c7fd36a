#include <gtest/gtest.h>

#include "core/tools/strings.h"

using core::tools::find_phrase;

TEST(utf_conversion, round_trips_every_plane)
{
    const std::u16string text = u"a\u00e9\u4e2d\U0001F600\uFEFF";
    const auto utf8 = core::tools::from_utf16(text);
    EXPECT_EQ(utf8, "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\xEF\xBB\xBF");
    EXPECT_EQ(core::tools::from_utf8(utf8), text);
    EXPECT_EQ(core::tools::from_utf8(""), u"");
}

TEST(utf_conversion, invalid_input_gives_empty_text)
{
    const char* bad_utf8[] = {
        "a\x80",            // lone continuation byte
        "\xC3",             // cut off
        "\xC0\xAF",         // overlong
        "\xED\xA0\x80",     // surrogate
        "\xF4\x90\x80\x80", // past 0x10FFFF
        "\xFF",
    };
    for (const auto* text : bad_utf8)
        EXPECT_TRUE(core::tools::from_utf8(text).empty()) << text;

    EXPECT_TRUE(core::tools::from_utf16(std::u16string(u"a") + char16_t(0xD800)).empty());
    EXPECT_TRUE(core::tools::from_utf16(std::u16string(1, char16_t(0xDC00)) + u"a").empty());
}

TEST(split_words, separators)
{
    using words = std::vector<std::string_view>;
    EXPECT_EQ(core::tools::split_words("\t a  b \r\n"), (words{"a", "b"}));
    EXPECT_EQ(core::tools::split_words("one"), (words{"one"}));
    EXPECT_TRUE(core::tools::split_words(" \t\r\n ").empty());
    EXPECT_TRUE(core::tools::split_words("").empty());
    EXPECT_EQ(core::tools::split_words("x,y\vz"), (words{"x,y\vz"})) << "only the four separators split";
}

TEST(find_phrase, cases)
{
    using lists = std::vector<std::vector<std::string>>;
    const struct
    {
        lists words;
        std::string text;
        size_t first;
        bool anchored;
        bool found;
        std::string matched;
        int32_t inside;
    } cases[] = {
        {{{"ab"}}, "xaby", 0, false, true, "ab", 1},
        {{{"ab"}}, "xab", 0, false, false, "", -1},
        {{{"ab"}}, "xab cd", 0, false, true, "ab", 1},
        {{{"ab"}}, "x aby", 0, false, true, "ab", 0},
        {{{"ab"}}, "aby", 0, false, true, "ab", 0},
        {{{"ab"}, {"c"}}, "xabcd", 0, false, true, "abc", 1},
        {{{"ab"}, {"cd"}}, "xabc", 0, false, false, "", -1},
        {{{"ab"}, {"x", "cd"}}, "abcde", 0, false, true, "abcd", 0},
        // the second occurrence completes the phrase
        {{{"ab"}, {"z"}}, "abq abz!", 0, false, true, "abz", 0},
        {{{"zz", "ab"}}, "xaby", 0, false, true, "ab", 1},
        {{{"ab", "xa"}}, "xaby", 1, false, true, "xa", 0},
        {{{"ab"}}, "xaby", 0, true, false, "", -1},
        {{{"xa"}}, "xaby", 0, true, true, "xa", 0},
        {{{"", "toolongtext"}}, "short", 0, false, false, "", -1},
        {{}, "anything", 0, false, true, "", -1},
    };
    for (const auto& c : cases)
    {
        int32_t inside = 42;
        const auto [found, matched] = find_phrase(c.words, c.text, c.first, inside, c.anchored);
        EXPECT_EQ(found, c.found) << c.text;
        EXPECT_EQ(matched, c.matched) << c.text;
        EXPECT_EQ(inside, c.inside) << c.text;
    }
}

TEST(code_term_chars, ids_case_forms_and_offsets)
{
    int32_t counter = 0;
    std::string forms;
    std::vector<size_t> offsets;
    core::tools::term_char_table table;

    const auto ids = core::tools::code_term_chars("aБa", counter, forms, offsets, table);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 1}));
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(forms, "aAбБaA");
    EXPECT_EQ(offsets, (std::vector<size_t>{0, 1, 2, 4, 6, 7}));
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[1].first, "б");

    // The table carries over between terms.
    const auto more = core::tools::code_term_chars("AБc", counter, forms, offsets, table);
    EXPECT_EQ(more, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(counter, 3);
}

TEST(code_term_chars, cut_off_character_stays_inside_the_term)
{
    int32_t counter = 0;
    std::string forms;
    std::vector<size_t> offsets;
    core::tools::term_char_table table;
    const auto ids = core::tools::code_term_chars(std::string("a\xE4\xB8"), counter, forms, offsets, table);
    EXPECT_EQ(ids.size(), 2u);
}

TEST(character_classes, digits_letters_numbers_phones)
{
    EXPECT_TRUE(core::tools::is_digit('0'));
    EXPECT_TRUE(core::tools::is_digit(u'9'));
    EXPECT_FALSE(core::tools::is_digit('a'));
    EXPECT_TRUE(core::tools::is_latin_letter('z'));
    EXPECT_TRUE(core::tools::is_latin_letter(L'Q'));
    EXPECT_FALSE(core::tools::is_latin_letter('['));
    EXPECT_FALSE(core::tools::is_latin_letter(char(0xE9)));

    EXPECT_TRUE(core::tools::is_number(""));
    EXPECT_TRUE(core::tools::is_number("0123"));
    EXPECT_FALSE(core::tools::is_number("12 3"));

    EXPECT_TRUE(core::tools::is_phone_number("+123"));
    EXPECT_TRUE(core::tools::is_phone_number("+"));
    EXPECT_TRUE(core::tools::is_phone_number("79001234567"));
    EXPECT_FALSE(core::tools::is_phone_number(""));
    EXPECT_FALSE(core::tools::is_phone_number("12a"));
    EXPECT_FALSE(core::tools::is_phone_number("1+2"));
}

TEST(character_classes, email_like)
{
    const struct
    {
        const char* text;
        bool email;
    } cases[] = {
        {"a@b.c", true},   {"first.last_1-x@mail.example.org", true},
        {"a@bc", false},   {"@b.c", false},
        {"a@.", false},    {"a@b@c.d", false},
        {"a@b.c ", false}, {"\xC3\xA9@b.c", false},
        {"a@", false},     {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::tools::is_email_like(c.text), c.email) << c.text;
}
