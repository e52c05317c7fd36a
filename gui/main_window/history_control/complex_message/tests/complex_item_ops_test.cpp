#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/main_window/history_control/complex_message/GenericBlock.h"
#include "gui/main_window/history_control/complex_message/TextBlock.h"
#include "gui/main_window/history_control/tests/history_fixture.h"
#include "gui/my_info.h"

namespace complex_item_ops_test_detail
{
    using history_testing::HistoryTest;
    using namespace Ui::ComplexMessage;

    // A block that counts what the row asks of it.
    class CountingBlock : public GenericBlock
    {
    public:
        CountingBlock(ComplexMessageItem* _item, int _type = blockText, bool _embedded = false)
            : GenericBlock(_item, QStringLiteral("counting"), MenuFlagNone, false), type_(_type), embedded_(_embedded)
        {
        }

        int getContentType() const override { return type_; }
        bool isEmbedded() const override { return embedded_; }
        Data::FString getSelectedText(bool, TextDestination) const override { return getSourceText(); }
        bool isAllSelected() const override { return isSelected(); }
        void updateStyle() override {}
        IItemBlockLayout* getBlockLayout() const override { return nullptr; }
        void updateShape() override { ++shapes; }
        bool updateFriendly(const QString& _aimId, const QString&) override { return _aimId == QStringLiteral("mentioned@uin"); }

        int shapes = 0;

    protected:
        void drawBlock(QPainter&, const QRect&, const QColor&) override {}
        void initialize() override {}

    private:
        int type_;
        bool embedded_;
    };

    class ComplexItemOpsTest : public HistoryTest
    {
    protected:
        void SetUp() override
        {
            HistoryTest::SetUp();
            Ui::getMyInfo()->setAimId(QStringLiteral("me@uin"));
        }

        std::unique_ptr<ComplexMessageItem> makeItem(bool _outgoing, const QString& _chat = QStringLiteral("group@chat.agent"))
        {
            Data::MessageBuddy msg;
            msg.aimId = _chat;
            msg.id = 21;
            msg.setOutgoing(_outgoing);
            if (!_outgoing && _chat.endsWith(QStringLiteral("@chat.agent")))
            {
                msg.hasChatSender = true;
                msg.setChatSender(QStringLiteral("ann@uin"));
            }
            msg.mentions = {{QStringLiteral("mentioned@uin"), QStringLiteral("Old name")}};
            return std::make_unique<ComplexMessageItem>(nullptr, msg);
        }
    };

    TEST_F(ComplexItemOpsTest, SenderRenameReachesTheLabelMentionsAndBlocks)
    {
        auto item = makeItem(false);
        item->setIsChat(true);
        item->setBlocks({new CountingBlock(item.get())});
        item->setSenderName(QStringLiteral("Ann"));
        const int before = item->getSenderLabelWidth();
        EXPECT_GT(before, 0);

        item->updateFriendly(QStringLiteral("ann@uin"), QStringLiteral("Ann Marie Longname"));
        EXPECT_EQ(item->getSenderName(), QStringLiteral("Ann Marie Longname"));
        EXPECT_GT(item->getSenderLabelWidth(), before);

        item->updateFriendly(QStringLiteral("mentioned@uin"), QStringLiteral("New name"));
        EXPECT_EQ(item->getMentions().at(QStringLiteral("mentioned@uin")), QStringLiteral("New name"));

        // an empty id or name changes nothing
        item->updateFriendly(QString(), QStringLiteral("X"));
        item->updateFriendly(QStringLiteral("ann@uin"), QString());
        EXPECT_EQ(item->getSenderName(), QStringLiteral("Ann Marie Longname"));
    }

    TEST_F(ComplexItemOpsTest, SenderNameVisibilityReshapesTheBlocksOnlyWhenItFlips)
    {
        auto item = makeItem(false);
        auto block = new CountingBlock(item.get());
        item->setBlocks({block});
        item->setSenderName(QStringLiteral("Ann"));
        item->setHasSenderName(true);
        EXPECT_EQ(block->shapes, 1);
        item->setHasSenderName(true);
        EXPECT_EQ(block->shapes, 1);
        item->setHasSenderName(false);
        EXPECT_EQ(block->shapes, 2);
    }

