#include <QApplication>
#include <QClipboard>
#include <QTimer>

#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/main_window/history_control/complex_message/GenericBlock.h"
#include "gui/main_window/history_control/complex_message/GenericBlockLayout.h"
#include "gui/main_window/history_control/complex_message/TextBlock.h"
#include "gui/main_window/history_control/tests/history_fixture.h"
#include "gui/my_info.h"
#include "gui/utils/SelectionManager.h"
#include "gui/utils/utils.h"

namespace generic_block_test_detail
{
    using history_testing::HistoryTest;
    using namespace Ui::ComplexMessage;

    const QString chat = QStringLiteral("peer@uin");

    // A block of a fixed size whose hooks are counted.
    class CountingBlock : public GenericBlock
    {
    public:
        class Layout : public GenericBlockLayout
        {
        public:
            QSize content{100, 40};

        protected:
            QSize setBlockGeometryInternal(const QRect&) override { return content; }
        };

        CountingBlock(ComplexMessageItem* _item, const QString& _text, int _type = blockOther, bool _unloading = false)
            : GenericBlock(_item, _text, MenuFlagNone, _unloading), type_(_type), layout_(new Layout())
        {
            setLayout(layout_);
        }

        int getContentType() const override { return type_; }
        Data::FString getSelectedText(bool, TextDestination) const override { return getSourceText(); }
        bool isAllSelected() const override { return isSelected(); }
        void updateStyle() override {}
        IItemBlockLayout* getBlockLayout() const override { return layout_; }
        bool isCenterAligned() const override { return centred; }
        QString getPlaceholderText() const override { return placeholder.isEmpty() ? GenericBlock::getPlaceholderText() : placeholder; }

        int initializeCalls = 0;
        int restoreCalls = 0;
        int releaseCalls = 0;
        int drawCalls = 0;
        int copyLinkCalls = 0;
        bool centred = false;
        QString placeholder;

    protected:
        void drawBlock(QPainter&, const QRect&, const QColor&) override { ++drawCalls; }
        void initialize() override { ++initializeCalls; }
        void restoreResources() override { ++restoreCalls; }
        void releaseResources() override { ++releaseCalls; }
        void onMenuCopyLink() override { ++copyLinkCalls; }

    private:
        int type_;
        Layout* layout_;
    };

    class GenericBlockTest : public HistoryTest
    {
    protected:
        void SetUp() override
        {
            HistoryTest::SetUp();
            Ui::getMyInfo()->setAimId(QStringLiteral("me@uin"));
        }

        void TearDown() override
        {
            Utils::getSelectionManager()->clear();
            HistoryTest::TearDown();
        }

        std::unique_ptr<ComplexMessageItem> makeItem(bool _outgoing)
        {
            Data::MessageBuddy msg;
            msg.aimId = chat;
            msg.id = 42;
            msg.setOutgoing(_outgoing);
            auto item = std::make_unique<ComplexMessageItem>(nullptr, msg);
            item->resize(600, 400);
            return item;
        }

        void paint(QWidget* _w)
        {
            QImage image(_w->size(), QImage::Format_ARGB32_Premultiplied);
            _w->render(&image);
        }
    };

    TEST_F(GenericBlockTest, ActivationInitialisesOnceAndRestoresEachTime)
    {
        auto item = makeItem(false);
        auto block = new CountingBlock(item.get(), QStringLiteral("x"));
        block->resize(100, 40);
        paint(block);
        EXPECT_EQ(block->drawCalls, 0);
        EXPECT_EQ(block->initializeCalls, 0);

        block->onActivityChanged(true);
        block->onActivityChanged(true);
        EXPECT_EQ(block->initializeCalls, 1);
        EXPECT_EQ(block->restoreCalls, 2);
        paint(block);
        EXPECT_EQ(block->drawCalls, 1);
    }

    TEST_F(GenericBlockTest, InactiveBlockReleasesItsResourcesAfterTheDelayUnlessActivatedAgain)
    {
        auto item = makeItem(false);
        auto kept = new CountingBlock(item.get(), QStringLiteral("x"), blockOther, false);
        kept->onActivityChanged(false);
        EXPECT_EQ(kept->resourcesUnloadingTimer(), nullptr);

        auto block = new CountingBlock(item.get(), QStringLiteral("x"), blockOther, true);
        block->onActivityChanged(false);
        auto timer = block->resourcesUnloadingTimer();
        ASSERT_NE(timer, nullptr);
        EXPECT_TRUE(timer->isActive());
        EXPECT_TRUE(timer->isSingleShot());
        EXPECT_EQ(timer->interval(), 5000);

        block->onActivityChanged(true);
        EXPECT_FALSE(timer->isActive());
        EXPECT_EQ(block->releaseCalls, 0);

        block->onActivityChanged(false);
        timer->stop();
        Q_EMIT timer->timeout({});
        EXPECT_EQ(block->releaseCalls, 1);
    }

