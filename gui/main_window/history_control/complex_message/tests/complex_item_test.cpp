#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/main_window/history_control/MessageStyle.h"
#include "gui/main_window/history_control/MessageTimeWidget.h"
#include "gui/main_window/history_control/StickerInfo.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItemBuilder.h"
#include "gui/main_window/history_control/complex_message/GenericBlock.h"
#include "gui/main_window/history_control/complex_message/TextBlock.h"
#include "gui/main_window/history_control/tests/history_fixture.h"
#include "gui/my_info.h"
#include "gui/remote_config.h"

namespace complex_item_test_detail
{
    using history_testing::HistoryTest;
    using namespace Ui::ComplexMessage;
    using Ui::MediaType;

    const QString me = QStringLiteral("me@uin");
    const QString peer = QStringLiteral("peer@uin");

    // A block that reports what the test gives it.
    class StubBlock : public GenericBlock
    {
    public:
        StubBlock(ComplexMessageItem* _item, int _type, int _media = 0, bool _previewable = false, bool _forward = false)
            : GenericBlock(_item, QStringLiteral("stub %1").arg(_type), MenuFlagNone, false), type_(_type), media_(_media),
              previewable_(_previewable), forward_(_forward)
        {
        }

        int getContentType() const override { return type_; }
        int getMediaType() const override { return media_; }
        bool isPreviewable() const override { return previewable_; }
        Data::Quote getQuote() const override
        {
            Data::Quote q;
            q.isForward = forward_;
            return q;
        }
        QRect getBlockGeometry() const override { return rect; }
        bool isSharingEnabled() const override { return sharing; }
        Data::FString getSelectedText(bool, TextDestination) const override { return getSourceText(); }
        bool isAllSelected() const override { return false; }
        void updateStyle() override {}
        IItemBlockLayout* getBlockLayout() const override { return nullptr; }

        QRect rect;
        bool sharing = true;

    protected:
        void drawBlock(QPainter&, const QRect&, const QColor&) override {}
        void initialize() override {}

    private:
        int type_;
        int media_;
        bool previewable_;
        bool forward_;
    };

    // A block of the content type, media type and preview flag.
    struct Spec
    {
        int type;
        int media = 0;
        bool previewable = false;
        bool forward = false;
    };

    class ComplexItemTest : public HistoryTest
    {
    protected:
        void SetUp() override
        {
            HistoryTest::SetUp();
            Ui::getMyInfo()->setAimId(me);
        }

        void TearDown() override
        {
            Logic::updateRemoteConfigText("{}");
            HistoryTest::TearDown();
        }

        std::unique_ptr<ComplexMessageItem> makeItem(std::initializer_list<Spec> _blocks, bool _outgoing = true,
                                                     const QString& _chat = peer)
        {
            Data::MessageBuddy msg;
            msg.aimId = _chat;
            msg.id = 7;
            msg.setOutgoing(_outgoing);
            auto item = std::make_unique<ComplexMessageItem>(nullptr, msg);
            std::vector<IItemBlock*> blocks;
            for (const auto& s : _blocks)
                blocks.push_back(new StubBlock(item.get(), s.type, s.media, s.previewable, s.forward));
            item->setBlocks(std::move(blocks));
            return item;
        }
    };

    TEST_F(ComplexItemTest, SingleStickerIgnoresADebugBlockOnlyInFront)
    {
        EXPECT_TRUE(makeItem({{blockDebugText}, {blockSticker}})->isSingleSticker());
        EXPECT_FALSE(makeItem({{blockSticker}, {blockDebugText}})->isSingleSticker());
        EXPECT_FALSE(makeItem({})->isSingleSticker());
    }

    TEST_F(ComplexItemTest, CountBlocksByMask)
    {
        auto item = makeItem({{blockDebugText}, {blockQuote}, {blockQuote}, {blockText}});
        EXPECT_EQ(item->countBlocks(blockAny), 4);
        EXPECT_EQ(item->countBlocks(blockQuote), 2);
        EXPECT_EQ(item->countBlocks(blockQuote | blockText), 3);
    }

    TEST_F(ComplexItemTest, MediaType)
    {
        struct Case
        {
            const char* name;
            std::initializer_list<Spec> blocks;
            int mode;
            MediaType expected;
        };
        const Case cases[] = {
            {"no blocks", {}, 0, MediaType::noMedia},
            {"one previewable image file", {{blockFileSharing, 12, true}}, 0, MediaType::mediaTypeFsPhoto},
            {"image file beside another preview", {{blockFileSharing, 12, true}, {blockLinkSnippet, 3, true}}, 0, MediaType::noMedia},
            {"the same for editing", {{blockFileSharing, 12, true}, {blockLinkSnippet, 3, true}}, 1, MediaType::mediaTypeFsPhoto},
            {"poll with text", {{blockText}, {blockPoll, 10}}, 0, MediaType::mediaTypePoll},
            {"task", {{blockTask, 14}}, 0, MediaType::mediaTypeTask},
            {"quote in front is skipped", {{blockQuote, 0, true}, {blockSticker, 1}}, 1, MediaType::mediaTypeSticker},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(makeItem(c.blocks)->getMediaType(c.mode), c.expected);
        }
    }

