#include <gtest/gtest.h>

#include "gui/controls/textrendering/TextDrawingBlock.h"
#include "gui/controls/textrendering/TextRenderingUtils.h"
#include "gui/utils/features.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/gui_test_support.h"

namespace
{
    using namespace Ui::TextRendering;
    using Kind = TextWord::WordKind;

    // Fixed-width: widths are counts of characters.
    QFont blockFont()
    {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(10);
        return font;
    }

    double charWidth()
    {
        return getTextWidth(blockFont(), QStringLiteral("a"));
    }

    // A width for n characters (and the 1 of a line's width).
    int chars(double _n)
    {
        return int(std::ceil(charWidth() * _n)) + 1;
    }

    QStringList lineTexts(const TextDrawingBlock& _block)
    {
        QStringList texts;
        for (const auto& line : _block.getLines())
        {
            QString t;
            for (const auto& w : line)
                t += w.getText();
            texts.push_back(t);
        }
        return texts;
    }

    class TextBlock : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { testing_support::initEmojiCatalogue(); }

        TextDrawingBlock& block(const QString& _text, const core::data::format& _format = {})
        {
            sources_.push_back(std::make_unique<Data::FString>(_text, _format));
            blocks_.push_back(std::make_unique<TextDrawingBlock>(Data::FStringView(*sources_.back()), 0, LinkDetection::LINKS_ON));
            auto& b = *blocks_.back();
            b.init(blockFont(), blockFont(), Qt::black, Qt::blue, Qt::yellow, Qt::green, 0, EmojiSizing::EMOJI_NORMAL,
                   LinkUnderlineMode::Plain, false);
            return b;
        }

        std::vector<std::unique_ptr<Data::FString>> sources_;
        std::vector<std::unique_ptr<TextDrawingBlock>> blocks_;
    };
} // namespace

TEST_F(TextBlock, lineBreaking)
{
    // a word without sub-words wider than the line: cut at the widest prefix, each piece but the last on a line of its own
    auto& longWord = block(QStringLiteral("aaaaaaaaaa"));
    longWord.getHeight(chars(4), 0, MeasureMode::Again, false);
    EXPECT_EQ(lineTexts(longWord), (QStringList{"aaaa", "aaaa", "aa"}));
    EXPECT_TRUE(longWord.getLines()[0].back().isLeadingPiece);
    EXPECT_TRUE(longWord.getLines()[1].back().isLeadingPiece);

    // not one character fits on an empty line: placed whole
    auto& narrow = block(QStringLiteral("abc"));
    narrow.getHeight(2, 0, MeasureMode::Again, false);
    EXPECT_EQ(lineTexts(narrow), (QStringList{"abc"}));

    // an emoji is never cut
    auto& face = block(QString::fromUtf8("\xF0\x9F\x98\x80"));
    face.getHeight(5, 0, MeasureMode::Again, true);
    ASSERT_EQ(face.getLines().size(), 1u);
    EXPECT_EQ(face.getLines()[0][0].type, Kind::Emoji);

    // the full stop goes with its word
    auto& stop = block(QStringLiteral("aaa bbb."));
    stop.getHeight(chars(7.5), 0, MeasureMode::Again, false);
    EXPECT_EQ(lineTexts(stop), (QStringList{"aaa ", "bbb."}));

    // an opening parenthesis at the end of a line goes with the word after it
    auto& paren = block(QStringLiteral("aaa (bbb"));
    paren.getHeight(chars(6), 0, MeasureMode::Again, false);
    EXPECT_EQ(lineTexts(paren), (QStringList{"aaa ", "(bbb"}));

    // two lines at most, words cut at the line end: the long word starts on the first line
    auto& limited = block(QStringLiteral("ab cccccccccccc dd"));
    limited.setMaxLinesCount(2, WrapPolicy::WRAP_SPLIT_WORDS);
    std::vector<TextWord> line;
    double width = 0;
    QVector<int> links;
    EXPECT_TRUE(limited.breakIntoLines(chars(6), line, width, 0, links));
    ASSERT_EQ(limited.getLines().size(), 2u);
    EXPECT_TRUE(lineTexts(limited)[0].startsWith(QStringLiteral("ab c")));
}

