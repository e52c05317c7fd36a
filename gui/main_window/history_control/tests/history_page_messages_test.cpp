// The chat page's messages over the fake core: it opens at the end with date plates, puts older
// pages above without moving what is on screen, follows incoming messages at the bottom, reports
// reads and keeps a bounded number of rows however far it is scrolled.
#include <gtest/gtest.h>

#include <set>

#include <QApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QSignalSpy>

#include "common.shared/config/config.h"
#include "core/configuration/api_version.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/contact_list/RecentsModel.h"

#include "gui/main_window/history_control/HistoryControlPage.h"
#include "gui/main_window/history_control/MessageReader.h"
#include "gui/main_window/history_control/MessagesScrollArea.h"
#include "gui/main_window/history_control/MessagesScrollAreaLayout.h"
#include "gui/main_window/history_control/tests/history_fixture.h"
#include "tests/gui_support/gui_test_support.h"

namespace
{
    namespace history_page_messages_detail_test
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
    } // namespace history_page_messages_detail_test

    using namespace history_page_messages_detail_test;

    class HistoryPageMessagesTest : public history_testing::HistoryTest
    {
    protected:
        void SetUp() override
        {
            history_testing::HistoryTest::SetUp();
            QApplication::setWheelScrollLines(3);
            // 200 messages from here back fall on today, yesterday and the day before
            now_ = QDateTime(QDate::currentDate(), QTime(0, 10)).toSecsSinceEpoch();
            view_ = std::make_unique<Ui::HistoryControlPage>(viewChat, nullptr);
            // the composer's 52 below the messages
            view_->resize(800, 652);
            view_->show();
            QApplication::setActiveWindow(view_.get());
            // the page's layout gives the area its size
            QApplication::processEvents();
        }

        void TearDown() override
        {
            view_.reset();
            history_testing::HistoryTest::TearDown();
        }

        Ui::MessagesScrollAreaLayout* layout() const { return view_->messagesArea()->messagesLayout(); }

        // Opens the chat and answers its first archive read with messages 1.._last.
        void openWith(int64_t _last)
        {
            view_->initFor(-1, hist::scroll_mode_type::none, Ui::PageBase::FirstInit::Yes);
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

        void olderPage() { Q_EMIT view_->messagesArea()->fetchRequestedEvent(true); }

        qint64 now_ = 0;
        std::unique_ptr<Ui::HistoryControlPage> view_;
    };
} // namespace

TEST_F(HistoryPageMessagesTest, OpensAtTheEndAndPutsOlderPagesAboveWithoutAJump)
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

TEST_F(HistoryPageMessagesTest, IncomingMessageAtTheBottomAndItsRead)
{
    openWith(200);
    ASSERT_TRUE(layout()->isViewportAtBottom());
    core_->clear_received();

    auto incoming = viewChain(201, 201, 201, now_);
    view_->history()->messageBuddies(incoming, viewChat, Ui::MessagesBuddiesOpt::DlgState, false, -1, 201);
    QApplication::processEvents();
    ASSERT_EQ(*messageIds().rbegin(), 201);
    EXPECT_TRUE(layout()->isViewportAtBottom());

    // the user is here: the bottom row's read is confirmed after its delay, fired by hand
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(view_->messagesArea(), &key);
    view_->messagesArea()->updateItemsVisibility();
    const auto timers = view_->messageReader()->confirmationTimers();
    ASSERT_FALSE(timers.isEmpty()) << "no row was read";
    for (auto t : timers)
        QMetaObject::invokeMethod(t, "timeout");
    core_->wait_posted();
    const auto marks = core_->received("dlg_state/set_last_read_partial");
    ASSERT_FALSE(marks.empty());
}

TEST_F(HistoryPageMessagesTest, LeftPageReadsNothing)
{
    openWith(60);
    view_->pageLeave();
    EXPECT_FALSE(view_->isPageOpen());
    Q_EMIT view_->messagesArea()->itemRead(60, true);
    EXPECT_TRUE(view_->messageReader()->confirmationTimers().isEmpty());
    view_->pageOpen();
    EXPECT_TRUE(view_->isPageOpen());
}

