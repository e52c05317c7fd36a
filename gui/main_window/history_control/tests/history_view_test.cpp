// The bare history view of one chat over the fake core: it opens at the end with date plates,
// puts older pages above without moving what is on screen, follows incoming messages at the
// bottom, reports reads and keeps a bounded number of rows however far it is scrolled.
#include <gtest/gtest.h>

#include <set>

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>

#include "gui/main_window/history_control/HistoryView.h"
#include "gui/main_window/history_control/MessageReader.h"
#include "gui/main_window/history_control/MessagesScrollArea.h"
#include "gui/main_window/history_control/MessagesScrollAreaLayout.h"
#include "gui/main_window/history_control/tests/history_fixture.h"

namespace
{
    namespace history_view_detail_test
    {
        const QString viewChat = QStringLiteral("peer@uin.test");

        // Messages _from.._to of a chat whose message _last is now and each one 800 s after the
        // one before.
        Data::MessageBuddies viewChain(int64_t _from, int64_t _to, int64_t _last, qint64 _now)
        {
            Data::MessageBuddies list;
            for (auto id = _from; id <= _to; ++id)
            {
                auto m = std::make_shared<Data::MessageBuddy>();
                m->aimId = viewChat;
                m->id = id;
                m->prev = id - 1;
                m->outgoing = id % 3 == 0;
                m->setTime(int32_t(_now - (_last - id) * 800));
                m->date = QDateTime::fromSecsSinceEpoch(m->time).date();
                m->setText(QStringLiteral("message %1").arg(id));
                list.push_back(m);
            }
            return list;
        }
    } // namespace history_view_detail_test

    using namespace history_view_detail_test;

    class HistoryViewTest : public history_testing::HistoryTest
    {
    protected:
        void SetUp() override
        {
            history_testing::HistoryTest::SetUp();
            QApplication::setWheelScrollLines(3);
            // 200 messages from here back fall on today, yesterday and the day before
            now_ = QDateTime(QDate::currentDate(), QTime(0, 10)).toSecsSinceEpoch();
            view_ = std::make_unique<Ui::HistoryView>(Utils::ContactKey(viewChat), nullptr);
            view_->resize(800, 600);
            view_->show();
            QApplication::setActiveWindow(view_.get());
            // the view's layouts give the area its size
            QApplication::processEvents();
        }

        void TearDown() override
        {
            view_.reset();
            history_testing::HistoryTest::TearDown();
        }

        Ui::MessagesScrollAreaLayout* layout() const { return view_->scrollArea()->messagesLayout(); }

        // Opens the chat and answers its first archive read with messages 1.._last.
        void openWith(int64_t _last)
        {
            view_->open();
            core_->wait_posted();
            const auto gets = core_->received("archive/messages/get");
            ASSERT_FALSE(gets.empty());
            view_->history()->messageBuddies(viewChain(1, _last, _last, now_), viewChat, Ui::MessagesBuddiesOpt::Requested, false,
                                             gets.back().seq, _last);
            core_->clear_received();
        }

        std::set<int64_t> messageIds() const
        {
            std::set<int64_t> ids;
            for (const auto& key : layout()->getKeys())
            {
                if (!key.isDateItem())
                    ids.insert(key.getId());
            }
            return ids;
        }

        int datePlates() const
        {
            int n = 0;
            for (const auto& key : layout()->getKeys())
                n += key.isDateItem() ? 1 : 0;
            return n;
        }

        // One plate for each day among the message rows.
        int daysShown() const
        {
            std::set<QDate> days;
            for (const auto& key : layout()->getKeys())
            {
                if (!key.isDateItem())
                    days.insert(key.getDate());
            }
            return int(days.size());
        }

        // The top of a message's row in the viewport.
        std::optional<int> viewportY(int64_t _id) const
        {
            std::optional<int> y;
            for (const auto& key : layout()->getKeys())
            {
                if (!key.isDateItem() && key.getId() == _id)
                    y = layout()->absoluteGeometry(layout()->getItemByKey(key)).top() - layout()->getViewportAbsY();
            }
            return y;
        }

        // The user has scrolled to the oldest row there is.
        void toTop() { layout()->setViewportAbsY(layout()->getItemsBounds().first); }

