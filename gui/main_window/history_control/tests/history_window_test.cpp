#include "gui/main_window/history_control/tests/history_window_fixture.h"

using namespace history_window_testing;

namespace
{
    using Window = HistoryWindowTest;

    TEST_F(Window, RequestCountsFollowTheDirection)
    {
        // toward older from the end of the history
        history_->initForLast();
        // toward newer from the newest stored message; both sides around a message
        history_->messageBuddies(chain(1, 40), chat, Ui::MessagesBuddiesOpt::Requested, false, lastSeq("archive/messages/get"), 40);
        history_->getInitBuddies(20);
        history_->fetchBuddies(hist::FetchDirection::toNew);
        history_->initFor(70, hist::scroll_mode_type::unread);

        const std::vector<std::vector<qint64>> expected = {{-1, 30, 0}, {40, 0, 30}, {70, 30, 30}};
        EXPECT_EQ(messageRequests(), expected);
        for (const auto& r : requests("archive/messages/get"))
        {
            EXPECT_TRUE(r.collection.value("need_prefetch").toBool());
            EXPECT_EQ(r.collection.value("contact").toString(), chat);
        }
        EXPECT_TRUE(requests("archive/messages/get").front().collection.value("is_first_request").toBool());
        EXPECT_FALSE(requests("archive/messages/get").back().collection.value("is_first_request").toBool());
    }

    TEST_F(Window, OlderRequestsFromOneIdAreSharedAndBothSidesReplace)
    {
        using P = hist::History::RequestParams;
        const auto a = history_->requestMessages(P{50, 1, 0, 0});
        const auto b = history_->requestMessages(P{50, 1, 0, 0});
        EXPECT_EQ(a, b);
        EXPECT_EQ(requests("archive/messages/get").size(), 1u);
        EXPECT_TRUE(history_->hasRequest(hist::FetchDirection::toOlder));
        EXPECT_FALSE(history_->canUnload(hist::FetchDirection::toNew, hist::History::CheckViewLock::No));
        EXPECT_TRUE(history_->canUnload(hist::FetchDirection::toOlder, hist::History::CheckViewLock::No));
        // the first request of a chat is never shared
        EXPECT_NE(history_->requestMessages(P{50, 1, 1, 0}), a);

        gui_testing::LogCapture log;
        core_->clear_received();
        const auto c = history_->requestMessages(P{70, 2, 0, 0});
        const auto d = history_->requestMessages(P{70, 2, 0, 0});
        EXPECT_NE(c, d);
        EXPECT_EQ(requests("archive/messages/get").size(), 2u);
        EXPECT_TRUE(log.contains(QStringLiteral("erase req ")));
    }

    TEST_F(Window, OpeningAtTheEndWhenThePendingsAreShown)
    {
        // a pending batch outside an init is shown at once: its bounds are set
        history_->messageBuddies({pending(1), pending(2)}, chat, Ui::MessagesBuddiesOpt::Pending, true, 0, -1);
        ASSERT_EQ(history_->pendingCount(), 2u);
        QSignalSpy ready(history_.get(), &hist::History::readyInit);
        gui_testing::LogCapture log;
        history_->initForLast();
        EXPECT_EQ(ready.count(), 0);
        EXPECT_TRUE(requests("archive/messages/get").empty());
        EXPECT_TRUE(log.contains(QStringLiteral(" problem: no need to request and Q_EMIT init")));
    }

    TEST_F(Window, OpeningAtTheEndWithPendingsAndNoBoundIsReadyAtOnce)
    {
        // pendings that arrive inside an init's answer leave the bounds unset
        history_->initForLast();
        const auto seq = lastSeq("archive/messages/get");
        history_->messageBuddies({pending(1), pending(2)}, chat, Ui::MessagesBuddiesOpt::Requested, true, seq, -1);
        core_->clear_received();
        QSignalSpy ready(history_.get(), &hist::History::readyInit);
        history_->initForLast();
        ASSERT_EQ(ready.count(), 1);
        EXPECT_EQ(ready.at(0).at(0).toLongLong(), -1);
        EXPECT_EQ(ready.at(0).at(1).value<hist::scroll_mode_type>(), hist::scroll_mode_type::none);
        EXPECT_TRUE(requests("archive/messages/get").empty());
    }

