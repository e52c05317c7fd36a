#include <QImage>
#include <QPainter>

#include "gui/controls/textrendering/tests/recording_device.h"
#include "gui/main_window/history_control/MessageStyle.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/main_window/history_control/complex_message/GenericBlock.h"
#include "gui/main_window/history_control/complex_message/TextBlock.h"
#include "gui/main_window/history_control/tests/history_fixture.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/bubble_path.h"

namespace complex_item_drawing_test_detail
{
    using history_testing::HistoryTest;
    using namespace Ui::ComplexMessage;
    using Styling::StyleVariable;

    // A block of a fixed height that may draw without a bubble (an image, say).
    class PlainBlock : public GenericBlock
    {
    public:
        PlainBlock(ComplexMessageItem* _item, int _type, bool _bubble)
            : GenericBlock(_item, QStringLiteral("plain"), MenuFlagNone, false), type_(_type)
        {
            setBubbleRequired(_bubble);
        }

        int getContentType() const override { return type_; }
        Data::FString getSelectedText(bool, TextDestination) const override { return getSourceText(); }
        bool isAllSelected() const override { return false; }
        void updateStyle() override {}
        int desiredWidth(int) const override { return 200; }
        IItemBlockLayout* getBlockLayout() const override { return nullptr; }
        QRect setBlockGeometry(const QRect& _rect) override
        {
            rect_ = QRect(_rect.topLeft(), QSize(_rect.width(), 120));
            setGeometry(rect_);
            return rect_;
        }
        QRect getBlockGeometry() const override { return rect_; }

    protected:
        void drawBlock(QPainter&, const QRect&, const QColor&) override {}
        void initialize() override {}

    private:
        int type_;
        QRect rect_;
    };

