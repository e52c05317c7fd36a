#include <gtest/gtest.h>

#include <QPainter>

#include "gui/controls/textrendering/TextDrawingParagraph.h"
#include "gui/controls/textrendering/TextRenderingUtils.h"
#include "tests/gui_support/gui_test_support.h"
#include "gui/controls/textrendering/tests/recording_device.h"

namespace block_links_test
{
    using namespace Ui::TextRendering;
    using Kind = TextWord::WordKind;
    using ftype = core::data::format_type;

    QFont font()
    {
        QFont f(QStringLiteral("DejaVu Sans Mono"));
        f.setPixelSize(10);
        return f;
    }

    int at(int _n)
    {
        return int(_n * getTextWidth(font(), QStringLiteral("a"))) + 1;
    }

    class Links : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { testing_support::initEmojiCatalogue(); }

        const Data::FString& source(const QString& _text, const core::data::format& _format = {})
        {
            sources_.push_back(std::make_unique<Data::FString>(_text, _format));
            return *sources_.back();
        }

        std::unique_ptr<TextDrawingBlock> makeBlock(const QString& _text, LinkDetection _links = LinkDetection::LINKS_ON,
                                                    const core::data::format& _format = {})
        {
            return std::make_unique<TextDrawingBlock>(Data::FStringView(source(_text, _format)), 0, _links);
        }

        static void layOut(BaseDrawingBlock& _block, int _width, int _align = 0, LinkUnderlineMode _style = LinkUnderlineMode::Underlined)
        {
            _block.init(font(), font(), Qt::black, Qt::blue, Qt::yellow, Qt::green, _align, EmojiSizing::EMOJI_NORMAL, _style, false);
            _block.getHeight(_width, 0, MeasureMode::Again, false);
        }