    TEST_F(ComplexItemOpsTest, DeliveredToServerOnlyForOutgoing)
    {
        Data::MessageBuddy pending;
        pending.aimId = QStringLiteral("peer@uin");
        pending.internalId = QStringLiteral("0-1");
        pending.setOutgoing(true);
        ComplexMessageItem own(nullptr, pending);
        EXPECT_FALSE(own.isDeliveredToServer());
        own.setDeliveredToServer(true);
        EXPECT_TRUE(own.isDeliveredToServer());

        auto incoming = makeItem(false, QStringLiteral("peer@uin"));
        const bool was = incoming->isDeliveredToServer();
        incoming->setDeliveredToServer(!was);
        EXPECT_EQ(incoming->isDeliveredToServer(), was);
    }

    TEST_F(ComplexItemOpsTest, AvatarOnlyOnTheIncomingSide)
    {
        auto incoming = makeItem(false, QStringLiteral("peer@uin"));
        incoming->setBlocks({new CountingBlock(incoming.get())});
        incoming->setHasAvatar(true);
        EXPECT_FALSE(incoming->getAvatar().isNull());
        incoming->setHasAvatar(false);
        EXPECT_TRUE(incoming->getAvatar().isNull());

        auto outgoing = makeItem(true, QStringLiteral("peer@uin"));
        outgoing->setBlocks({new CountingBlock(outgoing.get())});
        outgoing->setHasAvatar(true);
        EXPECT_TRUE(outgoing->getAvatar().isNull());
    }

    TEST_F(ComplexItemOpsTest, TextWithEmbeddedNeedsTextsAndOneEmbeddedBlock)
    {
        struct Case
        {
            const char* name;
            std::vector<std::pair<int, bool>> blocks;
            bool expected;
        };
        const Case cases[] = {
            {"no blocks", {}, false},
            {"text only", {{blockText, false}}, false},
            {"text and an embedded file", {{blockText, false}, {blockFileSharing, true}}, true},
            {"text and a separate file", {{blockText, false}, {blockFileSharing, false}}, false},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            auto item = makeItem(true);
            std::vector<IItemBlock*> blocks;
            for (const auto& [type, embedded] : c.blocks)
                blocks.push_back(new CountingBlock(item.get(), type, embedded));
            item->setBlocks(std::move(blocks));
            EXPECT_EQ(item->isTextWithEmbedded(), c.expected);
        }
    }

    TEST_F(ComplexItemOpsTest, TakenBlocksChangeRows)
    {
        auto from = makeItem(true);
        auto to = makeItem(true);
        auto a = new CountingBlock(from.get());
        auto b = new CountingBlock(from.get());
        auto c = new CountingBlock(from.get());
        from->setBlocks({a, b, c});
        to->setBlocks({new CountingBlock(to.get())});

        to->takeBlocks(from.get(), from->getBlocks().begin() + 1, from->getBlocks().end());
        ASSERT_EQ(from->getBlocks().size(), 1u);
        EXPECT_EQ(from->getBlocks().front(), a);
        ASSERT_EQ(to->getBlocks().size(), 3u);
        EXPECT_EQ(to->getBlocks()[1], b);
        EXPECT_EQ(b->parentWidget(), to.get());
        EXPECT_EQ(c->getParentComplexMessage(), to.get());

        // a moved block that goes away leaves only its new row
        delete b;
        EXPECT_EQ(to->getBlocks().size(), 2u);
        EXPECT_EQ(from->getBlocks().size(), 1u);
    }

    TEST_F(ComplexItemOpsTest, SelectionAcrossBlocks)
    {
        auto item = makeItem(true);
        auto a = new CountingBlock(item.get());
        auto b = new CountingBlock(item.get());
        item->setBlocks({a, b});
        EXPECT_FALSE(item->isSelected());
        b->setSelected(true);
        EXPECT_TRUE(item->isSelected());
        EXPECT_FALSE(item->isAllSelected());
        item->setSelected(true);
        EXPECT_TRUE(a->isSelected());
        EXPECT_TRUE(item->isAllSelected());
        item->setSelected(false);
        item->clearSelection(false);
        EXPECT_FALSE(a->isSelected());
        EXPECT_FALSE(b->isSelected());
        EXPECT_FALSE(item->isSelected());
    }
} // namespace complex_item_ops_test_detail