    TEST_F(GenericBlockTest, ClickNeedsPressAndReleaseAtTheSamePixel)
    {
        auto item = makeItem(false);
        auto block = new CountingBlock(item.get(), QStringLiteral("x"));
        block->resize(100, 40);
        int clicks = 0;
        QObject::connect(block, qOverload<>(&GenericBlock::clicked), [&clicks] { ++clicks; });
        controls_testing::press(block, Qt::LeftButton, QPoint(10, 10));
        controls_testing::release(block, Qt::LeftButton, QPoint(11, 10));
        EXPECT_EQ(clicks, 0);
        controls_testing::press(block, Qt::LeftButton, QPoint(10, 10));
        controls_testing::release(block, Qt::LeftButton, QPoint(10, 10));
        EXPECT_EQ(clicks, 1);
    }

    TEST_F(GenericBlockTest, DragBandSelectsOverHalfOfTheBlock)
    {
        struct Case
        {
            const char* name;
            int bandHeight; // from the block's top, of its 100 pixels
            bool topToBottom;
            bool selected;
        };
        const Case cases[] = {
            {"exactly half", 50, true, false},
            {"51 percent downward", 51, true, true},
            {"51 percent upward", 51, false, true},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            Utils::getSelectionManager()->clear();
            auto item = makeItem(false);
            auto block = new CountingBlock(item.get(), QStringLiteral("x"));
            block->setGeometry(0, 100, 200, 100);
            const QPoint top = block->mapToGlobal(QPoint(0, 0));
            const QPoint bottom = top + QPoint(0, c.bandHeight);
            const QPoint from = c.topToBottom ? top : bottom;
            const QPoint to = c.topToBottom ? bottom : top;

            block->selectByPos(from, to, c.topToBottom);

            EXPECT_EQ(block->isSelected(), c.selected);
            EXPECT_EQ(Utils::getSelectionManager()->isMultiselect(chat), c.selected);
            if (c.selected)
            {
                const int expected = c.topToBottom ? item->mapFromGlobal(to).y() - 2 : item->mapFromGlobal(from).y() + 2;
                EXPECT_EQ(item->multiselectTestY(), expected);
            }
        }
    }

    TEST_F(GenericBlockTest, ZeroHeightBlockDoesNotDivideByZero)
    {
        auto item = makeItem(false);
        auto block = new CountingBlock(item.get(), QStringLiteral("x"));
        block->setGeometry(0, 10, 200, 0);
        const QPoint p = block->mapToGlobal(QPoint(0, 0));
        block->selectByPos(p - QPoint(0, 5), p + QPoint(0, 5), true);
        EXPECT_FALSE(block->isSelected());
    }

    TEST_F(GenericBlockTest, ShareButtonSitsBesideTheBubble)
    {
        struct Case
        {
            const char* name;
            bool outgoing;
            bool shareButton;
            bool inBubble;
            QPoint expected;
        };
        // the block is placed at (50, 20), 100 x 40; the bubble is (40, 10, 200, 80)
        const QRect bubble(40, 10, 200, 80);
        const Case cases[] = {
            {"incoming, block", false, false, false, QPoint(149 + 8, 20)},
            {"incoming, bubble", false, false, true, QPoint(bubble.right() + 8, 20 - 4)},
            {"outgoing without a share button", true, false, false, QPoint(50, 20)},
            {"outgoing with a share button", true, true, false, QPoint(50 - 36, 20)},
            {"outgoing with a share button, bubble", true, true, true, QPoint(40 - 36, 16)},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            auto item = makeItem(c.outgoing);
            item->setHasShareButtonForTests(c.shareButton);
            auto block = new CountingBlock(item.get(), QStringLiteral("x"));
            block->setBlockGeometry(QRect(50, 20, 300, 60));
            EXPECT_EQ(block->getShareButtonPos(c.inBubble, bubble), c.expected);
        }
    }

