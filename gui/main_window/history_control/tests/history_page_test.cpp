#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

#include "common.shared/config/config.h"
#include "core/configuration/api_version.h"
#include "gui/cache/FriendlyContainer.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/history_control/HistoryButton.h"
#include "gui/main_window/history_control/HistoryControlPage.h"
#include "gui/main_window/history_control/HistoryPageWidgets.h"
#include "gui/main_window/history_control/MessageReader.h"
#include "gui/main_window/history_control/MessagesScrollArea.h"
#include "gui/main_window/input_widget/InputWidget.h"
#include "gui/my_info.h"
#include "gui/utils/InterConnector.h"
#include "tests/gui_support/fake_core.h"
#include "tests/gui_support/gui_test_support.h"

// named, so that the unity build cannot mix these helpers with another test file's
namespace history_page_detail_test
{
    const QString person = QStringLiteral("friend@example.org");
    const QString group = QStringLiteral("team@chat.hollis");
    const QString thread = QStringLiteral("thread-1");

    // Chat pages on a fake core.
    class HistoryPageTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Ui::getMyInfo()->setAimId(QStringLiteral("me@example.org"));
            fake_ = new testing_support::fake_core();
            testing_support::dispatch_to(fake_);
            Logic::ResetContactListModel();
            fake_->clear_received();
        }

        void TearDown() override
        {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            Ui::destroyDispatcher();
            fake_->release();
            Logic::ResetContactListModel();
            Ui::resetMyInfo();
            config::reset_external_configuration();
            core::get_api_version_info().update();
        }

        static std::unique_ptr<Ui::HistoryControlPage> makePage(int _features, const Utils::ContactKey& _key, int _mode,
                                                                const QString& _threadContext = {}, qint64 _threadId = -1)
        {
            return std::make_unique<Ui::HistoryControlPage>(_features, _key, _threadContext, _threadId, nullptr, nullptr, _mode);
        }

        // The room ids of the call-room subscriptions posted so far.
        QStringList callRoomSubscriptions() const
        {
            QStringList rooms;
            for (const auto& m : fake_->received("subscribe/call_room_info"))
                rooms.push_back(m.collection.value("room_id").toString());
            return rooms;
        }

        testing_support::fake_core* fake_ = nullptr;
    };

    // The four ways pages are made: the composer gets features and mode as they were given.
    TEST_F(HistoryPageTest, eachCallerBuildsItsPage)
    {
        Logic::GetContactListModel()->setThreadParentChat(thread, group);
        struct Case
        {
            const char* caller;
            int features;
            Utils::ContactKey key;
            int mode;
            QString threadContext;
            bool mentionsButton;
            bool inHub;
            const QMetaObject* header;
        };
        const Case cases[] = {
            {"ordinary chat", 23, Utils::ContactKey(person), 1, {}, true, true, &Ui::DialogHeaderPanel::staticMetaObject},
            {"scheduled messages", 7, Utils::ContactKey(person, true), 1, {}, false, false, &Ui::ScheduledHeaderPanel::staticMetaObject},
            {"thread side panel", 23, Utils::ContactKey(thread), 3, QStringLiteral("ctx"), true, true,
             &Ui::ThreadHeaderPanel::staticMetaObject},
            {"chat beside a call", 29, Utils::ContactKey(group), 0, {}, true, true, &Ui::DialogHeaderPanel::staticMetaObject},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.caller);
            auto page = makePage(c.features, c.key, c.mode, c.threadContext, c.threadContext.isEmpty() ? -1 : 5);
            ASSERT_NE(page->composer(), nullptr);
            EXPECT_EQ(page->composer()->features(), c.features);
            EXPECT_EQ(int(page->composer()->mode()), c.mode);
            EXPECT_EQ(page->composer()->isScheduled(), c.key.isScheduled_);
            EXPECT_EQ(page->composer()->height(), 52);
            EXPECT_EQ(page->composer()->historyControlPage(), page.get());
            EXPECT_EQ(page->buttonMentions() != nullptr, c.mentionsButton);
            EXPECT_EQ(Utils::InterConnector::instance().getPage(c.key.aimId_) == page.get(), c.inHub);
            ASSERT_NE(page->header(), nullptr);
            EXPECT_EQ(page->header()->metaObject(), c.header);
            EXPECT_EQ(page->header()->text(), Logic::GetFriendlyContainer()->getFriendly(c.key.aimId_));
            EXPECT_TRUE(page->callsForTests().isEmpty()) << "building calls none of the page's operations";
        }
        EXPECT_TRUE(Utils::InterConnector::instance().getPage(person) == nullptr) << "a page leaves the hub with its end";
    }

    TEST_F(HistoryPageTest, threadPageKnowsItsParentAndContext)
    {
        Logic::GetContactListModel()->setThreadParentChat(thread, group);
        auto page = makePage(23, Utils::ContactKey(thread), 3, QStringLiteral("ctx"), 5);
        EXPECT_EQ(page->composer()->threadParentChat(), group);
        // the parent chat's information is asked for, without members
        ASSERT_TRUE(testing_support::wait_until([&] { return !fake_->received("chats/info/get").empty(); }));
        const auto asked = fake_->received("chats/info/get");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].collection.value("aimid").toString(), group);
        EXPECT_EQ(asked[0].collection.value("limit").toInt(), 0);
        auto header = qobject_cast<Ui::ThreadHeaderPanel*>(page->header());
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->threadContext(), "ctx");
        EXPECT_EQ(header->threadMessageId(), 5);
    }

    TEST_F(HistoryPageTest, startBotIsHeardOutsideThreadsOnly)
    {
        Logic::GetContactListModel()->setThreadParentChat(thread, group);
        auto chat = makePage(23, Utils::ContactKey(person), 1);
        auto threadPage = makePage(23, Utils::ContactKey(thread), 3, QStringLiteral("ctx"), 5);
        Q_EMIT Utils::InterConnector::instance().startBot();
        EXPECT_EQ(chat->callsForTests(), QStringList{"startBot"});
        EXPECT_TRUE(threadPage->callsForTests().isEmpty());
    }

    TEST_F(HistoryPageTest, groupChatsSubscribeToTheirCallRoom)
    {
        Logic::GetContactListModel()->setThreadParentChat(thread, group);
        {
            auto a = makePage(23, Utils::ContactKey(person), 1);
            auto b = makePage(23, Utils::ContactKey(thread), 3, QStringLiteral("ctx"), 5);
        }
        fake_->wait_posted();
        EXPECT_TRUE(callRoomSubscriptions().isEmpty()) << "a person or a thread has no call room";
        auto page = makePage(29, Utils::ContactKey(group), 0);
        fake_->wait_posted();
        EXPECT_TRUE(testing_support::wait_until([&] { return !callRoomSubscriptions().isEmpty(); }));
        EXPECT_EQ(callRoomSubscriptions(), QStringList{group});
    }

    TEST_F(HistoryPageTest, namesAndStartingState)
    {
        auto page = makePage(23, Utils::ContactKey(person), 1);
        EXPECT_EQ(page->messagesArea()->property("automationName").toString(), "AS HistoryPage messagesArea");
        EXPECT_EQ(page->buttonDown()->property("automationName").toString(), "AS HistoryPage buttonDown");
        EXPECT_EQ(page->pinnedWidget()->property("automationName").toString(), "AS HistoryPage pinnedWidget");
        EXPECT_EQ(page->composer()->property("automationName").toString(), "AS ChatInput InputWidget");
        for (auto button : {page->buttonDown(), page->buttonMentions()})
        {
            EXPECT_FALSE(button->isVisibleTo(page.get()));
            EXPECT_EQ(button->pos(), QPoint(-46, -46));
        }
        EXPECT_FALSE(page->pinnedWidget()->isVisibleTo(page.get()));
        EXPECT_EQ(page->typingId().size(), 36) << "a UUID without braces";
        EXPECT_NE(page->typingId(), makePage(23, Utils::ContactKey(person), 1)->typingId());
    }

    // The messages area at (0, 0), 800 x 600: the page is that and the composer below it.
    TEST_F(HistoryPageTest, overlayButtonsFollowTheMessagesArea)
    {
        auto page = makePage(23, Utils::ContactKey(person), 1);
        page->resize(800, 600 + 52);
        page->show();
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(page->messagesArea()->geometry(), QRect(0, 0, 800, 600));
        EXPECT_EQ(page->buttonDownRestingPosition(), QPoint(746, 548));
        EXPECT_EQ(page->buttonDownHiddenPosition(), QPoint(746, 609));
        EXPECT_EQ(page->buttonDown()->pos(), QPoint(-46, -46)) << "hidden buttons stay where they are";

        page->buttonMentions()->show();
        page->updateOverlaysGeometry();
        EXPECT_EQ(page->buttonMentions()->pos(), QPoint(746, 548));
        page->buttonDown()->show();
        page->updateOverlaysGeometry();
        EXPECT_EQ(page->buttonMentions()->pos(), QPoint(746, 502)) << "above the to-bottom button";
        EXPECT_EQ(page->buttonDown()->pos(), QPoint(746, 548));

        // the area's own resize moves them along
        page->resize(500, 400 + 52);
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(page->messagesArea()->geometry(), QRect(0, 0, 500, 400));
        EXPECT_EQ(page->buttonDown()->pos(), QPoint(446, 348));
        EXPECT_EQ(page->buttonMentions()->pos(), QPoint(446, 302));
    }

    TEST_F(HistoryPageTest, openAndLeaveSwitchTheReader)
    {
        auto page = makePage(23, Utils::ContactKey(person), 1);
        page->open();
        EXPECT_TRUE(page->isPageOpen());
        EXPECT_TRUE(page->messageReader()->isEnabled());
        page->pageLeave();
        EXPECT_FALSE(page->isPageOpen());
        EXPECT_FALSE(page->messageReader()->isEnabled());
        page->pageOpen();
        EXPECT_TRUE(page->messageReader()->isEnabled());
        page->pageHidden();
        EXPECT_FALSE(page->messageReader()->isEnabled());
    }

    TEST_F(HistoryPageTest, headerTakesBadgeAndBackButton)
    {
        auto page = makePage(23, Utils::ContactKey(person), 1);
        page->setUnreadBadgeText(QStringLiteral("4"));
        page->setPrevChatButtonVisible(true);
        EXPECT_EQ(page->header()->unreadBadgeText(), "4");
        EXPECT_TRUE(page->header()->isPrevChatButtonVisible());
        EXPECT_EQ(page->getTopWidget()->property("currentIndex").toInt(), 0);
        QSignalSpy back(page.get(), &Ui::PageBase::switchToPrevDialog);
        Q_EMIT page->header()->switchToPrevDialog(true);
        EXPECT_EQ(back.count(), 1);
    }
    // The messages area at (0, 0), 800 x 600: the button rests at y 548 and hides at y 609.
    TEST_F(HistoryPageTest, toBottomButtonSlidesWithTheClock)
    {
        auto page = makePage(23, Utils::ContactKey(person), 1);
        qint64 now = 1000;
        page->setClockForTests([&now] { return now; });
        page->resize(800, 600 + 52);
        page->show();
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(page->messagesArea()->geometry(), QRect(0, 0, 800, 600));
        auto button = page->buttonDown();

        struct Step
        {
            const char* what;
            int position; // the area's position and offset: more than 20 apart means away from the end
            int offset;
            qint64 dt;
            int y;
            bool visible;
            bool sliding;
        };
        const Step steps[] = {
            {"away from the end it shows at rest", 0, 21, 16, 548, true, false},
            // 120 ms is half the slide: InSine(0.5) of the 61 px path
            {"within 20 of the end it is half way out", 0, 20, 120, 566, true, true},
            {"out and hidden", -1, -1, 120, 609, false, false},
            {"away again, a quarter back in", 0, 500, 60, 586, true, true},
            {"in and resting", -1, -1, 180, 548, true, false},
            {"a long tick never overshoots", 0, 0, 1000, 609, false, false},
        };
        for (const auto& step : steps)
        {
            SCOPED_TRACE(step.what);
            if (step.position >= 0)
                page->onUpdateHistoryPosition(step.position, step.offset);
            now += step.dt;
            page->onButtonDownMove();
            EXPECT_EQ(button->y(), step.y);
            EXPECT_EQ(button->x(), 746);
            EXPECT_EQ(button->isVisibleTo(page.get()), step.visible);
            EXPECT_EQ(page->isButtonDownSliding(), step.sliding);
        }
    }

    TEST_F(HistoryPageTest, toBottomButtonCountsAndClearsItsCounter)
    {
        // statistics go out only where the organisation's configuration switches them on
        auto o = std::make_shared<config::external_configuration>();
        o->feature_overrides.emplace_back(config::features::statistics, true);
        config::set_external_configuration(o, false);
        core::get_api_version_info().update();
        auto page = makePage(23, Utils::ContactKey(person), 1);
        page->buttonDown()->setCounter(4);
        page->buttonDown()->click();
        fake_->wait_posted();
        ASSERT_TRUE(testing_support::wait_until([&] { return fake_->received("stats").size() >= 2; }));
        const auto stats = fake_->received("stats");
        ASSERT_EQ(stats.size(), 2u);
        EXPECT_EQ(stats[0].collection.value("event").toInt(), 36003);
        EXPECT_TRUE(stats[0].collection.value("props").toArray().isEmpty());
        EXPECT_EQ(stats[1].collection.value("event").toInt(), 57000);
        const auto props = stats[1].collection.value("props").toArray();
        ASSERT_EQ(props.size(), 1);
        EXPECT_EQ(props[0].toObject().value("name").toString(), "Type");
        EXPECT_EQ(props[0].toObject().value("value").toString(), "Scroll_Button_Click");
        EXPECT_EQ(page->buttonDown()->counter(), 0);

        page->buttonDown()->setCounter(2);
        page->autoScroll(false);
        EXPECT_EQ(page->buttonDown()->counter(), 2);
        page->autoScroll(true);
        EXPECT_EQ(page->buttonDown()->counter(), 0);
    }

    TEST_F(HistoryPageTest, statesPrintByName)
    {
        QString text;
        QDebug(&text).nospace() << Ui::HistoryControlPage::State::IDLE << ' ' << Ui::HistoryControlPage::State::FETCHING << ' '
                                << Ui::HistoryControlPage::State::INSERTING;
        EXPECT_EQ(text, "IDLE FETCHING INSERTING");
        EXPECT_EQ(makePage(23, Utils::ContactKey(person), 1)->state(), Ui::HistoryControlPage::State::IDLE);
    }
} // namespace history_page_detail_test