        std::vector<std::unique_ptr<Data::FString>> sources_;
    };

    QString linked(const TextDrawingBlock& _block)
    {
        QStringList out;
        for (const auto& w : _block.getWords())
        {
            if (!w.link.isEmpty() && w.getText() != u" ")
                out << w.getText();
        }
        return out.join(u'|');
    }

    TEST_F(Links, phrasesTable)
    {
        const struct
        {
            const char* what;
            QString text;
            QString phrase;
            QString linked;
        } cases[] = {
            {"words matched one after another", "please open the site now", "open the site", "open|the|site"},
            {"a comma after the word", "see example.com, then", "example.com", "example.com"},
            {"a full stop kept from the phrase", "and so on etc. fine", "etc.", "etc|."},
            {"a repeated first word", "foo foo bar", "foo bar", ""},
            {"a line feed in the phrase", "one two three", "one\ntwo", "one|two"},
            {"an empty phrase", "one two", "", ""},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            auto block = makeBlock(c.text);
            layOut(*block, 400);
            block->applyLinks({{c.phrase, QStringLiteral("https://target.example")}});
            EXPECT_EQ(linked(*block), c.linked);
        }
    }

    TEST_F(Links, linkedWordKinds)
    {
        const QString smile = QString::fromUcs4(U"\U0001F600");
        auto block = makeBlock(QStringLiteral("go ") + smile + QStringLiteral(" @[7]"));
        block->applyMentions({{QStringLiteral("7"), QStringLiteral("Bo")}});
        layOut(*block, 400);
        // phrases match the shown text
        block->applyLinks({{QStringLiteral("go ") + smile + QStringLiteral(" Bo"), QStringLiteral("https://t.example")}});
        const auto& words = block->getWords();
        ASSERT_EQ(words.size(), 5u);
        EXPECT_EQ(words[0].type, Kind::Link);
        EXPECT_EQ(words[2].type, Kind::Emoji);
        EXPECT_EQ(words[2].link, "https://t.example");
        EXPECT_EQ(words[2].sourceLink, "https://t.example");
        EXPECT_EQ(words[4].type, Kind::Mention);
        // the layout was run again: the new links have rectangles
        EXPECT_FALSE(block->getLinkRects().empty());
    }

    TEST_F(Links, mentions)
    {
        // one word holding the placeholder between other text
        const auto together = [this]
        {
            const TextWord word(Data::FStringView(source(QStringLiteral("hi@[123]!"))), TextWord::Space::None, Kind::Text,
                                LinkDetection::LINKS_ON, EmojiSizing::EMOJI_NORMAL);
            return std::make_unique<TextDrawingBlock>(std::vector<TextWord>{word}, nullptr, 0);
        };
        auto one = together();
        one->applyMentions({{QStringLiteral("123"), QStringLiteral("Ann")}});
        const auto& words = one->getWords();
        ASSERT_EQ(words.size(), 3u);
        EXPECT_EQ(words[0].getText(), "hi");
        EXPECT_EQ(words[1].getText(), "Ann");
        EXPECT_EQ(words[1].getText(TextWord::TextMode::Source), "@[123]");
        EXPECT_EQ(words[1].type, Kind::Mention);
        EXPECT_EQ(words[2].getText(), "!");
        for (const auto& w : words)
            EXPECT_EQ(w.space, TextWord::Space::None);

        auto two = together();
        two->applyMentionsForView({{QStringLiteral("123"), QStringLiteral("Ann Lee")}});
        ASSERT_EQ(two->getWords().size(), 3u);
        const auto& mention = two->getWords()[1];
        EXPECT_EQ(mention.type, Kind::Mention);
        ASSERT_EQ(mention.subwords.size(), 2u);
        EXPECT_EQ(mention.subwords[0].getText(), "Ann");
        EXPECT_EQ(mention.subwords[1].getText(), "Lee");
        // a name of two words is drawn in the link colour, as a name of one word is
        layOut(*two, 400);
        text_rendering_testing::RecordingDevice device;
        {
            QPainter p(&device);
            QPoint at;
            two->draw(p, at, ANCHOR_TOP);
        }
        for (const auto& t : device.engine.texts)
        {
            if (t.text.trimmed() == u"Ann" || t.text.trimmed() == u"Lee")
                EXPECT_EQ(t.color, QColor(Qt::blue)) << t.text.toStdString();
        }
        EXPECT_EQ(device.engine.words(), (QStringList{"hi", "Ann", "Lee", "!"}));

        // an id without a placeholder changes nothing
        auto none = makeBlock(QStringLiteral("hi there"));
        none->applyMentions({{QStringLiteral("9"), QStringLiteral("Zed")}});
        EXPECT_EQ(none->getWords().size(), 3u);
    }

    TEST_F(Links, rectanglesFollowAlignment)
    {
        const int width = 200;
        auto left = makeBlock(QStringLiteral("see example.com"));
        layOut(*left, width);
        ASSERT_EQ(left->getLinkRects().size(), 1u);
        const int lineWidth = int(getLineWidth(left->getLines().front()));
        for (const auto& [align, shift] : {std::pair{1, int((width - lineWidth) * 0.5)}, std::pair{2, width - lineWidth}})
        {
            auto b = makeBlock(QStringLiteral("see example.com"));
            layOut(*b, width, align);
            ASSERT_EQ(b->getLinkRects().size(), 1u);
            const QRect r = b->getLinkRects().front();
            EXPECT_EQ(r.x() - left->getLinkRects().front().x(), shift) << align;
            // the hand cursor and the click agree where the link is drawn
            const QPoint p = r.center();
            EXPECT_TRUE(b->isOverLink(p));
            EXPECT_EQ(b->getLink(p).target, "example.com");
            const auto word = b->getWordAt(p, false);
            ASSERT_TRUE(word);
            EXPECT_EQ(word->word.getText(), "example.com");
        }
        EXPECT_TRUE(left->getLink({at(1), 2}).target.isEmpty());
        EXPECT_FALSE(left->isOverLink({at(1), 2}));
    }

    TEST_F(Links, mentionNamesInGetLink)
    {
        const Data::MentionMap ann{{QStringLiteral("123"), QStringLiteral("Ann Lee")}};
        // broken over two lines: the whole name
        auto broken = makeBlock(QStringLiteral("@[123]"));
        broken->applyMentions(ann);
        layOut(*broken, at(5));
        ASSERT_EQ(broken->getLines().size(), 2u);
        ASSERT_FALSE(broken->getLinkRects().empty());
        for (const auto& r : broken->getLinkRects())
        {
            const auto hit = broken->getLink(r.center());
            EXPECT_EQ(hit.target, "@[123]");
            EXPECT_EQ(hit.text, "Ann Lee");
        }

        // the same user twice: the name once
        auto twice = makeBlock(QStringLiteral("@[123] and @[123]"));
        twice->applyMentions(ann);
        layOut(*twice, 400);
        ASSERT_EQ(twice->getLinkRects().size(), 2u);
        EXPECT_EQ(twice->getLink(twice->getLinkRects().front().center()).text, "Ann Lee");
    }

    TEST_F(Links, underlineStyles)
    {
        auto block = makeBlock(QStringLiteral("plain example.com under /start"), LinkDetection::LINKS_ON, {{ftype::underline, {18, 5}}});
        layOut(*block, 400, 0, LinkUnderlineMode::Underlined);
        const auto wordNamed = [&block](const QString& _text) -> const TextWord&
        {
            const auto& words = block->getLines().front();
            return *std::find_if(words.begin(), words.end(), [&_text](const TextWord& _w) { return _w.getText() == _text; });
        };
        // init follows the same rule
        EXPECT_TRUE(wordNamed("/start").font.underline());
        EXPECT_TRUE(wordNamed("example.com").font.underline());

        block->setLinksStyle(LinkUnderlineMode::Plain);
        EXPECT_FALSE(wordNamed("example.com").font.underline());
        EXPECT_TRUE(wordNamed("under").font.underline());
        EXPECT_FALSE(wordNamed("plain").font.underline());
        EXPECT_FALSE(wordNamed("/start").font.underline());

        block->setLinksStyle(LinkUnderlineMode::Underlined);
        EXPECT_TRUE(wordNamed("example.com").font.underline());
        EXPECT_TRUE(wordNamed("/start").font.underline());

        // a command whose link is not live is never underlined
        auto off = makeBlock(QStringLiteral("/start"));
        ASSERT_EQ(off->getWords().front().type, Kind::Command);
        off->getWords().front().linksVisible = LinkDetection::LINKS_OFF;
        layOut(*off, 400);
        off->setLinksStyle(LinkUnderlineMode::Underlined);
        EXPECT_FALSE(off->getLines().front().front().font.underline());
    }

    TEST_F(Links, blockListsUseTheDrawnTops)
    {
        BlocksVector blocks;
        blocks.push_back(makeBlock(QStringLiteral("first line")));
        blocks.push_back(makeBlock(QStringLiteral("go example.com")));
        for (const auto& b : blocks)
            layOut(*b, 400);
        const int interval = 10;
        const QRect inner = blocks[1]->getLinkRects().front();
        const QPoint p = inner.center() + QPoint(0, blocks[0]->cachedHeight() + interval);
        const auto hit = getBlocksLink(blocks, p, interval);
        EXPECT_EQ(hit.target, "example.com");
        EXPECT_EQ(hit.rect, inner.translated(0, blocks[0]->cachedHeight() + interval));

        // a click there runs the action of the same word
        bool hashtag = false;
        blocks.push_back(makeBlock(QStringLiteral("see #news")));
        layOut(*blocks.back(), 400);
        const int top = blocks[0]->cachedHeight() + blocks[1]->cachedHeight() + 2 * interval;
        blocksClicked(
            blocks, {at(6), top + 3}, [&hashtag](const QString& _tag) { hashtag = _tag == u"news"; }, interval);
        EXPECT_TRUE(hashtag);

        // applyLinksFont measures the links in the new font
        QFont big = font();
        big.setPixelSize(20);
        const int before = blocks[1]->desiredWidth();
        applyLinksFontToBlocks(blocks, big);
        EXPECT_GT(blocks[1]->desiredWidth(), before);
    }

    TEST_F(Links, paragraphsForwardLinks)
    {
        BlocksVector inner;
        inner.push_back(makeBlock(QStringLiteral("quoted")));
        inner.push_back(makeBlock(QStringLiteral("go example.com")));
        TextDrawingParagraph quote(std::move(inner), ParagraphKind::Quote, true, 1);
        layOut(quote, 400);
        const auto& blocks = quote.getBlocks();
        const auto innerRect = blocks[1]->getLinkRects().front();
        const QPoint offset(quote.getMargins().left(), quote.getTopSpacing() + blocks[0]->cachedHeight());
        const QPoint p = innerRect.center() + offset;

        EXPECT_TRUE(quote.getLinkRects().empty());
        EXPECT_TRUE(quote.isOverLink(p));
        const auto hit = quote.getLink(p);
        EXPECT_EQ(hit.target, "example.com");
        // the rectangle lies over the text as drawn
        EXPECT_EQ(hit.rect, innerRect.translated(offset));
        EXPECT_TRUE(hit.rect.contains(p));

        const bool underlined = blocks[1]->getWords()[2].font.underline();
        quote.setLinksStyle(underlined ? LinkUnderlineMode::Plain : LinkUnderlineMode::Underlined);
        EXPECT_EQ(blocks[1]->getWords()[2].font.underline(), underlined);
    }
    TEST_F(Links, hitTestsAgreeAcrossBlocks)
    {
        // a plain block, a block with a link and a hashtag, a quote holding the same
        const int interval = 10;
        BlocksVector blocks;
        blocks.push_back(makeBlock(QStringLiteral("first")));
        blocks.push_back(makeBlock(QStringLiteral("#news example.com")));
        BlocksVector inner;
        inner.push_back(makeBlock(QStringLiteral("#news example.com")));
        blocks.push_back(std::make_unique<TextDrawingParagraph>(std::move(inner), ParagraphKind::Quote, false, 1));
        int top = 0;
        std::vector<int> tops;
        for (const auto& b : blocks)
        {
            layOut(*b, 400);
            tops.push_back(top);
            top += b->cachedHeight() + interval;
        }
        const auto& quote = static_cast<const TextDrawingParagraph&>(*blocks[2]);
        for (const size_t index : {1u, 2u})
        {
            SCOPED_TRACE(index);
            const int left = index == 2 ? quote.getMargins().left() : 0;
            const int y = tops[index] + 4;
            const QPoint overLink(left + at(8), y);
            const QPoint overTag(left + at(2), y);

            const auto hit = getBlocksLink(blocks, overLink, interval);
            EXPECT_EQ(hit.target, "example.com");
            EXPECT_TRUE(hit.rect.contains(overLink));

            // a double click on a live link selects nothing
            bool doubled = true;
            blocksDoubleClicked(
                blocks, overLink, false, [&doubled](bool _r) { doubled = _r; }, interval);
            EXPECT_FALSE(doubled);
            EXPECT_FALSE(blocks[index]->isSelected());

            QString tag;
            blocksClicked(
                blocks, overTag, [&tag](const QString& _t) { tag = _t; }, interval);
            EXPECT_EQ(tag, "news");

            // a drag over the link selects it in its own block only
            selectBlocks(blocks, overLink - QPoint(at(1), 0), overLink, interval);
            for (size_t k = 0; k < blocks.size(); ++k)
                EXPECT_EQ(blocks[k]->isSelected(), k == index) << k;
            clearBlocksSelection(blocks);
        }
    }
} // namespace block_links_test