    TEST_F(GenericBlockTest, StretchingACentredBlockShiftsIt)
    {
        auto item = makeItem(false);
        auto block = new CountingBlock(item.get(), QStringLiteral("x"));
        block->centred = true;
        block->setBlockGeometry(QRect(10, 20, 300, 60));
        block->stretchToWidth(300);
        EXPECT_EQ(block->getBlockGeometry(), QRect(110, 20, 100, 40));
        EXPECT_EQ(block->x(), 110);

        auto plain = new CountingBlock(item.get(), QStringLiteral("y"));
        plain->setBlockGeometry(QRect(10, 20, 300, 60));
        plain->stretchToWidth(300);
        EXPECT_EQ(plain->getBlockGeometry(), QRect(10, 20, 300, 40));
    }

    TEST_F(GenericBlockTest, MenuCommands)
    {
        struct Case
        {
            QString command;
            QString arg;
            bool handled;
        };
        const Case cases[] = {
            {QStringLiteral("open_in_browser"), QString(), false},
            {QStringLiteral("open_folder"), QString(), false},
            {QStringLiteral("open_profile"), QString(), false},
            {QStringLiteral("copy_file"), QString(), true},
            {QStringLiteral("save_as"), QString(), true},
            {QStringLiteral("save_to_cloud"), QString(), true},
            {QStringLiteral("open_in_cloud"), QString(), true},
            {QStringLiteral("Copy_Link"), QString(), false},
            {QStringLiteral("nonsense"), QStringLiteral("x"), false},
        };
        auto item = makeItem(false);
        auto block = new CountingBlock(item.get(), QStringLiteral("x"));
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.command.toStdString());
            QApplication::clipboard()->setText(QStringLiteral("before"));
            EXPECT_EQ(block->onMenuItemTriggered(makeCommandData(c.command, c.arg)), c.handled);
            EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
        }
        EXPECT_EQ(block->copyLinkCalls, 0);

        EXPECT_TRUE(block->onMenuItemTriggered(makeCommandData(QStringLiteral("copy_link"), QString())));
        EXPECT_EQ(block->copyLinkCalls, 1);

        EXPECT_TRUE(block->onMenuItemTriggered(makeCommandData(QStringLiteral("copy_link"), QStringLiteral("https://a.example/x"))));
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("https://a.example/x"));
        EXPECT_EQ(Utils::lastToastText(), QStringLiteral("Copied to clipboard"));
        EXPECT_EQ(block->copyLinkCalls, 1);

        EXPECT_TRUE(block->onMenuItemTriggered(makeCommandData(QStringLiteral("copy_email"), QStringLiteral("a@b.example"))));
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a@b.example"));
        EXPECT_EQ(Utils::lastToastText(), QStringLiteral("Email copied"));
    }

    TEST_F(GenericBlockTest, ReplacingABlockByItsPlaceholderMergesTheTexts)
    {
        auto item = makeItem(false);
        auto a = new TextBlock(item.get(), Data::FString(QStringLiteral("A")));
        auto file = new CountingBlock(item.get(), QStringLiteral("file.txt"), blockFileSharing);
        file->placeholder = QStringLiteral("[file]");
        auto b = new TextBlock(item.get(), Data::FString(QStringLiteral("B")));
        item->setBlocks({a, file, b});

        EXPECT_TRUE(item->replaceBlockWithSourceText(file));
        ASSERT_EQ(item->getBlocks().size(), 1u);
        EXPECT_EQ(item->getBlocks().front(), a);
        EXPECT_EQ(a->getSourceText().string(), QStringLiteral("A[file]B"));

        CountingBlock stranger(item.get(), QStringLiteral("elsewhere"));
        EXPECT_FALSE(item->replaceBlockWithSourceText(&stranger));
        EXPECT_EQ(item->getBlocks().size(), 1u);
    }
} // namespace generic_block_test_detail

namespace generic_block_lifetime_test_detail
{
    using history_testing::HistoryTest;
    using namespace Ui::ComplexMessage;

    using BlockLifetimeTest = HistoryTest;

    TEST_F(BlockLifetimeTest, DestroyedBlockLeavesTheItem)
    {
        Data::MessageBuddy msg;
        msg.aimId = QStringLiteral("peer@uin");
        auto item = std::make_unique<ComplexMessageItem>(nullptr, msg);
        auto a = new TextBlock(item.get(), Data::FString(QStringLiteral("A")));
        auto b = new TextBlock(item.get(), Data::FString(QStringLiteral("B")));
        item->setBlocks({a, b});
        item->onHoveredBlockChanged(b);

        delete b;
        ASSERT_EQ(item->getBlocks().size(), 1u);
        EXPECT_EQ(item->getBlocks().front(), a);
        EXPECT_EQ(item->getHoveredBlock(), nullptr);
        EXPECT_EQ(item->formatRecentsText(), QStringLiteral("A"));
    }
} // namespace generic_block_lifetime_test_detail
