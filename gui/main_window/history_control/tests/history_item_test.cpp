#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QTimer>
#include <QWheelEvent>

#include "gui/accessibility/AccessibleFactory.h"
#include "gui/cache/FriendlyContainer.h"
#include "gui/cache/ThreadSubContainer.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/history_control/HistoryControlPageItem.h"
#include "gui/main_window/history_control/tests/history_fixture.h"
#include "gui/my_info.h"
#include "gui/remote_config.h"
#include "gui/utils/PersonTooltip.h"
#include "gui/utils/SelectionManager.h"

namespace history_item_test_detail
{
    using history_testing::HistoryTest;
    using Ui::LastStatus;

    const QString me = QStringLiteral("me@uin");
    const QString peer = QStringLiteral("peer@uin");
    const QString group = QStringLiteral("group@chat.agent");

    // A row with the derived hooks counted.
    class TestItem : public Ui::HistoryControlPageItem
    {
    public:
        explicit TestItem(QWidget* _parent = nullptr) : HistoryControlPageItem(_parent) {}

        bool isOutgoing() const override { return outgoing; }
        QString formatRecentsText() const override { return QString(); }
        Ui::MediaType getMediaType(int) const override { return Ui::MediaType::noMedia; }
        void startQuoteAnimation() override {}
        void updateStyle() override {}
        int32_t getTime() const override { return 0; }
        qint64 getId() const override { return id; }
        QRect getAvatarRect() const override { return avatar; }
        void initialize() override
        {
            ++initializeCalls;
            HistoryControlPageItem::initialize();
        }
        void initEditing() override { ++initEditingCalls; }

        bool outgoing = true;
        qint64 id = -1;
        QRect avatar;
        int initializeCalls = 0;
        int initEditingCalls = 0;
    };

    class HistoryItemTest : public HistoryTest
    {
    protected:
        void SetUp() override
        {
            HistoryTest::SetUp();
            Ui::getMyInfo()->setAimId(me);
            model_ = Logic::GetContactListModel();
            Logic::GetThreadSubContainer()->clear();
        }

        void TearDown() override
        {
            Utils::getSelectionManager()->clear();
            Logic::updateRemoteConfigText("{}");
            HistoryTest::TearDown();
        }

        Logic::ContactListModel* model_ = nullptr;
    };

    TEST_F(HistoryItemTest, DeliveryStatusDrivesTheAnimationAndTheReadHeads)
    {
        Logic::GetFriendlyContainer()->updateFriendly(peer, QStringLiteral("Peer Name"));
        struct Case
        {
            const char* name;
            QString chat;
            bool isChat;
            bool scheduled;
            LastStatus status;
            LastStatus stored;
            int heads; // -1: the two heads set beforehand stay
        };
        const Case cases[] = {
            {"favourites read is delivered", me, false, false, LastStatus::Read, LastStatus::DeliveredToPeer, 0},
            {"one-to-one read gives the peer's head", peer, false, false, LastStatus::Read, LastStatus::Read, 1},
            {"one-to-one delivered empties the heads", peer, false, false, LastStatus::DeliveredToPeer, LastStatus::DeliveredToPeer, 0},
            {"one-to-one failed empties the heads", peer, false, false, LastStatus::Failed, LastStatus::Failed, 0},
            {"group keeps its heads", group, true, false, LastStatus::Read, LastStatus::Read, -1},
            {"scheduled keeps its heads", peer, false, true, LastStatus::DeliveredToServer, LastStatus::DeliveredToServer, -1},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            TestItem item;
            item.setContact(c.chat);
            item.setIsChat(c.isChat);
            Data::MessageBuddy msg;
            msg.scheduled = c.scheduled;
            item.setBuddy(msg);
            item.setHeads({{QStringLiteral("a"), QString()}, {QStringLiteral("b"), QString()}});

            item.setLastStatus(c.status);

            EXPECT_EQ(item.getLastStatus(), c.stored);
            ASSERT_NE(item.lastStatusAnimation(), nullptr);
            EXPECT_EQ(item.lastStatusAnimation()->lastStatus(), c.stored);
            if (c.heads == -1)
            {
                EXPECT_EQ(item.heads().size(), 2);
            }
            else
            {
                ASSERT_EQ(item.heads().size(), c.heads);
                if (c.heads == 1)
                {
                    EXPECT_EQ(item.heads().front().aimId, peer);
                    EXPECT_EQ(item.heads().front().friendly, QStringLiteral("Peer Name"));
                }
            }
        }
    }