    TEST_F(Window, OpeningAtTheEndFollowsTheChainOfTheNewest30)
    {
        struct Case
        {
            const char* name;
            int64_t missing; // an id left out of 1..40, 0 for none
            bool request;
        };
        const Case cases[] = {{"unbroken", 0, false}, {"one missing link", 35, true}, {"gap below the newest 30", 5, false}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            history_ = std::make_unique<hist::History>(Utils::ContactKey(chat));
            auto list = chain(1, 40);
            if (c.missing)
                list.removeAt(int(c.missing - 1));
            openWith(list);
            QSignalSpy ready(history_.get(), &hist::History::readyInit);
            history_->initForLast();
            if (c.request)
            {
                EXPECT_EQ(ready.count(), 0);
                const std::vector<std::vector<qint64>> expected = {{-1, 30, 0}};
                EXPECT_EQ(messageRequests(), expected);
            }
            else
            {
                EXPECT_EQ(ready.count(), 1);
                EXPECT_TRUE(messageRequests().empty());
            }
            // once shown, opening at the end again emits nothing
            history_->getInitBuddies();
            ready.clear();
            core_->clear_received();
            if (!c.request)
            {
                history_->initForLast();
                EXPECT_EQ(ready.count(), 0);
            }
            EXPECT_EQ(history_->viewLockCount(), 0);
        }
    }

    TEST_F(Window, OpeningOnAMessageAsksForItsContextOnce)
    {
        gui_testing::LogCapture log;
        history_->initFor(77, hist::scroll_mode_type::toMessage);
        const auto context = requests("messages/context/get");
        ASSERT_EQ(context.size(), 1u);
        EXPECT_EQ(context[0].collection.value("contact").toString(), chat);
        EXPECT_EQ(i64(context[0].collection, "msgid"), 77);
        EXPECT_TRUE(requests("archive/messages/get").empty());
        EXPECT_FALSE(history_->isViewUnlocked());

        // a repeated archive init while one waits posts nothing
        history_->initFor(55, hist::scroll_mode_type::unread);
        core_->clear_received();
        history_->initFor(55, hist::scroll_mode_type::unread);
        EXPECT_TRUE(requests("archive/messages/get").empty());
        EXPECT_TRUE(log.contains(QStringLiteral("problem: initfor message id: 55 already requested")));
    }

    TEST_F(Window, DeletedMessagesAreHandedOutButNotCounted)
    {
        // 45 stored, 15 of them deleted: the oldest is the 30th visible
        auto list = chain(1, 45);
        for (int i = 0; i < 15; ++i)
            list[i * 3 + 1]->setDeleted(true);
        openWith(list);
        // no bound yet: the walk starts at the newest
        const auto older = history_->fetchBuddies(hist::FetchDirection::toOlder);
        EXPECT_EQ(older.size(), 45);
        EXPECT_EQ(older.front()->id, 45);
        EXPECT_EQ(older.back()->id, 1);
        EXPECT_EQ(history_->viewBottom(), 45);
        EXPECT_EQ(history_->viewTop(), 1);
    }

    TEST_F(Window, BatchesOf30VisibleMessages)
    {
        openWith(chain(11, 110));
        const auto first = history_->getInitBuddies();
        EXPECT_EQ(idsOf(first), range(81, 110));
        const auto older = history_->fetchBuddies(hist::FetchDirection::toOlder);
        ASSERT_EQ(older.size(), 30);
        EXPECT_EQ(older.front()->id, 80);
        EXPECT_EQ(older.back()->id, 51);
        EXPECT_TRUE(messageRequests().empty()); // 40 stored remain beyond the batch
        history_->fetchBuddies(hist::FetchDirection::toOlder);
        const std::vector<std::vector<qint64>> expected = {{11, 30, 0}};
        EXPECT_EQ(messageRequests(), expected);
        // nothing newer than the newest, but the core is asked
        EXPECT_TRUE(history_->fetchBuddies(hist::FetchDirection::toNew).isEmpty());
    }

