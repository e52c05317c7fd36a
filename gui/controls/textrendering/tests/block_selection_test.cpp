#include <gtest/gtest.h>

#include "gui/controls/textrendering/TextDrawingParagraph.h"
#include "gui/controls/textrendering/TextRenderingUtils.h"
#include "tests/gui_support/gui_test_support.h"

namespace block_selection_test
{
    using namespace Ui::TextRendering;
    using Kind = TextWord::WordKind;
    using ftype = core::data::format_type;

    // Fixed-width: positions are counts of characters.
    QFont font()
    {
        QFont f(QStringLiteral("DejaVu Sans Mono"));
        f.setPixelSize(10);
        return f;
    }

    double cw()
    {
        return getTextWidth(font(), QStringLiteral("a"));
    }

    // The x of character _n of a line of single-width characters, a pixel inside it.
    int at(int _n)
    {
        return int(_n * cw()) + 1;
    }

    int widthFor(int _chars)
    {
        return int(std::ceil(cw() * _chars)) + 1;
    }

    class Selection : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { testing_support::initEmojiCatalogue(); }

        // Source text lives as long as the fixture: blocks only look at it.
        const Data::FString& source(const QString& _text, const core::data::format& _format = {})
        {
            sources_.push_back(std::make_unique<Data::FString>(_text, _format));
            return *sources_.back();
        }

        static void prepare(BaseDrawingBlock& _block)
        {
            _block.init(font(), font(), Qt::black, Qt::blue, Qt::yellow, Qt::green, 0, EmojiSizing::EMOJI_NORMAL, LinkUnderlineMode::Plain,
                        false);
        }

        std::unique_ptr<TextDrawingBlock> makeBlock(Data::FStringView _view, int _width)
        {
            auto b = std::make_unique<TextDrawingBlock>(_view, 0, LinkDetection::LINKS_ON);
            prepare(*b);
            b->getHeight(_width, 0, MeasureMode::Again, false);
            return b;
        }

        std::unique_ptr<TextDrawingBlock> makeBlock(const QString& _text, int _width = 400)
        {
            return makeBlock(Data::FStringView(source(_text)), _width);
        }