TEST_F(HistoryPageMessagesTest, LiveRowsStayBoundedAfterScrollingThroughThousands)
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

TEST_F(HistoryPageMessagesTest, DeletedMessageLeavesTheView)
{
    openWith(60);
    ASSERT_EQ(messageIds().count(60), 1u);
    view_->history()->messagesDeleted(viewChat, viewChain(60, 60, 60, now_));
    EXPECT_EQ(messageIds().count(60), 0u);
    EXPECT_EQ(messageIds().count(59), 1u);
}

namespace
{
    namespace history_page_flow_detail_test
    {
        // The log lines written while one of these lives.
        class LogCapture
        {
        public:
            LogCapture()
            {
                lines() = QStringList();
                previous_ = qInstallMessageHandler(&LogCapture::handle);
            }
            ~LogCapture() { qInstallMessageHandler(previous_); }

            static QStringList& lines()
            {
                static QStringList all;
                return all;
            }
            // Lines of one category, "default" for Qt's default one.
            static QStringList of(const QString& _category)
            {
                QStringList found;
                for (const auto& line : lines())
                {
                    if (line.startsWith(_category + QLatin1Char('|')))
                        found.push_back(line.mid(_category.size() + 1));
                }
                return found;
            }

        private:
            static void handle(QtMsgType, const QMessageLogContext& _context, const QString& _message)
            {
                lines().push_back(QString::fromLatin1(_context.category ? _context.category : "default") + QLatin1Char('|') + _message);
            }

            QtMessageHandler previous_ = nullptr;
        };

        // The fields of an insertion record, without its widgets.
        struct Record
        {
            int removeOthers = 0;
            int bottomScrollMode = 0;
            bool bottomScrollEnabled = false;
            std::optional<qint64> shiftTarget;
            std::optional<qint64> anchorId;
            std::optional<qint64> pageScrollToId;
            int shiftMode = 0;
            bool keepAnchorVisible = false;
            bool updateExistingOnly = false;
            bool refreshNeighboursEachPass = false;
            size_t highlights = 0;

            bool operator==(const Record& _o) const
            {
                return std::tie(removeOthers, bottomScrollMode, bottomScrollEnabled, shiftTarget, anchorId, pageScrollToId, shiftMode,
                                keepAnchorVisible, updateExistingOnly, refreshNeighboursEachPass,
                                highlights) == std::tie(_o.removeOthers, _o.bottomScrollMode, _o.bottomScrollEnabled, _o.shiftTarget,
                                                        _o.anchorId, _o.pageScrollToId, _o.shiftMode, _o.keepAnchorVisible,
                                                        _o.updateExistingOnly, _o.refreshNeighboursEachPass, _o.highlights);
            }
        };

        std::ostream& operator<<(std::ostream& _os, const Record& _r)
        {
            const auto opt = [](const std::optional<qint64>& _v) { return _v ? std::to_string(*_v) : std::string("-"); };
            return _os << "removeOthers " << _r.removeOthers << ", bottom " << _r.bottomScrollMode
                       << (_r.bottomScrollEnabled ? " on" : " off") << ", shift " << opt(_r.shiftTarget) << " mode " << _r.shiftMode
                       << ", anchor " << opt(_r.anchorId) << ", page " << opt(_r.pageScrollToId) << ", keepAnchor " << _r.keepAnchorVisible
                       << ", existingOnly " << _r.updateExistingOnly << ", neighbours " << _r.refreshNeighboursEachPass << ", highlights "
                       << _r.highlights;
        }

        Data::MessageBuddySptr textRecord(int64_t _id, const QString& _text, bool _outgoing = false, const QString& _internalId = {})
        {
            auto m = std::make_shared<Data::MessageBuddy>();
            m->aimId = viewChat;
            m->id = _id;
            m->prev = _id > 0 ? _id - 1 : -1;
            m->internalId = _internalId;
            m->outgoing = _outgoing;
            m->setTime(int32_t(QDateTime::currentSecsSinceEpoch()));
            m->date = QDate::currentDate();
            m->setText(_text);
            return m;
        }
    } // namespace history_page_flow_detail_test

