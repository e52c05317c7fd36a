#include <gtest/gtest.h>

#include "gui/controls/textrendering/TextDrawingBlock.h"
#include "tests/gui_support/gui_test_support.h"

namespace
{
    using namespace Ui::TextRendering;
    using Kind = TextWord::WordKind;
    using ftype = core::data::format_type;

    QString cutWordsText(std::initializer_list<char32_t> _points)
    {
        QString text;
        for (const char32_t p : _points)
            text += QString::fromUcs4(&p, 1);
        return text;
    }

    // "kind:text|kind:text...", the kinds as numbers
    QString describe(const std::vector<TextWord>& _words)
    {
        QStringList parts;
        for (const auto& w : _words)
            parts.push_back(QString::number(int(w.type)) + u':' + w.view.toString());
        return parts.join(u'|');
    }

    // Every character of the text in exactly one word, in order, and no word with a trailing space.
    void expectCovers(const std::vector<TextWord>& _words, const QString& _text)
    {
        QString joined;
        int at = 0;
        for (const auto& w : _words)
        {
            EXPECT_EQ(w.space, TextWord::Space::None);
            EXPECT_EQ(w.view.getRange().offset, at) << qPrintable(_text);
            at += w.view.size();
            joined += w.view.toString();
        }
        EXPECT_EQ(joined, _text);
    }

    class CutWords : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { testing_support::initEmojiCatalogue(); }
    };
} // namespace

TEST_F(CutWords, table)
{
    const QString smile = cutWordsText({0x1f600});
    const QString family = cutWordsText({0x1f468, 0x200d, 0x1f469, 0x200d, 0x1f467, 0x200d, 0x1f466});
    const struct
    {
        const char* what;
        QString text;
        core::data::format format;
        int hashtagMode;
        QString words;
    } cases[] = {
        {"two words", "ab cd", {}, 0, "0:ab|0: |0:cd"},
        {"three emoji", smile + smile + smile, {}, 0, "3:" + smile + "|3:" + smile + "|3:" + smile},
        {"emoji with spaces", smile + " " + smile + " " + smile, {}, 0, "3:" + smile + "|0: |3:" + smile + "|0: |3:" + smile},
        {"punctuation", "word, next!", {}, 0, "0:word|0:,|0: |0:next|0:!"},
        {"underscore and hyphen", "foo_bar-baz", {}, 0, "0:foo_bar-baz"},
        {"leading underscore", "_abc", {}, 0, "0:_|0:abc"},
        // (".name" is a top-level domain: the link search would take "nick.name" as a site)
        {"nickname and comma", "@john.doe,", {}, 0, "4:@john.doe|0:,"},
        {"hashtag then # and a letter", "#tag#x", {}, 0, "0:#tag#x"},
        {"hashtag", "see #news", {}, 0, "0:see|0: |6:#news"},
        {"hashtag in code", "#news", {{ftype::pre, {0, 5}}}, 0, "0:#news"},
        {"digits, mode 0", "#123", {}, 0, "0:#123"},
        {"digits, mode 1", "#123", {}, 1, "6:#123"},
        {"link range over one emoji", smile, {{ftype::link, {0, 2}, std::string("https://x.org")}}, 0, "3:" + smile},
        {"URL in a mention marker", "@[example.com]", {}, 0, "0:@[example.com]"},
        {"bare URL", "example.com", {}, 0, "1:example.com"},
        {"marker and comma", "@[abc],", {}, 0, "0:@[abc]|0:,"},
        {"URL and space", "example.com next", {}, 0, "1:example.com|0: |0:next"},
        {"URL and comma", "example.com, x", {}, 0, "1:example.com|0:,|0: |0:x"},
        {"command", "/start now", {}, 0, "5:/start|0: |0:now"},
        {"family", family, {}, 0, "3:" + family},
        {"skin tone", cutWordsText({0x1f44d, 0x1f3fd}), {}, 0, "3:" + cutWordsText({0x1f44d, 0x1f3fd})},
        {"two flags",
         cutWordsText({0x1f1ec, 0x1f1e7, 0x1f1fa, 0x1f1f8}),
         {},
         0,
         "3:" + cutWordsText({0x1f1ec, 0x1f1e7}) + "|3:" + cutWordsText({0x1f1fa, 0x1f1f8})},
        {"keycap", cutWordsText({0x31, 0xfe0f, 0x20e3}), {}, 0, "3:" + cutWordsText({0x31, 0xfe0f, 0x20e3})},
        // a range that starts inside an earlier link no longer stops the links after it
        {"range inside a link",
         "aaa.com/x bbb.org",
         {{ftype::link, {0, 9}, std::string("https://aaa.com/x")}, {ftype::link, {2, 3}, std::string("https://y.org")}},
         0,
         "1:aaa.com/x|0: |1:bbb.org"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Data::FString source(c.text, c.format);
        const TextDrawingBlock block(Data::FStringView(source), c.hashtagMode, LinkDetection::LINKS_ON);
        EXPECT_EQ(describe(block.getWords()), c.words);
        expectCovers(block.getWords(), c.text);
    }
}

TEST_F(CutWords, mentionTextAndHashtagPieces)
{
    // in a mention's text only a link range makes a link
    const Data::FString name(QStringLiteral("see example.com"));
    const TextDrawingBlock block(Data::FStringView(), 0, LinkDetection::LINKS_ON);
    std::vector<TextWord> words;
    block.cutWords(Data::FStringView(name), LinkDetection::LINKS_ON, words, Kind::Mention);
    for (const auto& w : words)
        EXPECT_NE(w.type, Kind::Link) << qPrintable(w.view.toString());

    // runs that start with "@" keep their punctuation: whatever the hashtag split makes of them,
    // no character is lost
    for (const auto& text :
         {QStringLiteral("@.#-x#y#tag"), QStringLiteral("@_#x#tag"), QStringLiteral("@.#!#tag"), QStringLiteral("@#(#tag")})
    {
        const Data::FString source(text);
        const TextDrawingBlock b(Data::FStringView(source), 0, LinkDetection::LINKS_ON);
        expectCovers(b.getWords(), text);
    }

    const Data::FString tagged(QStringLiteral("@.#!#tag"));
    const TextDrawingBlock hashtag(Data::FStringView(tagged), 0, LinkDetection::LINKS_ON);
    EXPECT_EQ(describe(hashtag.getWords()), QStringLiteral("0:@.#!|6:#tag"));
    EXPECT_EQ(hashtag.getWords().back().link, QStringLiteral("#tag"));
}