    TEST_F(HistoryItemTest, StatusAnimationIsMadeOnlyForAChangeAndShownForSentAndDelivered)
    {
        TestItem item;
        item.setContact(peer);
        item.setLastStatus(LastStatus::None);
        EXPECT_EQ(item.lastStatusAnimation(), nullptr);

        item.setLastStatus(LastStatus::Pending);
        ASSERT_NE(item.lastStatusAnimation(), nullptr);

        for (const auto status : {LastStatus::DeliveredToServer, LastStatus::DeliveredToPeer})
        {
            item.lastStatusAnimation()->hideLastStatus();
            item.setLastStatus(status);
            EXPECT_TRUE(item.lastStatusAnimation()->isVisible());
        }
        // the same value again is no change
        item.lastStatusAnimation()->hideLastStatus();
        item.setLastStatus(LastStatus::DeliveredToPeer);
        EXPECT_FALSE(item.lastStatusAnimation()->isVisible());
        EXPECT_EQ(item.findChildren<Ui::LastStatusAnimation*>().size(), 1);
    }

    TEST_F(HistoryItemTest, EditabilityFollowsChannelRoleAndReadonly)
    {
        struct Case
        {
            const char* name;
            bool channel;
            bool admin;
            bool readonly;
            bool outgoing;
            bool editable;
        };
        const Case cases[] = {
            {"channel admin readonly", true, true, true, true, false},
            {"channel admin", true, true, false, false, true},
            {"channel reader readonly", true, false, true, true, false},
            {"channel reader writable follows outgoing", true, false, false, true, true},
            {"plain chat incoming", false, false, false, false, false},
            {"plain chat outgoing", false, false, true, true, true},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            const QString chat = QStringLiteral("c%1@chat.agent").arg(&c - cases);
            Logic::ContactListModel::Kind kind;
            kind.isChat = true;
            kind.isChannel = c.channel;
            kind.isReadonly = c.readonly;
            kind.role = c.admin ? QStringLiteral("admin") : (c.readonly ? QStringLiteral("readonly") : QStringLiteral("member"));
            model_->setKind(chat, kind);
            TestItem item;
            item.setContact(chat);
            item.outgoing = c.outgoing;
            EXPECT_EQ(item.isEditable(), c.editable);
        }
    }

    TEST_F(HistoryItemTest, FirstVisibilityInitialisesOnceAndEditsOnlyEditableRows)
    {
        for (const bool outgoing : {true, false})
        {
            TestItem item;
            item.setContact(peer);
            item.outgoing = outgoing;
            item.onVisibilityChanged(false);
            EXPECT_EQ(item.initializeCalls, 0);
            item.onVisibilityChanged(true);
            item.onVisibilityChanged(false);
            item.onVisibilityChanged(true);
            EXPECT_EQ(item.initializeCalls, 1);
            EXPECT_EQ(item.initEditingCalls, outgoing ? 1 : 0);
        }
    }

    TEST_F(HistoryItemTest, ThreadSubscriptionFollowsTheRowAndARecordWithoutThreadKeepsIt)
    {
        Logic::updateRemoteConfigText(R"({"threads_enabled": true})");
        QWidget page;
        auto item = new TestItem(&page);
        item->setContact(peer);
        Data::MessageBuddy msg;
        msg.threadId = QStringLiteral("thread@chat.agent");
        item->setBuddy(msg);
        flush();
        const auto subscribed = core_->received("subscribe/thread");
        ASSERT_EQ(subscribed.size(), 1u);
        EXPECT_EQ(subscribed.front().collection.value("contacts").toArray(), QJsonArray{msg.threadId});

        // a newer copy of the message without thread data
        item->setBuddy(Data::MessageBuddy());
        EXPECT_EQ(item->getThreadId(), msg.threadId);

        // seeing the row again asks for nothing new
        item->onVisibilityChanged(true);
        flush();
        EXPECT_EQ(core_->received("subscribe/thread").size(), 1u);

        delete item;
        flush();
        const auto unsubscribed = core_->received("unsubscribe/thread");
        ASSERT_EQ(unsubscribed.size(), 1u);
        EXPECT_EQ(unsubscribed.front().collection.value("contacts").toArray(), QJsonArray{msg.threadId});
    }

    TEST_F(HistoryItemTest, ThreadsOffSubscribesNothing)
    {
        TestItem item;
        Data::MessageBuddy msg;
        msg.threadId = QStringLiteral("thread@chat.agent");
        item.setBuddy(msg);
        item.onVisibilityChanged(true);
        flush();
        EXPECT_TRUE(core_->received("subscribe/thread").empty());
    }