    using namespace history_page_flow_detail_test;

    class HistoryPageFlowTest : public HistoryPageMessagesTest
    {
    protected:
        void SetUp() override
        {
            HistoryPageMessagesTest::SetUp();
            view_->setInsertionObserverForTests(
                [this](const Ui::WidgetsInsertion& _r)
                {
                    records_.push_back({_r.removeOthers, _r.bottomScrollMode, _r.bottomScrollEnabled, _r.shiftTarget, _r.anchorId,
                                        _r.pageScrollToId, _r.shiftMode, _r.keepAnchorVisible, _r.updateExistingOnly,
                                        _r.refreshNeighboursEachPass, _r.highlights.size()});
                });
        }

        int plates() const
        {
            int n = 0;
            for (const auto& key : layout()->getKeys())
                n += key.isControlType3() ? 1 : 0;
            return n;
        }

        // The chat's state as the chat list holds it.
        void setDlgState(int64_t _lastRead, int64_t _lastMsg, bool _stranger = false)
        {
            Data::DlgState state;
            state.aimId = viewChat;
            state.yoursLastRead = _lastRead;
            state.lastMsgId = _lastMsg;
            state.stranger = _stranger;
            // the chat list takes states from the core bridge only
            QMetaObject::invokeMethod(Logic::GetRecentsModel(), "dlgStates", Qt::DirectConnection,
                                      Q_ARG(QVector<Data::DlgState>, QVector<Data::DlgState>{state}));
        }

        void setConnectionState(const char* _state)
        {
            core_->post("connection/state", 0, QJsonObject{{"state", QString::fromLatin1(_state)}});
            core_->wait_posted();
            ASSERT_TRUE(testing_support::wait_until(
                [&]
                {
                    const auto want =
                        qstrcmp(_state, "updating") == 0 ? Ui::ConnectionState::stateUpdating : Ui::ConnectionState::stateOnline;
                    return Ui::getDispatcher()->getConnectionState() == want;
                }));
        }

        std::vector<Record> records_;
    };
} // namespace

TEST_F(HistoryPageFlowTest, StateLogPrintsNumbers)
{
    LogCapture log;
    openWith(60);
    const auto lines = LogCapture::of(QStringLiteral("default"));
    EXPECT_TRUE(lines.contains("switching state from=<1> to=<3> where=<Ui::HistoryControlPage::sourceReadyHist(#1407)>"))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("switching state from=<3> to=<1> where=<Ui::HistoryControlPage::sourceReadyHist(#1423)>"));
    EXPECT_EQ(view_->state(), Ui::HistoryControlPage::State::IDLE);
}

// While the window waits for its init answer a fetch goes round the event loop; once the window
// is ready it runs once and takes one older batch.
TEST_F(HistoryPageFlowTest, FetchWaitsForTheInitAnswer)
{
    QSignalSpy postponed(view_.get(), &Ui::HistoryControlPage::postponeFetch);
    view_->initFor(-1, hist::scroll_mode_type::none, Ui::PageBase::FirstInit::Yes);
    core_->wait_posted();
    const auto gets = core_->received("archive/messages/get");
    ASSERT_FALSE(gets.empty());
    view_->fetch(hist::FetchDirection::toOlder);
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::sendPostedEvents(view_.get(), QEvent::MetaCall);
    EXPECT_GE(postponed.count(), 5);
    EXPECT_TRUE(records_.empty());

    view_->history()->messageBuddies(viewChain(1, 200, 200, now_), viewChat, Ui::MessagesBuddiesOpt::Requested, false, gets.back().seq,
                                     200);
    QCoreApplication::sendPostedEvents(view_.get(), QEvent::MetaCall);
    ASSERT_EQ(records_.size(), 2u);
    EXPECT_EQ(records_[0].bottomScrollMode, 2);
    EXPECT_EQ(records_[1].bottomScrollMode, 1) << "the second insertion is the older batch";
    EXPECT_EQ(*messageIds().begin(), 141);
    const int before = postponed.count();
    QCoreApplication::sendPostedEvents(view_.get(), QEvent::MetaCall);
    EXPECT_EQ(postponed.count(), before) << "a fetch that filled the view posts no further one";
    EXPECT_EQ(records_.size(), 2u);
}

