#include <gtest/gtest.h>

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include "gui/controls/textrendering/TextDrawingParagraph.h"
#include "gui/controls/textrendering/TextRenderingUtils.h"
#include "gui/utils/utils.h"
#include "gui/controls/textrendering/tests/recording_device.h"
#include "tests/gui_support/gui_test_support.h"

namespace paragraph_test
{
    using namespace Ui::TextRendering;

    QFont font()
    {
        QFont f(QStringLiteral("DejaVu Sans Mono"));
        f.setPixelSize(10);
        return f;
    }

    using text_rendering_testing::RecordingDevice;
    using text_rendering_testing::RecordingEngine;

    class Paragraph : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { testing_support::initEmojiCatalogue(); }

        std::unique_ptr<TextDrawingBlock> makeBlock(const QString& _text)
        {
            sources_.push_back(std::make_unique<Data::FString>(_text));
            return std::make_unique<TextDrawingBlock>(Data::FStringView(*sources_.back()), 0, LinkDetection::LINKS_ON);
        }

        BlocksVector makeBlocks(const QStringList& _texts)
        {
            BlocksVector blocks;
            for (const auto& t : _texts)
                blocks.push_back(makeBlock(t));
            return blocks;
        }

        static void prepare(BaseDrawingBlock& _block)
        {
            _block.init(font(), font(), Qt::black, Qt::blue, Qt::yellow, Qt::green, 0, EmojiSizing::EMOJI_NORMAL, LinkUnderlineMode::Plain,
                        false);
        }

        static RecordingEngine& draw(RecordingDevice& _device, BaseDrawingBlock& _block, QPoint _at = {0, 0})
        {
            QPainter painter(&_device);
            _block.draw(painter, _at, 0);
            return _device.engine;
        }