    TEST_F(Window, BoundsAndLookups)
    {
        openWith(chain(1, 10));
        // no bound yet: setting one changes nothing
        history_->setTopBound(Logic::MessageKey(5, QString()), hist::History::CheckViewLock::No);
        EXPECT_FALSE(history_->viewTop().has_value());
        EXPECT_TRUE(history_->fetchBuddies(hist::FetchDirection::toNew).isEmpty());

        // above every stored id: as opening at the end
        const auto batch = history_->getInitBuddies(500);
        EXPECT_EQ(idsOf(batch), range(1, 10));
        EXPECT_EQ(history_->viewTop(), 1);
        EXPECT_EQ(history_->viewBottom(), 10);

        EXPECT_FALSE(history_->hasMessagesBetween(3, 4));
        EXPECT_FALSE(history_->hasMessagesBetween(4, 4));
        EXPECT_TRUE(history_->hasMessagesBetween(3, 5));
        EXPECT_TRUE(history_->hasMessagesBetween(5, 3));
        EXPECT_TRUE(history_->hasMessagesBetween(3, 99));
        ASSERT_TRUE(history_->getMessageKey(4).has_value());
        EXPECT_FALSE(history_->getMessageKey(99).has_value());
    }

    TEST(HistoryFunctions, ScrollModeAndVisibility)
    {
        using M = hist::scroll_mode_type;
        EXPECT_EQ(hist::evaluateScrollMode(5, 3, true, true), M::toMessage);
        EXPECT_EQ(hist::evaluateScrollMode(-1, 3, false, false), M::unread);
        EXPECT_EQ(hist::evaluateScrollMode(-1, -1, true, false), M::none);
        EXPECT_EQ(hist::evaluateScrollMode(5, 3, false, true), M::none);

        auto m = record(1, 0);
        EXPECT_TRUE(hist::isVisibleMessage(m));
        m->setDeleted(true);
        EXPECT_FALSE(hist::isVisibleMessage(m));
        EXPECT_FALSE(hist::isVisibleMessage(nullptr));
    }
} // namespace

namespace
{
    using ThroughCore = HistoryWindowTest;

    QJsonObject coreMessage(qint64 _id, qint64 _prev)
    {
        return QJsonObject{
            {"id", QJsonObject{{"$i64", _id}}}, {"prev_id", QJsonObject{{"$i64", _prev}}}, {"time", 1700000000 + int(_id)}, {"text", "hi"}};
    }

    // The core's answers reach the window through the dispatcher's queued signals.
    TEST_F(ThroughCore, AnInitIsAnsweredAndAPendingResolved)
    {
        QSignalSpy ready(history_.get(), &hist::History::readyInit);
        history_->initForLast();
        const auto seq = lastSeq("archive/messages/get");
        QJsonArray page;
        for (qint64 id = 101; id <= 140; ++id)
            page.push_back(coreMessage(id, id - 1));
        deliver("archive/messages/get/result", seq,
                QJsonObject{{"contact", chat}, {"messages", page}, {"last_msg_in_index", QJsonObject{{"$i64", 140}}}});
        ASSERT_EQ(ready.count(), 1);
        EXPECT_EQ(idsOf(history_->getInitBuddies()), range(111, 140));
        EXPECT_EQ(history_->getLastMessageId(), 140);

        QSignalSpy dlg(history_.get(), &hist::History::dlgStateBuddies);
        auto sent = QJsonObject{
            {"internal_id", "abc-7"}, {"id", QJsonObject{{"$i64", -1}}}, {"outgoing", true}, {"time", 1800000000}, {"text", "x"}};
        deliver("archive/messages/pending", 0, QJsonObject{{"contact", chat}, {"pending_messages", QJsonArray{sent}}});
        ASSERT_EQ(dlg.count(), 1);
        EXPECT_EQ(history_->pendingCount(), 1u);

        QSignalSpy resolves(history_.get(), &hist::History::pendingResolves);
        auto server = coreMessage(141, 140);
        server.insert("internal_id", "abc-7");
        server.insert("outgoing", true);
        deliver("messages/received/dlg_state", 0, QJsonObject{{"contact", chat}, {"messages", QJsonArray{server}}});
        ASSERT_EQ(resolves.count(), 1);
        EXPECT_EQ(idsOf(resolves.at(0).at(0).value<Data::MessageBuddies>()), (std::vector<int64_t>{141}));
        EXPECT_EQ(history_->pendingCount(), 0u);

        // another chat's events change nothing
        deliver("messages/clear", 0, QJsonObject{{"contact", "other@chat.agent"}});
        EXPECT_EQ(history_->storedCount(), 41u);
    }
} // namespace