TEST_F(HistoryPageFlowTest, FirstBatchThatDoesNotFillTheViewFetchesOlder)
{
    view_->initFor(-1, hist::scroll_mode_type::none, Ui::PageBase::FirstInit::Yes);
    core_->wait_posted();
    const auto gets = core_->received("archive/messages/get");
    ASSERT_FALSE(gets.empty());
    core_->clear_received();
    // three messages of a longer chat: the archive has more before them
    view_->history()->messageBuddies(viewChain(98, 100, 100, now_), viewChat, Ui::MessagesBuddiesOpt::Requested, false, gets.back().seq,
                                     100);
    ASSERT_EQ(messageIds().size(), 3u);
    ASSERT_FALSE(view_->messagesArea()->isScrollable());
    // the window is still busy with its answer, so the fetch goes round the event loop once
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::sendPostedEvents(view_.get(), QEvent::MetaCall);
    core_->wait_posted();
    EXPECT_FALSE(core_->received("archive/messages/get").empty()) << "no older page was asked for";
}

TEST_F(HistoryPageFlowTest, NewMessagesMarkerFollowsTheOpeningMode)
{
    openWith(60);
    struct Case
    {
        const char* what;
        hist::scroll_mode_type mode;
        std::optional<qint64> marker;
        int plates;
    };
    const Case cases[] = {
        {"unread keeps the id", hist::scroll_mode_type::unread, 55, 1},
        {"unread again: still one plate", hist::scroll_mode_type::unread, 55, 1},
        {"to a message drops it", hist::scroll_mode_type::toMessage, std::nullopt, 1},
        {"unread once more", hist::scroll_mode_type::unread, 55, 1},
        {"none drops it", hist::scroll_mode_type::none, std::nullopt, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        view_->sourceReadyHist(55, c.mode);
        EXPECT_EQ(view_->newMessagesMarker(), c.marker);
        EXPECT_EQ(plates(), c.plates);
        // an update with the marker set never brings a second plate
        view_->updatedBuddies({textRecord(58, QStringLiteral("message 58"))});
        EXPECT_EQ(plates(), c.plates);
    }
}

// With the page open and the user here, incoming messages set the marker only while the
// connection is still catching up.
TEST_F(HistoryPageFlowTest, IncomingMessagesSetTheMarkerByConnectionState)
{
    openWith(60);
    setDlgState(60, 61);
    struct Case
    {
        const char* state;
        bool open;
        std::optional<qint64> marker;
    };
    const Case cases[] = {
        {"online", true, std::nullopt},
        {"updating", true, 60},
        {"online", false, 60},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.state) + (c.open ? " open" : " left"));
        view_->resetNewMessagesMarker();
        setConnectionState(c.state);
        if (c.open)
            view_->pageOpen();
        else
            view_->pageLeave();
        view_->onNewMessagesReceived({61});
        EXPECT_EQ(view_->newMessagesMarker(), c.marker);
    }
}

TEST_F(HistoryPageFlowTest, DeletingWhatFollowsThePlateRemovesIt)
{
    openWith(60);
    view_->sourceReadyHist(58, hist::scroll_mode_type::unread);
    ASSERT_EQ(plates(), 1);
    view_->deleted(viewChain(60, 60, 60, now_));
    EXPECT_EQ(plates(), 1) << "message 59 still follows the plate";
    EXPECT_EQ(view_->newMessagesMarker(), 58);
    view_->deleted(viewChain(59, 59, 60, now_));
    EXPECT_EQ(plates(), 0);
    EXPECT_FALSE(view_->newMessagesMarker());
    EXPECT_EQ(messageIds().count(58), 1u);
}