    TEST_F(HistoryItemTest, EmptyWheelEventIsSwallowed)
    {
        struct Case
        {
            QPoint pixel;
            QPoint angle;
            bool passedOn; // the widget's own handler ignores it, so the page under the row scrolls
        };
        for (const auto& c : {Case{{0, 0}, {0, 0}, false}, Case{{0, 0}, {0, 120}, true}, Case{{3, 0}, {0, 0}, true}})
        {
            TestItem item;
            QWheelEvent e(QPointF(5, 5), QPointF(5, 5), c.pixel, c.angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            e.ignore();
            QApplication::sendEvent(&item, &e);
            EXPECT_EQ(!e.isAccepted(), c.passedOn);
        }
    }

    TEST_F(HistoryItemTest, ResizeDropsTheWidthCache)
    {
        class CachingItem : public TestItem
        {
        public:
            void remember() { cachedWidth_ = 300; }
        };
        CachingItem item;
        item.remember();
        item.resize(400, 50);
        QResizeEvent e(QSize(400, 50), QSize(300, 50));
        QApplication::sendEvent(&item, &e);
        EXPECT_EQ(item.cachedWidth(), -1);
    }

    TEST_F(HistoryItemTest, MovingOverTheAvatarAsksForTheSenderUnlessInAChannel)
    {
        Logic::ContactListModel::Kind channel;
        channel.isChat = true;
        channel.isChannel = true;
        const QString channelId = QStringLiteral("news@chat.agent");
        model_->setKind(channelId, channel);
        for (const auto& chat : {group, channelId})
        {
            SCOPED_TRACE(chat.toStdString());
            TestItem item;
            item.resize(600, 80);
            item.setContact(chat);
            item.setIsChat(true);
            item.setHasAvatar(true);
            item.avatar = QRect(10, 40, 32, 32);
            Data::MessageBuddy msg;
            msg.setChatSender(QStringLiteral("sender@uin"));
            item.setBuddy(msg);

            controls_testing::mouse(&item, QEvent::MouseMove, Qt::NoButton, QPoint(20, 50));
            const auto tooltip = item.personTooltip();
            if (chat == group)
            {
                EXPECT_EQ(tooltip->showCount(), 1);
                EXPECT_EQ(tooltip->lastText().string(), QStringLiteral("sender@uin"));
            }
            else
            {
                EXPECT_EQ(tooltip->showCount(), 0);
            }
            const int hidden = tooltip->hideCount();
            controls_testing::mouse(&item, QEvent::MouseMove, Qt::NoButton, QPoint(300, 10));
            EXPECT_EQ(tooltip->hideCount(), hidden + 1);
        }
    }

    TEST_F(HistoryItemTest, AccessibleNameCarriesTheMessageId)
    {
        QAccessible::installFactory(&Ui::Accessibility::customWidgetsFactory);
        TestItem item;
        item.id = 4711;
        auto named = QAccessible::queryAccessibleInterface(&item);
        ASSERT_NE(named, nullptr);
        EXPECT_EQ(named->text(QAccessible::Name), QStringLiteral("AS HistoryPage message 4711"));
        EXPECT_TRUE(named->text(QAccessible::Description).isEmpty());

        TestItem unnamed;
        auto empty = QAccessible::queryAccessibleInterface(&unnamed);
        ASSERT_NE(empty, nullptr);
        EXPECT_TRUE(empty->text(QAccessible::Name).isEmpty());
        QAccessible::removeFactory(&Ui::Accessibility::customWidgetsFactory);
    }

    TEST_F(HistoryItemTest, CommandDataHoldsTheArgumentOnlyWhenThereIsOne)
    {
        const auto bare = makeCommandData(QStringLiteral("copy_link"), QString());
        EXPECT_EQ(bare.keys(), QStringList{QStringLiteral("command")});
        EXPECT_EQ(bare.value(QStringLiteral("command")).toString(), QStringLiteral("copy_link"));
        const auto withArg = makeCommandData(QStringLiteral("copy_link"), QStringLiteral("https://a.example"));
        EXPECT_EQ(withArg.value(QStringLiteral("arg")).toString(), QStringLiteral("https://a.example"));
    }

    TEST_F(HistoryItemTest, StyleOfAThreadComesFromItsParentChat)
    {
        model_->setThreadParentChat(QStringLiteral("t1@chat.agent"), group);
        TestItem thread;
        thread.setContact(QStringLiteral("t1@chat.agent"));
        EXPECT_EQ(thread.getChatIdForStyle(), group);
        TestItem unknown;
        unknown.setContact(QStringLiteral("t2@chat.agent"));
        EXPECT_EQ(unknown.getChatIdForStyle(), QStringLiteral("t2@chat.agent"));
    }

    TEST_F(HistoryItemTest, SelectionSignalsOnlyWhenItFlips)
    {
        TestItem item;
        int changes = 0;
        QObject::connect(&item, &Ui::HistoryControlPageItem::selectionChanged, [&changes] { ++changes; });
        item.setSelected(true);
        item.setSelected(true);
        item.setSelected(false);
        EXPECT_EQ(changes, 2);
    }
} // namespace history_item_test_detail