    TEST_F(ComplexItemTest, ItemWithoutBlocksSaysSo)
    {
        auto item = makeItem({});
        EXPECT_EQ(item->formatRecentsText(), QStringLiteral("warning: invalid message block"));
        EXPECT_EQ(item->getMediaType(0), MediaType::noMedia);
        EXPECT_EQ(makeItem({{blockText}, {blockText}})->formatRecentsText(), QStringLiteral("stub 2\nstub 2"));
    }

    TEST_F(ComplexItemTest, PlainTextMessage)
    {
        EXPECT_TRUE(makeItem({{blockText}, {blockCode}})->isPlainTextMessage());
        EXPECT_FALSE(makeItem({{blockText}, {blockFileSharing}})->isPlainTextMessage());
    }

    TEST_F(ComplexItemTest, ShareStripWidensTheBlockOnlyWithAShareButton)
    {
        auto item = makeItem({{blockText}}, false);
        auto block = static_cast<StubBlock*>(item->getBlocks().front());
        block->rect = QRect(50, 10, 100, 40);
        const QPoint rightOfBlock(170, 20);
        EXPECT_EQ(item->blockAt(rightOfBlock, 1), nullptr);
        item->setHasShareButtonForTests(true);
        EXPECT_EQ(item->blockAt(rightOfBlock, 1), block);
        EXPECT_EQ(item->blockAt(rightOfBlock, 0), nullptr);
        block->sharing = false;
        EXPECT_EQ(item->blockAt(rightOfBlock, 1), nullptr);
    }

    TEST_F(ComplexItemTest, SizeHintHasAMinimumHeight)
    {
        EXPECT_GE(makeItem({})->sizeHint().height(), 36);
    }

    TEST_F(ComplexItemTest, BottomMarginFollowsTheNextRow)
    {
        auto item = makeItem({{blockText}});
        item->setChainedToNext(true);
        item->setNextIsOutgoing(true);
        EXPECT_EQ(item->bottomMargin(), 2);
        item->setNextIsOutgoing(false);
        EXPECT_EQ(item->bottomMargin(), 6);
        item->setNextIsOutgoing(true);
        item->setChainedToNext(false);
        EXPECT_EQ(item->bottomMargin(), 6);
        item->setNextIsServiceItem(true);
        EXPECT_EQ(item->bottomMargin(), 10);
    }

    TEST_F(ComplexItemTest, ThreadPlateAddsToTheBottomOffset)
    {
        Logic::updateRemoteConfigText(R"({"threads_enabled": true})");
        auto update = std::make_shared<Data::ThreadUpdate>();
        update->repliesCount = 3;
        for (const bool sticker : {false, true})
        {
            auto item = sticker ? makeItem({{blockSticker}}) : makeItem({{blockText}});
            item->setThreadId(QStringLiteral("thread@chat.agent"));
            item->setThreadUpdate(update);
            item->setChainedToNext(true);
            item->setNextIsOutgoing(true);
            // the plates break the chain
            EXPECT_EQ(item->bottomMargin(), 6);
            EXPECT_EQ(item->bottomOffset(), (sticker ? 19 : 15) + 6);
        }
    }

    TEST_F(ComplexItemTest, EditabilityOfOwnMessages)
    {
        struct Case
        {
            const char* name;
            std::initializer_list<Spec> blocks;
            bool editable;
        };
        const Case cases[] = {
            {"text alone", {{blockText}}, true},
            {"text with a plain file", {{blockText}, {blockFileSharing, 7, false}}, true},
            {"a plain file alone", {{blockFileSharing, 7, false}}, false},
            {"a previewable file alone", {{blockFileSharing, 12, true}}, true},
            {"a reply quote alone", {{blockQuote, 0, false, false}}, true},
            {"a forwarded quote alone", {{blockQuote, 0, false, true}}, false},
            {"a poll with text", {{blockText}, {blockPoll, 10}}, false},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(makeItem(c.blocks)->isEditable(), c.editable);
        }
        EXPECT_FALSE(makeItem({{blockText}}, false)->isEditable());
    }
} // namespace complex_item_test_detail

namespace complex_item_layout_test_detail
{
    using history_testing::HistoryTest;
    using namespace Ui::ComplexMessage;

    class ComplexItemLayoutTest : public HistoryTest
    {
    protected:
        std::unique_ptr<ComplexMessageItem> makeTextItem(bool _outgoing, const QString& _text, int _width = 800)
        {
            Data::MessageBuddy msg;
            msg.aimId = QStringLiteral("peer@uin");
            msg.id = 9;
            msg.setOutgoing(_outgoing);
            auto item = std::make_unique<ComplexMessageItem>(nullptr, msg);
            item->setHasAvatar(!_outgoing);
            item->setBlocks({new TextBlock(item.get(), Data::FString(_text))});
            item->setTime(1700000000);
            item->resize(_width, 100);
            item->updateSize();
            return item;
        }
    };