TEST_F(TextBlock, spacesEndTheirLines)
{
    // a space that does not fit at a line end stays on that line, so no wrapped line starts blank
    struct Row
    {
        const char* text;
        double width; // in characters
        QStringList lines;
    };
    const Row rows[] = {
        {"aaa bbb", 3, {"aaa ", "bbb"}},
        {"aaa  bbb", 3, {"aaa  ", "bbb"}},
        {"aaa bbb", 3.5, {"aaa ", "bbb"}},
        // a dash after the space does not pull the space onto its line
        {"aa - bb", 3, {"aa ", "- ", "bb"}},
        {"aaaaa bb", 3, {"aaa", "aa ", "bb"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        auto& b = block(QString::fromUtf8(row.text));
        b.getHeight(chars(row.width), 0, MeasureMode::Again, false);
        EXPECT_EQ(lineTexts(b), row.lines);
    }
}

TEST_F(TextBlock, linkRectangles)
{
    auto& plain = block(QStringLiteral("aaa bbb"));
    const int plainHeight = plain.getHeight(chars(20), 0, MeasureMode::Again, false);

    auto& text = block(QStringLiteral("aaa example.com"));
    const int height = text.getHeight(chars(12), 0, MeasureMode::Again, false);
    ASSERT_EQ(text.getLinkRects().size(), 1u);
    const QRect r = text.getLinkRects().front();
    EXPECT_EQ(r.x(), 0);
    EXPECT_EQ(r.y(), text.getLineHeight());
    EXPECT_EQ(r.width(), int(getTextWidth(blockFont(), QStringLiteral("example.com"))));
    EXPECT_GT(height, 0);

    // one line with a link is taller by the underline position
    auto& oneLine = block(QStringLiteral("aaa example.com"));
    const int withLink = oneLine.getHeight(chars(40), 0, MeasureMode::Again, false);
    if (!Utils::isSpellCheckEnabled())
    {
        EXPECT_EQ(withLink, int(plainHeight + getMetrics(blockFont()).underlinePos()));
    }

    // right to left: the rectangle is mirrored inside its line
    auto& rtl = block(QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D example.com"));
    rtl.getHeight(chars(40), 0, MeasureMode::Again, false);
    ASSERT_EQ(rtl.getLinkRects().size(), 1u);
    const auto& words = rtl.getLines().front();
    ASSERT_EQ(words.size(), 3u);
    const int placedAt = int(words[0].cachedWidth() + words[1].cachedWidth());
    const double lineWidth = words[0].cachedWidth() + words[1].cachedWidth() + words[2].cachedWidth();
    EXPECT_EQ(rtl.getLinkRects().front().x(), int(lineWidth) - placedAt - rtl.getLinkRects().front().width());
}

TEST_F(TextBlock, layoutCache)
{
    auto& b = block(QStringLiteral("aaa bbb ccc ddd eee"));
    const int height = b.getHeight(chars(8), 0, MeasureMode::Again, false);
    EXPECT_EQ(b.getHeight(0, 0, MeasureMode::Again, false), 0);
    EXPECT_EQ(b.cachedHeight(), height);
    b.setMaxLinesCount(1);
    EXPECT_EQ(b.getHeight(chars(8), 0, MeasureMode::Cached, false), height); // the cached layout
    EXPECT_LT(b.getHeight(chars(8), 0, MeasureMode::Again, false), height);

    // side margins: the same width again is still the cached layout
    auto& margined = block(QStringLiteral("aaa bbb ccc ddd eee"));
    margined.setMargins(QMargins(5, 0, 5, 0));
    const int withMargins = margined.getHeight(chars(8), 0, MeasureMode::Again, false);
    margined.setMaxLinesCount(1);
    EXPECT_EQ(margined.getHeight(chars(8), 0, MeasureMode::Cached, false), withMargins);

    const Data::FString none;
    TextDrawingBlock empty(Data::FStringView(none), 0, LinkDetection::LINKS_ON);
    EXPECT_EQ(empty.getHeight(100, 0, MeasureMode::Again, false), 0);

    // one emoji alone: the large size and a margin; among several blocks neither
    auto& single = block(QString::fromUtf8("\xF0\x9F\x98\x80"));
    single.init(blockFont(), blockFont(), Qt::black, Qt::blue, Qt::yellow, Qt::green, 0, EmojiSizing::EMOJI_ENLARGED,
                LinkUnderlineMode::Plain, false);
    single.getHeight(chars(40), 3, MeasureMode::Again, false);
    EXPECT_EQ(single.getLineHeight(), 3 + Utils::scaleValue(48) + Utils::scaleValue(4));
    EXPECT_TRUE(single.needsEmojiMargin());
    auto& several = block(QString::fromUtf8("\xF0\x9F\x98\x80"));
    several.getHeight(chars(40), 3, MeasureMode::Again, true);
    EXPECT_EQ(several.getLineHeight(), 3 + getTextHeight(blockFont()) + Utils::scaleValue(1));
}

TEST_F(TextBlock, lineLimitsAndElision)
{
    auto& none = block(QStringLiteral("aaa bbb"));
    none.setMargins(QMargins(0, 2, 0, 3));
    none.setMaxLinesCount(0);
    EXPECT_EQ(none.getHeight(chars(20), 0, MeasureMode::Again, false), 5);
    EXPECT_TRUE(none.getLines().empty());
    EXPECT_TRUE(none.isElided());

    auto& two = block(QStringLiteral("aaa bbb ccc ddd eee"));
    two.setMaxLinesCount(2, WrapPolicy::WRAP_WHOLE_WORDS);
    two.getHeight(chars(4), 0, MeasureMode::Again, false);
    ASSERT_EQ(two.getLines().size(), 2u);
    EXPECT_TRUE(lineTexts(two)[1].endsWith(QStringLiteral("...")));
    EXPECT_TRUE(two.isElided());
    two.setLastLineWidth(int(charWidth() * 3));
    two.getHeight(chars(4), 0, MeasureMode::Again, false);
    EXPECT_LE(getLineWidth(two.getLines()[1]) - 1.0, charWidth() * 3 + 0.01);

    auto& fits = block(QStringLiteral("aaa bbb"));
    fits.elide(fits.desiredWidth() + 10, false);
    EXPECT_FALSE(fits.isElided());
    EXPECT_EQ(fits.getText(), QStringLiteral("aaa bbb\n"));

    auto& tiny = block(QStringLiteral("aaa bbb"));
    tiny.elide(int(charWidth() * 2), false);
    EXPECT_FALSE(tiny.isElided());
    EXPECT_EQ(tiny.getWords().size(), 3u);

    auto& cut = block(QStringLiteral("aaaa bbbb cccc"));
    cut.elide(chars(8), false);
    EXPECT_TRUE(cut.isElided());
    EXPECT_EQ(cut.getWords().back().getText(), QStringLiteral("..."));

    // an emoji that does not fit before the ellipsis is dropped whole
    auto& emojiEnd =
        block(QStringLiteral("aaaa") + QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80 x"));
    emojiEnd.elide(chars(8), false);
    for (const auto& w : emojiEnd.getWords())
        EXPECT_NE(w.getText(), QStringLiteral("x"));
    EXPECT_EQ(emojiEnd.getWords().back().getText(), QStringLiteral("..."));
}

TEST_F(TextBlock, textAndAppending)
{
    auto& b = block(QStringLiteral("a"));
    const int before = b.desiredWidth();
    const Data::FString space(QStringLiteral(" "));
    b.appendWords(
        {TextWord(Data::FStringView(space), TextWord::Space::None, Kind::Text, LinkDetection::LINKS_OFF, EmojiSizing::EMOJI_NORMAL)});
    EXPECT_EQ(b.getWords().size(), 1u);
    EXPECT_EQ(b.getWords().back().space, TextWord::Space::SpaceAfter);
    EXPECT_GT(b.desiredWidth(), before);
    const Data::FString more(QStringLiteral("b"));
    TextWord word(Data::FStringView(more), TextWord::Space::None, Kind::Text, LinkDetection::LINKS_OFF, EmojiSizing::EMOJI_NORMAL);
    word.setFont(blockFont());
    b.appendWords({word});
    EXPECT_EQ(b.getText(), QStringLiteral("a b\n"));

    auto& formatted = block(QStringLiteral("ab cd"), {{core::data::format_type::bold, {0, 2}}});
    const auto source = formatted.getSourceText();
    EXPECT_EQ(source.string(), QStringLiteral("ab cd\n"));
    EXPECT_TRUE(source.containsFormat(core::data::format_type::bold));
}

TEST_F(TextBlock, newLineBlocksAndLists)
{
    const Data::FString feed(QStringLiteral("\n"));
    NewLineBlock newLine{Data::FStringView(feed)};
    newLine.init(blockFont(), blockFont(), {}, {}, {}, {}, 0, EmojiSizing::EMOJI_NORMAL, LinkUnderlineMode::Plain, false);
    EXPECT_EQ(newLine.getHeight(100, 2, MeasureMode::Again, false), 2 + getTextHeight(blockFont()));
    newLine.setMaxLinesCount(0);
    EXPECT_EQ(newLine.getHeight(100, 2, MeasureMode::Again, false), 0);
    EXPECT_EQ(newLine.getText(), QStringLiteral("\n"));
    const NewLineBlock& constBlock = newLine;
    EXPECT_EQ(&constBlock.getWords(), &newLine.getWords());
    EXPECT_TRUE(newLine.getWords().empty());

    const Data::FString ab(QStringLiteral("ab"));
    BlocksVector blocks;
    blocks.push_back(std::make_unique<NewLineBlock>(Data::FStringView(feed)));
    blocks.push_back(std::make_unique<TextDrawingBlock>(Data::FStringView(ab), 0, LinkDetection::LINKS_ON));
    blocks.push_back(std::make_unique<NewLineBlock>(Data::FStringView(feed)));
    EXPECT_EQ(getBlocksText(blocks), QStringLiteral("ab"));
    BlocksVector feeds;
    feeds.push_back(std::make_unique<NewLineBlock>(Data::FStringView(feed)));
    feeds.push_back(std::make_unique<NewLineBlock>(Data::FStringView(feed)));
    EXPECT_TRUE(getBlocksText(feeds).isEmpty());

    // once a block is elided, the later ones are hidden
    const Data::FString long1(QStringLiteral("aaaa bbbb cccc dddd"));
    BlocksVector three;
    for (int i = 0; i < 3; ++i)
        three.push_back(std::make_unique<TextDrawingBlock>(Data::FStringView(long1), 0, LinkDetection::LINKS_ON));
    initBlocks(three, blockFont(), blockFont(), Qt::black, Qt::blue, Qt::yellow, Qt::green, 0, EmojiSizing::EMOJI_NORMAL,
               LinkUnderlineMode::Plain, false);
    elideBlocks(three, chars(8));
    EXPECT_TRUE(three[0]->isElided());
    EXPECT_TRUE(three[1]->getWords().empty());
    EXPECT_TRUE(three[2]->getWords().empty());

    Data::FString trimmed(QStringLiteral("\n\nab\n"), {{core::data::format_type::bold, {2, 2}}});
    trimLineFeeds(trimmed);
    EXPECT_EQ(trimmed.string(), QStringLiteral("ab"));
    EXPECT_TRUE(trimmed.containsFormat(core::data::format_type::bold));
}