        std::vector<std::unique_ptr<Data::FString>> sources_;
    };

    // A block that counts its layouts.
    class CountingBlock : public TextDrawingBlock
    {
    public:
        using TextDrawingBlock::TextDrawingBlock;
        int getHeight(int _width, int _lineSpacing, MeasureMode _callType, bool _severalBlocks) override
        {
            ++layouts;
            return TextDrawingBlock::getHeight(_width, _lineSpacing, _callType, _severalBlocks);
        }
        int layouts = 0;
    };

    TEST_F(Paragraph, quoteBar)
    {
        ASSERT_EQ(Utils::scaleValue(4), 4);
        TextDrawingParagraph quote(makeBlocks({"first", "second"}), ParagraphKind::Quote, false, 1);
        prepare(quote);
        const int height = quote.getHeight(300, 0, MeasureMode::Again, false);
        EXPECT_EQ(quote.getMargins().left(), 16);

        RecordingDevice device;
        const auto& drawn = draw(device, quote, {0, 20});
        const auto bar = std::find_if(drawn.fills.begin(), drawn.fills.end(),
                                      [](const RecordingEngine::Fill& _r) { return _r.color.isValid() && _r.rect.width() == 4; });
        ASSERT_NE(bar, drawn.fills.end());
        EXPECT_EQ(bar->rect, QRectF(0, 20, 4, height));
        for (const auto& t : drawn.texts)
            EXPECT_GE(t.pos.x(), 16) << qPrintable(t.text);
    }

    TEST_F(Paragraph, orderedList)
    {
        TextDrawingParagraph list(makeBlocks({"one", "two", "three"}), ParagraphKind::OrderedList, false, 5);
        prepare(list);
        list.getHeight(300, 0, MeasureMode::Again, false);
        EXPECT_EQ(list.getMargins().left(), 32);
        EXPECT_EQ(list.getEndIndex(), 7);
        EXPECT_EQ(list.getSelectedStartIndex(), 1);
        list.getBlocks()[1]->selectAll();
        list.getBlocks()[2]->selectAll();
        EXPECT_EQ(list.getSelectedStartIndex(), 6);

        RecordingDevice device;
        const auto& drawn = draw(device, list);
        QStringList numbers;
        for (const auto& t : drawn.texts)
        {
            if (t.text.endsWith(u'.'))
            {
                numbers << t.text;
                EXPECT_LT(t.pos.x(), 32);
            }
        }
        EXPECT_EQ(numbers, (QStringList{"5.", "6.", "7."}));

        BlocksVector many;
        for (int i = 0; i < 1000; ++i)
            many.push_back(makeBlock(QStringLiteral("x")));
        EXPECT_EQ(TextDrawingParagraph(std::move(many), ParagraphKind::OrderedList, false, 1).getMargins().left(), 40);
    }

    TEST_F(Paragraph, codeFrameAndTopMargin)
    {
        TextDrawingParagraph code(makeBlocks({"x"}), ParagraphKind::Pre, false, 1);
        prepare(code);
        EXPECT_TRUE(code.getBlocks().front()->getWords().front().styles & int(core::data::format_type::inline_code));
        EXPECT_EQ(code.desiredWidth(), Utils::scaleValue(30));
        const int height = code.getHeight(200, 0, MeasureMode::Again, false);
        RecordingDevice device;
        const auto& drawn = draw(device, code);
        ASSERT_FALSE(drawn.paths.empty());
        // the filled frame: the cached width, the content and both 4-pixel margins
        EXPECT_EQ(drawn.paths.front(), QRectF(0, 0, 200, height));
        EXPECT_EQ(height, code.getBlocks().front()->cachedHeight() + 8);

        TextDrawingParagraph plain(makeBlocks({"quoted"}), ParagraphKind::Quote, false, 1);
        TextDrawingParagraph lowered(makeBlocks({"quoted"}), ParagraphKind::Quote, true, 1);
        prepare(plain);
        prepare(lowered);
        const int plainHeight = plain.getHeight(200, 0, MeasureMode::Again, false);
        EXPECT_EQ(lowered.getHeight(200, 0, MeasureMode::Again, false), plainHeight + Utils::scaleValue(6));
        RecordingDevice loweredDevice;
        const auto& bars = draw(loweredDevice, lowered).fills;
        ASSERT_FALSE(bars.empty());
        EXPECT_EQ(bars.front().rect.top(), Utils::scaleValue(6));
        QPoint after(0, 0);
        QPainter painter(&loweredDevice);
        lowered.draw(painter, after, 0);
        EXPECT_EQ(after.y(), plainHeight + Utils::scaleValue(6));
    }

    TEST_F(Paragraph, layoutCacheAndElision)
    {
        BlocksVector blocks;
        sources_.push_back(std::make_unique<Data::FString>(QStringLiteral("some words here")));
        blocks.push_back(std::make_unique<CountingBlock>(Data::FStringView(*sources_.back()), 0, LinkDetection::LINKS_ON));
        auto* counting = static_cast<CountingBlock*>(blocks.front().get());
        blocks.push_back(makeBlock(QStringLiteral("more words")));
        TextDrawingParagraph quote(std::move(blocks), ParagraphKind::Quote, false, 1);
        prepare(quote);
        const int first = quote.getHeight(300, 0, MeasureMode::Cached, false);
        const int layouts = counting->layouts;
        EXPECT_EQ(quote.getHeight(300, 0, MeasureMode::Cached, false), first);
        EXPECT_EQ(counting->layouts, layouts);
        quote.getHeight(300, 0, MeasureMode::Again, false);
        EXPECT_GT(counting->layouts, layouts);

        // the first block elided: the next is told text before it was cut
        quote.elide(16 + 40, false);
        EXPECT_TRUE(quote.getBlocks()[0]->isElided());
        // (a block hidden by the cut above it keeps no words)
        EXPECT_TRUE(static_cast<const BaseDrawingBlock&>(*quote.getBlocks()[1]).getWords().empty());
        EXPECT_TRUE(quote.isElided());
    }

    TEST_F(Paragraph, blockListHeights)
    {
        EXPECT_EQ(getBlocksHeight({}, 300, -1, 0, 10, MeasureMode::Again), 0);

        BlocksVector blocks = makeBlocks({"one", "two"});
        for (const auto& b : blocks)
            prepare(*b);
        const int h = blocks[0]->getHeight(300, 0, MeasureMode::Again, false);
        EXPECT_EQ(getBlocksHeight(blocks, 300, -1, 0, 10, MeasureMode::Again), 2 * h + 10);
        // the second block does not fit: the first alone
        EXPECT_EQ(getBlocksHeight(blocks, 300, h + 15, 0, 10, MeasureMode::Again), h);
        // the first block is taller than the limit: nothing, never a negative height
        EXPECT_EQ(getBlocksHeight(blocks, 300, h - 1, 0, 10, MeasureMode::Again), 0);
        EXPECT_EQ(getBlocksHeight(blocks, 0, -1, 0, 10, MeasureMode::Again), 0);

        // an empty paragraph is its spacing and margins
        TextDrawingParagraph empty({}, ParagraphKind::Pre, true, 1);
        EXPECT_EQ(empty.getHeight(100, 0, MeasureMode::Again, false), Utils::scaleValue(6) + 8);
        EXPECT_TRUE(empty.getWords().empty());
        EXPECT_EQ(empty.getFirstLineHeight(), 0);
    }
} // namespace paragraph_test