// What each of the six operations puts into the record it hands to the messages area.
TEST_F(HistoryPageFlowTest, InsertionRecordsOfTheSixOperations)
{
    openWith(60);
    // everything shown was read
    setDlgState(60, 60);
    Record init;
    init.removeOthers = 1;
    init.bottomScrollMode = 2;
    init.bottomScrollEnabled = true;
    ASSERT_FALSE(records_.empty());
    EXPECT_EQ(records_.back(), init);

    struct Case
    {
        const char* what;
        std::function<void()> run;
        Record want;
    };
    const auto rec = [](int _removeOthers, int _bottom, bool _enabled, std::optional<qint64> _shift, std::optional<qint64> _anchor,
                        std::optional<qint64> _page, int _shiftMode, bool _keep, bool _existing, bool _neighbours, size_t _highlights)
    { return Record{_removeOthers, _bottom, _enabled, _shift, _anchor, _page, _shiftMode, _keep, _existing, _neighbours, _highlights}; };
    const Case cases[] = {
        {"init on a message with highlights",
         [&]
         {
             view_->setHighlights({QStringLiteral("message")});
             view_->sourceReadyHist(40, hist::scroll_mode_type::toMessage);
         },
         rec(1, 0, false, 40, std::nullopt, std::nullopt, 1, false, false, false, 1)},
        {"init at the first unread", [&] { view_->sourceReadyHist(57, hist::scroll_mode_type::unread); },
         rec(1, 0, false, 57, std::nullopt, 57, 2, false, false, false, 0)},
        {"fetch toward older", [&] { view_->fetch(hist::FetchDirection::toOlder); },
         rec(0, 1, true, std::nullopt, std::nullopt, 57, 0, false, false, false, 0)},
        {"inserted while the page is left: unseen, anchored at the last read",
         [&]
         {
             view_->pageLeave();
             view_->insertedBuddies({textRecord(61, QStringLiteral("new"))});
         },
         rec(0, 1, true, std::nullopt, 60, 57, 0, true, false, true, 0)},
        {"inserted while open: shifted to the plate",
         [&]
         {
             view_->pageOpen();
             view_->insertedBuddies({textRecord(62, QStringLiteral("newer"))});
         },
         rec(0, 1, true, std::nullopt, std::nullopt, 57, 2, false, false, true, 0)},
        {"updated", [&] { view_->updatedBuddies({textRecord(59, QStringLiteral("edited"))}); },
         rec(0, 1, true, std::nullopt, std::nullopt, 57, 0, false, true, false, 0)},
        {"updated with a restored message",
         [&]
         {
             auto restored = textRecord(30, QStringLiteral("back"));
             restored->restoredPatch = true;
             view_->updatedBuddies({restored});
         },
         rec(0, 1, true, std::nullopt, std::nullopt, 57, 0, false, false, false, 0)},
        {"resolved", [&] { view_->pendingResolves({textRecord(63, QStringLiteral("sent"), true, QStringLiteral("c-63"))}, {}); },
         rec(0, 1, true, std::nullopt, std::nullopt, 57, 0, false, false, false, 0)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        records_.clear();
        c.run();
        ASSERT_FALSE(records_.empty());
        EXPECT_EQ(records_.front(), c.want);
    }
}

TEST_F(HistoryPageFlowTest, FetchTowardNewerAnchorsAtTheMarker)
{
    openWith(200);
    view_->sourceReadyHist(100, hist::scroll_mode_type::unread);
    records_.clear();
    view_->fetch(hist::FetchDirection::toNew);
    ASSERT_FALSE(records_.empty());
    EXPECT_EQ(records_.front().anchorId, 100);
    EXPECT_EQ(records_.front().shiftMode, 2);
    EXPECT_EQ(records_.front().pageScrollToId, 100);
}

// A message sent from here gets its server id: the same blocks update the shown row in place,
// other blocks replace it.
TEST_F(HistoryPageFlowTest, ResolvedPendingMessageInPlaceOrReplaced)
{
    openWith(60);
    struct Case
    {
        const char* what;
        Data::MessageBuddySptr resolved;
        bool samePointer;
    };
    auto quoted = textRecord(62, QStringLiteral("reply"), true, QStringLiteral("c-2"));
    Data::Quote quote;
    quote.text = Data::FString(QStringLiteral("earlier words"));
    quote.senderId = viewChat;
    quote.msgId = 50;
    quoted->quotes.push_back(quote);
    const Case cases[] = {
        {"same blocks", textRecord(61, QStringLiteral("hello"), true, QStringLiteral("c-1")), true},
        {"a quote added", quoted, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto pending = textRecord(-1, c.resolved->getText().string(), true, c.resolved->internalId);
        pending->prev = 60;
        view_->insertedBuddies({pending});
        auto shown = view_->messagesArea()->getItemByKey(pending->toKey());
        ASSERT_TRUE(shown);
        view_->pendingResolves({c.resolved}, {c.resolved});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto now = view_->messagesArea()->getItemByKey(c.resolved->toKey());
        ASSERT_TRUE(now);
        EXPECT_EQ(now == shown, c.samePointer);
        int rows = 0;
        for (const auto& key : layout()->getKeys())
            rows += !key.isDateItem() && key.getInternalId() == c.resolved->internalId ? 1 : 0;
        EXPECT_EQ(rows, 1);
        const auto keys = layout()->getKeys();
        const auto it =
            std::find_if(keys.begin(), keys.end(), [&](const auto& _k) { return _k.getInternalId() == c.resolved->internalId; });
        ASSERT_NE(it, keys.end());
        EXPECT_EQ(it->getId(), c.resolved->id) << "the row's key carries the server id";
    }
}

TEST_F(HistoryPageFlowTest, UpdateOfAMessageNotShownAddsNothingUnlessRestored)
{
    openWith(200);
    ASSERT_EQ(messageIds().count(20), 0u);
    view_->updatedBuddies({textRecord(20, QStringLiteral("changed"))});
    EXPECT_EQ(messageIds().count(20), 0u);
    auto restored = textRecord(20, QStringLiteral("back again"));
    restored->restoredPatch = true;
    view_->updatedBuddies({restored});
    EXPECT_EQ(messageIds().count(20), 1u);
}

TEST_F(HistoryPageFlowTest, OutgoingMessagesInAStrangerChatAreCounted)
{
    auto o = std::make_shared<config::external_configuration>();
    o->feature_overrides.emplace_back(config::features::statistics, true);
    config::set_external_configuration(o, false);
    core::get_api_version_info().update();
    openWith(30);
    setDlgState(30, 30, true);
    core_->clear_received();
    view_->insertedBuddies({textRecord(31, QStringLiteral("mine"), true), textRecord(32, QStringLiteral("theirs")),
                            textRecord(33, QStringLiteral("mine too"), true)});
    core_->wait_posted();
    ASSERT_TRUE(testing_support::wait_until([&] { return core_->received("stats").size() >= 2; }));
    const auto stats = core_->received("stats");
    ASSERT_EQ(stats.size(), 2u);
    for (const auto& s : stats)
    {
        EXPECT_EQ(s.collection.value("event").toInt(), 61001);
        QStringList props;
        for (const auto& p : s.collection.value("props").toArray())
            props.push_back(p.toObject().value("name").toString() + '=' + p.toObject().value("value").toString());
        EXPECT_EQ(props, QStringList({"type=send", "chat_type=chat"}));
    }
    config::reset_external_configuration();
    core::get_api_version_info().update();
}

// Scrolling up through a long chat unloads the newest rows: the nearest one stays as the window's
// new bound and the unloading is logged.
TEST_F(HistoryPageFlowTest, UnloadKeepsTheNearestRowAsTheBound)
{
    LogCapture log;
    openWith(600);
    for (int page = 0; page < 12; ++page)
    {
        toTop();
        olderPage();
    }
    const auto lines = LogCapture::of(QStringLiteral("historyPage"));
    ASSERT_TRUE(lines.contains("unloadBottom:")) << LogCapture::lines().join('\n').toStdString();
    ASSERT_TRUE(view_->history()->viewBottom());
    EXPECT_EQ(*view_->history()->viewBottom(), *messageIds().rbegin()) << "the window ends at the newest row left";
    EXPECT_LT(*messageIds().rbegin(), 600);
}

// Far rows above the viewport go only when there are two or more of them: the nearest stays as the
// window's new top bound. Short rows, then one row taller than the unloading distance, then short
// rows again, so exactly the short rows above the tall one are far.
TEST_F(HistoryPageFlowTest, UnloadTopNeedsTwoFarMessages)
{
    struct Case
    {
        int far;
        bool unloads;
    };
    for (const auto& c : {Case{1, false}, Case{2, true}, Case{4, true}})
    {
        SCOPED_TRACE(c.far);
        view_ = std::make_unique<Ui::HistoryControlPage>(viewChat, nullptr);
        view_->resize(800, 652);
        view_->show();
        QApplication::processEvents();
        const int64_t last = c.far + 12;
        auto chain = viewChain(1, last, last, now_);
        QStringList tall;
        for (int i = 0; i < 200; ++i)
            tall.push_back(QStringLiteral("line %1").arg(i));
        chain[c.far]->setText(tall.join('\n'));
        view_->initFor(-1, hist::scroll_mode_type::none, Ui::PageBase::FirstInit::Yes);
        view_->open();
        core_->wait_posted();
        const auto gets = core_->received("archive/messages/get");
        ASSERT_FALSE(gets.empty());
        view_->history()->messageBuddies(chain, viewChat, Ui::MessagesBuddiesOpt::Requested, false, gets.back().seq, last);
        core_->clear_received();
        ASSERT_EQ(messageIds().size(), size_t(last));
        ASSERT_TRUE(layout()->isViewportAtBottom());
        int farMessages = 0;
        for (const auto& key : view_->messagesArea()->itemsFarAbove())
            farMessages += key.isDateItem() ? 0 : 1;
        ASSERT_EQ(farMessages, c.far) << "the fixture's tall row does not split the rows as meant";
        const auto topBefore = view_->history()->viewTop();

        LogCapture log;
        view_->history()->messageBuddies(viewChain(last + 1, last + 1, last + 1, now_), viewChat, Ui::MessagesBuddiesOpt::DlgState, false,
                                         -1, last + 1);
        QApplication::processEvents();
        ASSERT_EQ(*messageIds().rbegin(), last + 1);
        const auto logged = LogCapture::of(QStringLiteral("historyPage"));
        EXPECT_EQ(logged.contains("unloadTop:"), c.unloads) << logged.join('\n').toStdString();
        const auto ids = messageIds();
        if (c.unloads)
        {
            EXPECT_EQ(*ids.begin(), c.far) << "the nearest far row stays";
            ASSERT_TRUE(view_->history()->viewTop());
            EXPECT_EQ(*view_->history()->viewTop(), c.far) << "and bounds the window";
        }
        else
        {
            EXPECT_EQ(*ids.begin(), 1);
            EXPECT_EQ(view_->history()->viewTop(), topBefore);
        }
    }
}

// A message already on screen is only highlighted; one that is not loaded opens the chat there.
TEST_F(HistoryPageFlowTest, ScrollToMessageReopensOnlyWhenNotShown)
{
    openWith(200);
    ASSERT_TRUE(layout()->isItemFullyVisible(view_->history()->getMessageKey(200).value_or(Logic::MessageKey())));
    view_->scrollToMessage(200);
    core_->wait_posted();
    EXPECT_TRUE(core_->received("archive/messages/get").empty());
    EXPECT_TRUE(core_->received("messages/context/get").empty());

    view_->scrollToMessage(20);
    core_->wait_posted();
    EXPECT_FALSE(core_->received("archive/messages/get").empty() && core_->received("messages/context/get").empty())
        << "the window did not ask for the message's neighbourhood";
}