    TEST_F(ComplexItemLayoutTest, IncomingBubbleSitsRightOfTheAvatar)
    {
        auto item = makeTextItem(false, QStringLiteral("hello"));
        const auto bubble = item->getBubbleGeometry();
        const int left = Ui::MessageStyle::getLeftMargin(false, 800) + 32 + 6;
        EXPECT_EQ(bubble.left(), left);
        const auto avatar = item->getAvatarRect();
        EXPECT_EQ(avatar.size(), QSize(32, 36));
        EXPECT_EQ(avatar.bottom(), bubble.bottom());
        EXPECT_EQ(avatar.right() + 1 + 6, bubble.left());

        const auto block = item->getBlocks().front()->getBlockGeometry();
        EXPECT_TRUE(bubble.contains(block));
        EXPECT_EQ(block.left(), bubble.left() + 12);
        const auto time = item->getTimeWidget()->geometry();
        // a short line keeps the time at its end
        EXPECT_TRUE(bubble.contains(time));
        EXPECT_GE(time.left(), block.left() + 12);
        EXPECT_GE(item->sizeHint().height(), bubble.bottom() + 1);
    }

    TEST_F(ComplexItemLayoutTest, OutgoingBubbleKeepsToTheRightMarginAndLongTextWraps)
    {
        auto item = makeTextItem(true, QStringLiteral("hello"));
        const auto bubble = item->getBubbleGeometry();
        EXPECT_EQ(bubble.right() + 1, 800 - Ui::MessageStyle::getRightMargin(true, 800, false));
        EXPECT_TRUE(item->getAvatarRect().isEmpty());

        const QString longText = QString(QStringLiteral("word ")).repeated(200);
        auto wide = makeTextItem(true, longText, 1400);
        EXPECT_LE(wide->getBubbleGeometry().width(), Ui::MessageStyle::getMessageMaxWidth());
        EXPECT_GT(wide->getBlocks().front()->getBlockGeometry().height(), 3 * bubble.height());
    }
} // namespace complex_item_layout_test_detail

namespace complex_item_builder_test_detail
{
    using history_testing::HistoryTest;
    using namespace Ui::ComplexMessage;

    using ComplexItemBuilderTest = HistoryTest;

    TEST_F(ComplexItemBuilderTest, TextOrPreviewWordSenderTimeAndButtons)
    {
        Data::MessageBuddy text;
        text.aimId = QStringLiteral("group@chat.agent");
        text.id = 1;
        text.time = 1700000000;
        text.setText(QStringLiteral("hi all"));
        text.hasChatSender = true;
        text.setChatSender(QStringLiteral("ann@uin"));
        text.chatFriendly = QStringLiteral("Ann");
        std::unique_ptr<ComplexMessageItem> item(makeComplexItem(nullptr, text));
        ASSERT_EQ(item->getBlocks().size(), 1u);
        EXPECT_EQ(item->getBlocks().front()->getContentType(), blockText);
        EXPECT_EQ(item->formatRecentsText(), QStringLiteral("hi all"));
        EXPECT_EQ(item->getSenderName(), QStringLiteral("Ann"));
        ASSERT_NE(item->getTimeWidget(), nullptr);
        EXPECT_EQ(item->getTime(), 1700000000);

        Data::MessageBuddy blank;
        blank.aimId = QStringLiteral("peer@uin");
        blank.setText(QStringLiteral("  \n "));
        blank.setSticker(std::make_shared<::HistoryControl::StickerInfo>());
        blank.buttons = {{Data::ButtonInfo(), Data::ButtonInfo()}, {Data::ButtonInfo()}};
        // stickers have no block yet
        std::unique_ptr<ComplexMessageItem> sticker(makeComplexItem(nullptr, blank));
        EXPECT_TRUE(sticker->getBlocks().empty());
        EXPECT_TRUE(sticker->getSenderName().isEmpty());
        sticker->resize(800, 100);
        sticker->updateSize();
        EXPECT_EQ(sticker->getButtonsHeight(), 2 * 36);
        EXPECT_GE(sticker->sizeHint().height(), sticker->getBubbleGeometry().bottom() + 1 + 2 * 36);
    }

    TEST_F(ComplexItemBuilderTest, LoneProfileBlockTakesTheSmallerOfLabelAndBlock)
    {
        Data::MessageBuddy msg;
        msg.aimId = QStringLiteral("group@chat.agent");
        auto item = std::make_unique<ComplexMessageItem>(nullptr, msg);
        class Profile : public TextBlock
        {
        public:
            using TextBlock::TextBlock;
            int getContentType() const override { return blockProfile; }
            int desiredWidth(int) const override { return 200; }
        };
        item->setBlocks({new Profile(item.get(), Data::FString(QStringLiteral("card")))});
        item->resize(800, 100);
        item->setSenderLabelWidthForTests(260);
        item->updateSize();
        EXPECT_EQ(item->desiredWidth(), 200);
        item->setSenderLabelWidthForTests(220);
        item->updateSize();
        EXPECT_EQ(item->desiredWidth(), 220);
    }
} // namespace complex_item_builder_test_detail