        void olderPage() { Q_EMIT view_->scrollArea()->fetchRequestedEvent(true); }

        qint64 now_ = 0;
        std::unique_ptr<Ui::HistoryView> view_;
    };
} // namespace

TEST_F(HistoryViewTest, OpensAtTheEndAndPutsOlderPagesAboveWithoutAJump)
{
    openWith(200);
    auto ids = messageIds();
    ASSERT_EQ(ids.size(), 30u);
    EXPECT_EQ(*ids.rbegin(), 200);
    EXPECT_TRUE(layout()->isViewportAtBottom());
    EXPECT_EQ(datePlates(), daysShown());

    std::set<QDate> platesSeen;
    // page by page to the oldest message: the row at the top stays where it was each time
    while (*messageIds().begin() > 1)
    {
        toTop();
        const auto before = view_->topVisibleRow();
        ASSERT_TRUE(before);
        const auto oldest = *messageIds().begin();
        olderPage();
        // the row that was at the top keeps its place; an older one may now peek in above it
        EXPECT_EQ(viewportY(before->id), before->y) << "after loading below " << oldest;
        ASSERT_LT(*messageIds().begin(), oldest) << "no older page came";
        EXPECT_EQ(datePlates(), daysShown());
        for (const auto& key : layout()->getKeys())
        {
            if (key.isDateItem())
                platesSeen.insert(key.getDate());
        }
    }
    // today, yesterday and one older day each had their plate on the way
    EXPECT_EQ(platesSeen.size(), 3u);
}

TEST_F(HistoryViewTest, IncomingMessageAtTheBottomAndItsRead)
{
    openWith(200);
    ASSERT_TRUE(layout()->isViewportAtBottom());
    core_->clear_received();

    auto incoming = viewChain(201, 201, 201, now_);
    view_->history()->messageBuddies(incoming, viewChat, Ui::MessagesBuddiesOpt::DlgState, false, -1, 201);
    ASSERT_EQ(*messageIds().rbegin(), 201);
    EXPECT_TRUE(layout()->isViewportAtBottom());

    // the user is here: the bottom row's read is confirmed after its delay, fired by hand
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(view_->scrollArea(), &key);
    view_->scrollArea()->updateItemsVisibility();
    const auto timers = view_->reader()->confirmationTimers();
    ASSERT_FALSE(timers.isEmpty()) << "no row was read";
    for (auto t : timers)
        QMetaObject::invokeMethod(t, "timeout");
    core_->wait_posted();
    const auto marks = core_->received("dlg_state/set_last_read_partial");
    ASSERT_FALSE(marks.empty());
}

TEST_F(HistoryViewTest, HiddenViewReadsNothing)
{
    openWith(60);
    view_->hide();
    EXPECT_FALSE(view_->isPageOpen());
    Q_EMIT view_->scrollArea()->itemRead(60, true);
    EXPECT_TRUE(view_->reader()->confirmationTimers().isEmpty());
    view_->show();
    EXPECT_TRUE(view_->isPageOpen());
}

TEST_F(HistoryViewTest, LiveRowsStayBoundedAfterScrollingThroughThousands)
{
    openWith(2100);
    int most = 0;
    for (int page = 0; page < 2000 / 30; ++page)
    {
        // the user goes to the top, which asks for the next older page
        toTop();
        olderPage();
        most = std::max(most, int(messageIds().size()));
    }
    EXPECT_LT(*messageIds().begin(), 2100 - 1900);
    // 2.8 screens on each side of a 600 viewport and a batch of 30 each side, at least 10 px a row
    const int bound = (600 * 2 * 3 + 600) / 10 + 60;
    EXPECT_LE(most, bound);
    EXPECT_LE(int(messageIds().size()), bound);
}

TEST_F(HistoryViewTest, DeletedMessageLeavesTheView)
{
    openWith(60);
    ASSERT_EQ(messageIds().count(60), 1u);
    view_->history()->messagesDeleted(viewChat, viewChain(60, 60, 60, now_));
    EXPECT_EQ(messageIds().count(60), 0u);
    EXPECT_EQ(messageIds().count(59), 1u);
}
