#include "gui/main_window/history_control/MessageTimeWidget.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItemLayout.h"
#include "gui/main_window/history_control/complex_message/GenericBlock.h"
#include "gui/main_window/history_control/complex_message/GenericBlockLayout.h"
#include "gui/main_window/history_control/tests/history_fixture.h"
#include "gui/my_info.h"

namespace item_layout_test_detail
{
    using history_testing::HistoryTest;
    using namespace Ui::ComplexMessage;

    // A block of a fixed size whatever width it is offered (width -1: all of it).
    struct Shape
    {
        int type = blockText;
        QSize size = QSize(-1, 20);
        bool spacing = false;
        bool forward = false;
        bool codeOrText = false;
    };

    class FixedLayout : public GenericBlockLayout
    {
    public:
        explicit FixedLayout(QSize _size) : size_(_size) {}

    protected:
        QSize setBlockGeometryInternal(const QRect& _geometry) override
        {
            return QSize(size_.width() < 0 ? _geometry.width() : size_.width(), size_.height());
        }

    private:
        QSize size_;
    };

    class ShapeBlock : public GenericBlock
    {
    public:
        ShapeBlock(ComplexMessageItem* _item, const Shape& _shape)
            : GenericBlock(_item, QStringLiteral("shape"), MenuFlagNone, false), shape_(_shape), layout_(new FixedLayout(_shape.size))
        {
            setLayout(layout_);
        }

        int getContentType() const override { return shape_.type; }
        bool needsBlockSpacing() const override { return shape_.spacing; }
        bool isCodeOrTextOnly() const override { return shape_.codeOrText; }
        Data::Quote getQuote() const override
        {
            Data::Quote q;
            q.isForward = shape_.forward;
            return q;
        }
        Data::FString getSelectedText(bool, TextDestination) const override { return {}; }
        bool isAllSelected() const override { return false; }
        void updateStyle() override {}
        IItemBlockLayout* getBlockLayout() const override { return layout_; }

    protected:
        void drawBlock(QPainter&, const QRect&, const QColor&) override {}
        void initialize() override {}

    private:
        Shape shape_;
        FixedLayout* layout_;
    };

    class ItemLayoutTest : public HistoryTest
    {
    protected:
        std::unique_ptr<ComplexMessageItem> makeItem(const std::vector<Shape>& _shapes, bool _outgoing, bool _avatar = false)
        {
            Data::MessageBuddy msg;
            msg.aimId = QStringLiteral("peer@uin");
            msg.id = 3;
            msg.setOutgoing(_outgoing);
            msg.setHasAvatar(_avatar);
            auto item = std::make_unique<ComplexMessageItem>(nullptr, msg);
            item->setHasAvatar(_avatar);
            std::vector<IItemBlock*> blocks;
            for (const auto& s : _shapes)
                blocks.push_back(new ShapeBlock(item.get(), s));
            item->setBlocks(std::move(blocks));
            return item;
        }

        static ComplexMessageItemLayout* layOut(ComplexMessageItem* _item, int _width = 600)
        {
            auto layout = _item->itemLayout();
            layout->setGeometry(QRect(0, 0, _width, 400));
            return layout;
        }

        static int gapBefore(ComplexMessageItem* _item, size_t _i)
        {
            const auto& b = _item->getBlocks();
            return b[_i]->getBlockGeometry().top() - b[_i - 1]->getBlockGeometry().bottom() - 1;
        }
    };

    TEST_F(ItemLayoutTest, ZeroSizedBlocksStillGiveAMinimumHeight)
    {
        auto item = makeItem({{blockOther, QSize(0, 0)}, {blockOther, QSize(0, 0)}}, false);
        EXPECT_GE(layOut(item.get())->sizeHint().height(), 36);
    }

    TEST_F(ItemLayoutTest, Margins)
    {
        auto out = makeItem({{blockText, QSize(-1, 20)}}, true);
        const auto outBubble = layOut(out.get())->getBubbleRect();
        EXPECT_EQ(outBubble.left(), 136);
        EXPECT_EQ(600 - outBubble.right() - 1, 32);

        auto in = makeItem({{blockText, QSize(-1, 20)}}, false);
        EXPECT_EQ(layOut(in.get())->getBubbleRect().left(), 54);
    }

    TEST_F(ItemLayoutTest, BubbleLimit)
    {
        auto text = makeItem({{blockText, QSize(-1, 20)}}, false);
        EXPECT_EQ(layOut(text.get(), 3000)->getBubbleRect().width(), 600);
        auto code = makeItem({{blockCode, QSize(-1, 20), false, false, true}}, false);
        EXPECT_EQ(layOut(code.get(), 3000)->getBubbleRect().width(), 1100);
    }

    TEST_F(ItemLayoutTest, GapsBetweenBlocks)
    {
        const Shape file{blockFileSharing, QSize(-1, 30), true};
        auto files = makeItem({file, file}, false);
        layOut(files.get());
        EXPECT_EQ(gapBefore(files.get(), 1), 16);

        auto afterQuote = makeItem({{blockQuote, QSize(-1, 30)}, file}, false);
        layOut(afterQuote.get());
        EXPECT_EQ(gapBefore(afterQuote.get(), 1), 4);

        auto afterForward = makeItem({{blockQuote, QSize(-1, 30), false, true}, {blockText, QSize(-1, 20)}}, false);
        layOut(afterForward.get());
        EXPECT_EQ(gapBefore(afterForward.get(), 1), 8);
    }

    TEST_F(ItemLayoutTest, ForwardQuoteIsWidenedOnBothSides)
    {
        auto item = makeItem({{blockQuote, QSize(-1, 30), false, true}, {blockText, QSize(-1, 20)}}, false);
        layOut(item.get());
        const auto quote = item->getBlocks()[0]->getBlockGeometry();
        const auto text = item->getBlocks()[1]->getBlockGeometry();
        EXPECT_EQ(quote.left(), text.left() - 4);
        EXPECT_EQ(quote.right(), text.right() + 4);
    }

    TEST_F(ItemLayoutTest, WithoutBubbleOutgoingBlockIsRightAligned)
    {
        auto item = makeItem({{blockSticker, QSize(100, 100)}}, true);
        // a block that needs no bubble
        static_cast<GenericBlock*>(item->getBlocks()[0])->setBubbleRequired(false);
        auto layout = layOut(item.get());
        EXPECT_EQ(item->getBlocks()[0]->getBlockGeometry().right() + 1, 600 - 32);
        EXPECT_EQ(layout->getBlocksRect().width(), 100);
    }

    TEST_F(ItemLayoutTest, AvatarEndsAtTheBubbleBottom)
    {
        auto item = makeItem({{blockText, QSize(-1, 80)}}, false, true);
        auto layout = layOut(item.get());
        const auto avatar = layout->getAvatarRect();
        const auto bubble = layout->getBubbleRect();
        EXPECT_EQ(avatar.size(), QSize(32, 36));
        EXPECT_EQ(avatar.bottom(), bubble.bottom());
        EXPECT_EQ(bubble.left(), avatar.right() + 1 + 6);
    }
} // namespace item_layout_test_detail