        std::vector<std::unique_ptr<Data::FString>> sources_;
    };

    int mid(const TextDrawingBlock& _block, int _line)
    {
        return _line * _block.getLineHeight() + _block.getLineHeight() / 2;
    }

    QString selected(const BaseDrawingBlock& _block, TextWord::TextMode _mode = TextWord::TextMode::Visible)
    {
        QString text = _block.getSelectedText(_mode);
        text.chop(1); // the block's closing line feed
        return text;
    }

    TEST_F(Selection, dragTable)
    {
        // one line "abcd efgh ijkl"; three lines at the width of five characters
        const struct
        {
            const char* what;
            int width;
            QPoint from;
            QPoint to;
            QString expected;
        } cases[] = {
            {"in one line: from the character at 10, the word reached keeps its space, the cut word does not",
             400,
             {10, 5},
             {50, 5},
             "bcd efg"},
            {"to a word's right edge", 400, {at(0), 5}, {at(9) - 1, 5}, "abcd efgh"},
            {"nothing between the points", 400, {at(2), 5}, {at(2), 5}, ""},
            {"line 0 to line 2: line 1 whole", widthFor(5), {at(1), -1}, {at(1), -2}, "bcd efgh i"},
            {"a drag from above the block", widthFor(5), {at(3), -5}, {at(1), -1}, "a"},
            {"a drag below the block", widthFor(5), {at(1), -2}, {at(1), 1000}, "jkl"},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            auto block = makeBlock(QStringLiteral("abcd efgh ijkl"), c.width);
            // negative y: a line's middle (-1 line 0, -2 line 2)
            const auto place = [&](QPoint _p)
            {
                if (_p.y() == -1)
                    _p.setY(mid(*block, 0));
                else if (_p.y() == -2)
                    _p.setY(mid(*block, 2));
                return _p;
            };
            ASSERT_EQ(block->getLines().size(), c.width == 400 ? 1u : 3u);
            block->select(place(c.from), place(c.to));
            EXPECT_EQ(selected(*block), c.expected);
            EXPECT_EQ(block->isSelected(), !c.expected.isEmpty());
        }
    }

    TEST_F(Selection, fixedSelectionAndRelease)
    {
        auto block = makeBlock(QStringLiteral("abcd efgh"));
        block->select({at(0), 5}, {at(3), 5});
        block->fixSelection();
        block->select({at(5), 5}, {at(8), 5});
        block->clearSelection();
        block->selectAll();
        EXPECT_EQ(selected(*block), "abc");

        block->releaseSelection();
        EXPECT_EQ(selected(*block), "abc");
        block->select({at(5), 5}, {at(8), 5});
        EXPECT_EQ(selected(*block), "efg");
        block->selectAll();
        EXPECT_TRUE(block->isAllSelected());
        block->clearSelection();
        EXPECT_FALSE(block->isSelected());
    }

    TEST_F(Selection, doubleClick)
    {
        auto words = makeBlock(QStringLiteral("ab cd ef"));
        EXPECT_TRUE(words->doubleClicked({at(4), 5}, false));
        EXPECT_EQ(selected(*words), "cd");
        EXPECT_FALSE(words->doubleClicked({-1, 5}, false));
        // outside every line
        EXPECT_FALSE(words->doubleClicked({at(4), 500}, false));

        // the click belongs to the link
        auto link = makeBlock(QStringLiteral("see example.com"));
        EXPECT_FALSE(link->doubleClicked({at(6), 5}, false));
        EXPECT_FALSE(link->isSelected());

        // with fixing, a drag afterwards leaves the word selected
        auto fixed = makeBlock(QStringLiteral("ab cd"));
        EXPECT_TRUE(fixed->doubleClicked({at(0), 5}, true));
        fixed->clearSelection();
        EXPECT_EQ(selected(*fixed), "ab");
    }

    TEST_F(Selection, mentionIsCopiedWhole)
    {
        auto block =
            std::make_unique<TextDrawingBlock>(Data::FStringView(source(QStringLiteral("hi @[123] there"))), 0, LinkDetection::LINKS_ON);
        block->applyMentions({{QStringLiteral("123"), QStringLiteral("Ann")}});
        prepare(*block);
        block->getHeight(400, 0, MeasureMode::Again, false);
        block->selectAll();
        EXPECT_EQ(selected(*block), "hi Ann there");
        EXPECT_EQ(selected(*block, TextWord::TextMode::Source), "hi @[123] there");

        // a drag that ends inside the name still takes all of it
        block->select({at(0), 5}, {at(4), 5});
        EXPECT_EQ(selected(*block), "hi Ann");
    }

    TEST_F(Selection, emojiNeedsItsMiddle)
    {
        const QString smile = QString::fromUcs4(U"\U0001F600");
        auto block = makeBlock(smile + QStringLiteral(" b"));
        const auto& emoji = block->getLines().front().front();
        ASSERT_EQ(emoji.type, Kind::Emoji);
        const int half = int(emoji.cachedWidth() / 2);
        block->select({0, 5}, {half - 2, 5});
        EXPECT_FALSE(block->isSelected());
        block->select({0, 5}, {half + 1, 5});
        EXPECT_EQ(selected(*block), smile);
    }

    TEST_F(Selection, surrogatePairsAreNeverHalved)
    {
        // U+1D400 is two code units
        const QString bold = QString::fromUcs4(U"a\U0001D400b\U0001D400");
        auto block = makeBlock(bold);
        const int width = block->cachedWidth();
        for (int x = 0; x <= width + 2; ++x)
        {
            block->clearSelection();
            block->select({0, 5}, {x, 5});
            const QString copied = selected(*block);
            ASSERT_FALSE(!copied.isEmpty() && copied.back().isHighSurrogate()) << x;
            BlocksVector one;
            one.push_back(makeBlock(bold));
            one.front()->select({0, 5}, {x, 5});
            const auto formatted = getBlocksSelectedFormattedText(one).string();
            ASSERT_FALSE(!formatted.isEmpty() && formatted.back().isHighSurrogate()) << x;
        }
    }

    TEST_F(Selection, blockListsAndParagraphs)
    {
        // "ab", a line feed of its own, "cd"
        const auto& text = source(QStringLiteral("ab\n\ncd"));
        BlocksVector blocks;
        blocks.push_back(makeBlock(Data::FStringView(text, 0, 2), 400));
        blocks.push_back(std::make_unique<NewLineBlock>(Data::FStringView(text, 3, 1)));
        blocks.push_back(makeBlock(Data::FStringView(text, 4, 2), 400));
        prepare(*blocks[1]);
        blocks[1]->getHeight(400, 0, MeasureMode::Again, false);

        blocks.front()->selectAll();
        EXPECT_EQ(getBlocksSelectedText(blocks, TextWord::TextMode::Visible), "ab");
        EXPECT_EQ(getBlocksSelectedFormattedText(blocks).string(), "ab");

        // blocks stand apart by the interval in a drag as they do when drawn
        clearBlocksSelection(blocks);
        const int h = blocks[0]->cachedHeight();
        const int nl = blocks[1]->cachedHeight();
        const int third = h + 10 + nl + 10;
        selectBlocks(blocks, {0, third + 2}, {at(2), third + 4}, 10);
        EXPECT_EQ(getBlocksSelectedText(blocks, TextWord::TextMode::Visible), "cd");

        bool answered = false;
        blocksDoubleClicked(
            blocks, {at(1), third + 4}, false, [&answered](bool _r) { answered = _r; }, 10);
        EXPECT_TRUE(answered);

        // a paragraph holding a new-line block is all selected when its text blocks are
        TextDrawingParagraph paragraph(std::move(blocks), ParagraphKind::Quote, false, 1);
        prepare(paragraph);
        paragraph.getHeight(400, 0, MeasureMode::Again, false);
        paragraph.selectAll();
        EXPECT_TRUE(paragraph.isAllSelected());
        paragraph.clearSelection();
        EXPECT_FALSE(paragraph.isAllSelected());
        EXPECT_FALSE(paragraph.isSelected());
    }

    TEST_F(Selection, formattedCopyTable)
    {
        using Ranges = std::vector<std::tuple<ftype, int, int, int>>; // type, offset, length, start index
        const auto rangesOf = [](const Data::FString& _s)
        {
            Ranges r;
            for (const auto& f : _s.formatting())
                r.emplace_back(f.type, f.range.offset, f.range.length, f.range.start_index);
            std::sort(r.begin(), r.end());
            return r;
        };

        {
            SCOPED_TRACE("part of a bold word and of a link");
            //                        0123456789012345678
            const auto& text = source(QStringLiteral("xx bold yy link zz"),
                                      {{ftype::bold, {3, 4}}, {ftype::link, {11, 4}, std::string("https://example.org")}});
            BlocksVector blocks;
            blocks.push_back(makeBlock(Data::FStringView(text), 400));
            blocks.front()->select({at(5), 5}, {at(13), 5});
            const auto copied = getBlocksSelectedFormattedText(blocks);
            EXPECT_EQ(copied.string(), "ld yy li");
            EXPECT_EQ(rangesOf(copied), (Ranges{{ftype::bold, 0, 2, 1}, {ftype::link, 6, 2, 1}}));
        }
        {
            SCOPED_TRACE("no format ranges");
            BlocksVector blocks;
            blocks.push_back(makeBlock(QStringLiteral("plain words")));
            blocks.front()->selectAll();
            const auto copied = getBlocksSelectedFormattedText(blocks);
            EXPECT_EQ(copied.string(), "plain words");
            EXPECT_TRUE(copied.formatting().empty());
        }
        {
            SCOPED_TRACE("an ordered list from 5 copied from its second item");
            const auto& text = source(QStringLiteral("one\ntwo\nthree"), {});
            auto& format = const_cast<Data::FString&>(text).formatting();
            format.push_back({ftype::ordered_list, {0, 13, 5}});
            BlocksVector items;
            items.push_back(makeBlock(Data::FStringView(text, 0, 3), 400));
            items.push_back(makeBlock(Data::FStringView(text, 4, 3), 400));
            items.push_back(makeBlock(Data::FStringView(text, 8, 5), 400));
            items[1]->selectAll();
            items[2]->selectAll();
            BlocksVector blocks;
            blocks.push_back(std::make_unique<TextDrawingParagraph>(std::move(items), ParagraphKind::OrderedList, false, 5));
            EXPECT_EQ(blocks.front()->getSelectedStartIndex(), 6);
            const auto copied = getBlocksSelectedFormattedText(blocks);
            EXPECT_EQ(copied.string(), "two\nthree");
            EXPECT_EQ(rangesOf(copied), (Ranges{{ftype::ordered_list, 0, 9, 6}}));
        }
        for (const auto kind : {ftype::quote, ftype::pre})
        {
            SCOPED_TRACE(int(kind));
            const auto& text = source(QStringLiteral("kept text"), {{kind, {0, 9}}});
            BlocksVector inner;
            inner.push_back(makeBlock(Data::FStringView(text), 400));
            BlocksVector blocks;
            blocks.push_back(std::make_unique<TextDrawingParagraph>(
                std::move(inner), kind == ftype::quote ? ParagraphKind::Quote : ParagraphKind::Pre, false, 1));
            blocks.front()->selectAll();
            const auto copied = getBlocksSelectedFormattedText(blocks);
            EXPECT_EQ(copied.string(), "kept text");
            EXPECT_EQ(rangesOf(copied), (Ranges{{kind, 0, 9, 1}}));
        }
    }

    TEST_F(Selection, wordsAreFoundWhereTheyAreDrawn)
    {
        // a left-to-right line with a Hebrew run: the run is drawn turned round
        const QString shalom = QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");
        const QString olam = QString::fromUtf8("\xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D");
        auto mixed = makeBlock(QStringLiteral("ab ") + shalom + u' ' + olam + QStringLiteral(" cd"));
        const auto& line = mixed->getLines().front();
        // the drawing order: ab, then the run of spaces and Hebrew words turned round, then cd
        std::vector<QString> drawn;
        double x = 0;
        std::vector<double> lefts;
        for (const size_t i : {0u, 5u, 4u, 3u, 2u, 1u, 6u})
        {
            drawn.push_back(line[i].getText());
            lefts.push_back(x);
            x += line[i].cachedWidth();
        }
        for (size_t k = 0; k < drawn.size(); ++k)
        {
            if (drawn[k] == u" ")
                continue;
            const QPoint p(int(lefts[k]) + 2, 5);
            const auto found = mixed->getWordAt(p, false);
            ASSERT_TRUE(found) << k;
            EXPECT_EQ(found->word.getText(), drawn[k]);
            mixed->clearSelection();
            EXPECT_TRUE(mixed->doubleClicked(p, false));
            EXPECT_EQ(selected(*mixed), drawn[k]);
        }

        // a right-to-left line is drawn from its last word
        auto rtl = makeBlock(shalom + QStringLiteral(" ab"));
        const auto first = rtl->getWordAt({2, 5}, false);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->word.getText(), "ab");
    }
} // namespace block_selection_test