    // Wallpaper 1 is the light default, 7 asks for bordered bubbles.
    const QByteArray borderMeta = R"({
        "style": {"chat_primary": "#ffffff", "chat_secondary": "#dcf8c6", "ghost_quaternary": "#00000020"},
        "themes": [{"id": "default", "name": "Blue", "defaultWallpaperLight": 1, "defaultWallpaperDark": 2,
                    "style": {"light": {"primary": "#3f8ae0"}, "dark": {"primary": "#1984fa"}}}],
        "wallpapers": [
            {"id": 1, "themes": ["*"], "color": "#f6f6f6"},
            {"id": 2, "themes": ["*"], "color": "#1c1c1d"},
            {"id": 7, "themes": ["*"], "color": "#000000", "need_border": true}
        ]})";

    class ComplexItemDrawingTest : public HistoryTest
    {
    protected:
        std::unique_ptr<ComplexMessageItem> makeItem(bool _outgoing, const QString& _chat = QStringLiteral("peer@uin"))
        {
            Data::MessageBuddy msg;
            msg.aimId = _chat;
            msg.id = 11;
            msg.setOutgoing(_outgoing);
            return std::make_unique<ComplexMessageItem>(nullptr, msg);
        }

        void useBorderMeta()
        {
            Styling::resetThemesContainerForTests();
            applySettings(borderMeta, {styles_testing::storedValue("scheme", "0")});
            ASSERT_EQ(themes().getGlobalWallpaperId().id(), QStringLiteral("1"));
        }

        static void place(ComplexMessageItem* _item)
        {
            _item->resize(800, 300);
            _item->updateSize();
        }

        static void paint(ComplexMessageItem* _item)
        {
            QImage image(_item->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            _item->drawButtons(p, QColor());
            _item->drawBubble(p, QColor());
        }
    };

    TEST_F(ComplexItemDrawingTest, BubbleCornerFlagsFollowTheChain)
    {
        struct Case
        {
            bool outgoing;
            bool prev;
            bool next;
            int flags;
        };
        const Case cases[] = {
            {false, false, false, 15}, {true, false, false, 15},  {true, true, false, 47}, {false, true, false, 31},
            {true, false, true, 79},   {false, false, true, 143}, {true, true, true, 111}, {false, true, true, 159},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "outgoing " << c.outgoing << " prev " << c.prev << " next " << c.next);
            auto item = makeItem(c.outgoing);
            item->setBlocks({new TextBlock(item.get(), Data::FString(QStringLiteral("hi")))});
            item->setChainedToPrev(c.prev);
            item->setChainedToNext(c.next);
            EXPECT_EQ(item->bubbleCornerFlags(), c.flags);
        }
    }

    TEST_F(ComplexItemDrawingTest, SenderNameAloneGetsASquareBottomedBubbleWithoutShadow)
    {
        auto item = makeItem(false, QStringLiteral("group@chat.agent"));
        auto block = new PlainBlock(item.get(), blockFileSharing, false);
        item->setBlocks({block});
        item->setSenderName(QStringLiteral("Ann"));
        item->setHasSenderName(true);
        item->setChainedToPrev(true);
        item->setChainedToNext(true);
        place(item.get());

        EXPECT_FALSE(item->needsBubble());
        EXPECT_TRUE(item->drawsSenderHeader());
        // 31 + 128 without the bottom corners
        EXPECT_EQ(item->bubbleCornerFlags(), 19);
        EXPECT_FALSE(item->hasBubbleShadow());

        paint(item.get());
        const auto bubble = item->getBubbleGeometry();
        EXPECT_EQ(item->getCachedBubbleRect(), bubble);
        const auto drawn = item->getBubblePath().boundingRect().toRect();
        EXPECT_EQ(drawn.top(), bubble.top());
        EXPECT_EQ(drawn.height(), bubble.height() - block->getBlockGeometry().height());

        // without the name nothing is drawn behind the picture
        item->setHasSenderName(false);
        EXPECT_FALSE(item->drawsSenderHeader());
    }

    TEST_F(ComplexItemDrawingTest, WhenARowNeedsABubble)
    {
        const std::vector<Data::ButtonInfo> oneButton(1);
        struct Case
        {
            const char* name;
            std::vector<std::pair<int, bool>> blocks;
            bool buttons;
            bool expected;
        };
        const Case cases[] = {
            {"two blocks", {{blockFileSharing, false}, {blockFileSharing, false}}, false, true},
            {"one block that asks for it", {{blockText, true}}, false, true},
            {"one picture", {{blockFileSharing, false}}, false, false},
            {"one picture with buttons", {{blockFileSharing, false}}, true, true},
            {"a single sticker with buttons", {{blockSticker, false}}, true, false},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            auto item = makeItem(false);
            std::vector<IItemBlock*> blocks;
            for (const auto& [type, bubble] : c.blocks)
                blocks.push_back(new PlainBlock(item.get(), type, bubble));
            item->setBlocks(std::move(blocks));
            if (c.buttons)
                item->setButtons({oneButton});
            EXPECT_EQ(item->needsBubble(), c.expected);
        }
    }

    TEST_F(ComplexItemDrawingTest, OnlyIncomingBubblesGetABorderWhereTheWallpaperAsksForOne)
    {
        useBorderMeta();
        const QString chat = QStringLiteral("bordered@chat.agent");
        auto incoming = makeItem(false, chat);
        auto outgoing = makeItem(true, chat);
        EXPECT_FALSE(incoming->hasBubbleBorder());
        EXPECT_TRUE(incoming->hasBubbleShadow());

        themes().setContactWallpaper(chat, Styling::WallpaperId(QStringLiteral("7")));
        ASSERT_TRUE(Styling::getParameters(chat).isChatWallpaperBorderNeeded());
        EXPECT_TRUE(incoming->hasBubbleBorder());
        EXPECT_FALSE(incoming->hasBubbleShadow());
        EXPECT_FALSE(outgoing->hasBubbleBorder());
        EXPECT_TRUE(outgoing->hasBubbleShadow());
    }

    TEST_F(ComplexItemDrawingTest, ButtonFillAndCaptionFollowSideStyleAndWallpaper)
    {
        useBorderMeta();
        const QString chat = QStringLiteral("bots@chat.agent");
        EXPECT_EQ(ComplexMessageItem::buttonColor(chat, false, false, false).alpha(), 178);
        EXPECT_EQ(ComplexMessageItem::buttonColor(chat, true, false, false).alpha(), 178);
        EXPECT_EQ(ComplexMessageItem::buttonColor(chat, false, false, false).rgb(),
                  Styling::getParameters().getColor(StyleVariable::CHAT_PRIMARY).rgb());
        EXPECT_EQ(ComplexMessageItem::buttonColor(chat, true, true, true).rgb(),
                  Styling::getParameters().getColor(StyleVariable::CHAT_SECONDARY).rgb());

        using Style = Data::ButtonInfo::Style;
        struct Case
        {
            Style style;
            bool outgoing;
            StyleVariable onDefault;
            StyleVariable onOther;
        };
        const Case cases[] = {
            {Style::PRIMARY, false, StyleVariable::TEXT_PRIMARY, StyleVariable::TEXT_PRIMARY},
            {Style::PRIMARY, true, StyleVariable::TEXT_PRIMARY, StyleVariable::TEXT_PRIMARY},
            {Style::ATTENTION, false, StyleVariable::SECONDARY_ATTENTION, StyleVariable::SECONDARY_ATTENTION},
            {Style::BASE, true, StyleVariable::GHOST_PRIMARY_INVERSE, StyleVariable::GHOST_PRIMARY_INVERSE},
            {Style::BASE, false, StyleVariable::BASE_PRIMARY, StyleVariable::GHOST_PRIMARY_INVERSE},
        };
        for (const auto& c : cases)
            EXPECT_EQ(ComplexMessageItem::buttonTextStyle(c.style, chat, c.outgoing).role, c.onDefault) << int(c.style) << c.outgoing;

        themes().setContactWallpaper(chat, Styling::WallpaperId(QStringLiteral("7")));
        EXPECT_EQ(ComplexMessageItem::buttonColor(chat, false, false, false).alpha(), 229);
        EXPECT_EQ(ComplexMessageItem::buttonColor(chat, false, true, false).alpha(), 229);
        for (const auto& c : cases)
            EXPECT_EQ(ComplexMessageItem::buttonTextStyle(c.style, chat, c.outgoing).role, c.onOther) << int(c.style) << c.outgoing;
        EXPECT_FALSE(ComplexMessageItem::buttonTextStyle(Style::BASE, chat, false).icon.isNull());
    }

    TEST_F(ComplexItemDrawingTest, ButtonRowsSplitIntoEqualColumnsWithSeparatorsBetween)
    {
        auto item = makeItem(false);
        item->setBlocks({new TextBlock(item.get(), Data::FString(QStringLiteral("Pick one")))});
        Data::ButtonInfo b;
        b.text = QStringLiteral("Yes");
        item->setButtons({{b, b, b}, {b}});
        item->setTime(1700000000);
        place(item.get());

        text_rendering_testing::RecordingDevice device;
        {
            QPainter p(&device);
            item->drawButtons(p, QColor());
        }

        const auto bubble = item->getBubbleGeometry();
        const auto& rows = item->getButtons();
        ASSERT_EQ(rows.size(), 2u);
        ASSERT_EQ(rows[0].size(), 3u);
        const int w = Ui::MessageStyle::getBorderWidth();
        for (const auto& button : rows[0])
        {
            EXPECT_NEAR(button.rect.width(), bubble.width() / 3 - 2 * w, 1);
            EXPECT_EQ(button.rect.top(), bubble.bottom() + 1 + w);
            EXPECT_EQ(button.rect.height(), Ui::MessageStyle::getButtonsRowHeight() - 2 * w);
        }
        EXPECT_LT(rows[0][0].rect.right(), rows[0][1].rect.left());
        EXPECT_LT(rows[0][1].rect.right(), rows[0][2].rect.left());
        const auto full = rows[1][0].rect;
        EXPECT_EQ(full, QRect(bubble.left(), bubble.bottom() + 1 + Ui::MessageStyle::getButtonsRowHeight(), bubble.width(),
                              Ui::MessageStyle::getButtonsRowHeight())
                            .adjusted(w, w, -w, -w));

        int vertical = 0;
        int horizontal = 0;
        for (const auto& line : device.engine.lines)
        {
            if (line.x1() == line.x2())
                ++vertical;
            else if (line.y1() == line.y2())
            {
                ++horizontal;
                // between the rows, never after the last one
                EXPECT_EQ(int(line.y1()), bubble.bottom() + 1 + Ui::MessageStyle::getButtonsRowHeight());
            }
        }
        EXPECT_EQ(vertical, 2);
        EXPECT_EQ(horizontal, 1);
    }

    TEST_F(ComplexItemDrawingTest, ButtonsUnderASingleStickerHangFree)
    {
        auto item = makeItem(false);
        item->setBlocks({new PlainBlock(item.get(), blockSticker, false)});
        Data::ButtonInfo b;
        b.text = QStringLiteral("Like");
        item->setButtons({{b}});
        place(item.get());
        ASSERT_TRUE(item->isSingleSticker());

        text_rendering_testing::RecordingDevice device;
        {
            QPainter p(&device);
            item->drawButtons(p, QColor());
        }
        const auto bubble = item->getBubbleGeometry();
        const int w = Ui::MessageStyle::getBorderWidth();
        const int top = bubble.bottom() + 1 - Ui::MessageStyle::getBubbleVerPadding() + Ui::MessageStyle::getBorderRadius();
        EXPECT_EQ(item->getButtons()[0][0].rect,
                  QRect(bubble.left(), top, bubble.width(), Ui::MessageStyle::getButtonsRowHeight()).adjusted(w, w, -w, -w));
        EXPECT_TRUE(device.engine.lines.empty());
    }

    TEST(BubblePathTest, CornersPickTheirRadius)
    {
        const QRect rect(0, 0, 100, 60);
        EXPECT_EQ(Utils::messageBubblePath(rect, 12, 4, 0).boundingRect(), QRectF(rect));
        // a square corner is filled up to its point, a rounded one is not
        const auto rounded = Utils::messageBubblePath(rect, 8, 4, 15);
        EXPECT_EQ(rounded.boundingRect(), QRectF(0, 0, 100, 60));
        EXPECT_FALSE(rounded.contains(QPointF(1, 1)));
        EXPECT_TRUE(rounded.contains(QPointF(4, 4)));
        const auto smallTopLeft = Utils::messageBubblePath(rect, 20, 2, 15 | 16);
        EXPECT_TRUE(smallTopLeft.contains(QPointF(2, 2)));
        EXPECT_FALSE(smallTopLeft.contains(QPointF(98, 2)));
        const auto bottomOnly = Utils::messageBubblePath(rect, 12, 4, 12);
        EXPECT_TRUE(bottomOnly.contains(QPointF(0.5, 0.5)));
        EXPECT_FALSE(bottomOnly.contains(QPointF(0.5, 59.5)));
    }
} // namespace complex_item_drawing_test_detail
