#include "gui/main_window/history_control/tests/history_window_fixture.h"

using namespace history_window_testing;
using Opt = Ui::MessagesBuddiesOpt;

namespace
{
    using Merge = HistoryWindowTest;

    // ---- pages out of order

    TEST_F(Merge, AnAnswerForgottenByANewInitIsDropped)
    {
        openWith(chain(11, 50));
        history_->getInitBuddies();
        history_->fetchBuddies(hist::FetchDirection::toOlder);
        const auto olderSeq = lastSeq("archive/messages/get");
        ASSERT_GT(olderSeq, 0);
        history_->initFor(20, hist::scroll_mode_type::unread); // forgets the older request
        const auto initSeq = lastSeq("archive/messages/get");
        history_->messageBuddies(chain(11, 50), chat, Opt::Requested, false, initSeq, 50);

        QSignalSpy fresh(history_.get(), &hist::History::newMessagesReceived);
        QSignalSpy dlg(history_.get(), &hist::History::dlgStateBuddies);
        gui_testing::LogCapture log;
        answer(chain(51, 52), Opt::Requested, olderSeq);
        EXPECT_TRUE(log.contains(QStringLiteral("needIgnoreMessages: needSkipSeq, seq was removed")));
        EXPECT_EQ(dlg.count(), 0);
        EXPECT_EQ(history_->storedCount(), 40u);
        ASSERT_EQ(fresh.count(), 1);
        EXPECT_EQ(fresh.at(0).at(0).value<QVector<qint64>>(), (QVector<qint64>{51, 52}));
    }

    TEST_F(Merge, WhileAnInitWaitsOnlyPendingsAreMerged)
    {
        history_->initForLast();
        const auto initSeq = lastSeq("archive/messages/get");
        QSignalSpy dlg(history_.get(), &hist::History::dlgStateBuddies);
        gui_testing::LogCapture log;

        answer(chain(1, 3), Opt::DlgState, 0);
        EXPECT_TRUE(log.contains(QStringLiteral("is not equal waiting seq")));
        EXPECT_EQ(history_->storedCount(), 0u);

        answer({pending(1)}, Opt::Pending, 0, true);
        EXPECT_EQ(history_->pendingCount(), 1u);
        EXPECT_EQ(dlg.count(), 1);

        QSignalSpy ready(history_.get(), &hist::History::readyInit);
        answer(chain(1, 3), Opt::Requested, initSeq);
        EXPECT_EQ(ready.count(), 1);
        EXPECT_TRUE(history_->isViewUnlocked());
    }

    TEST_F(Merge, AnInitBatchFollowingTheNewestIsMergedUnrecorded)
    {
        openWith(chain(1, 10));
        history_->getInitBuddies();
        QSignalSpy dlg(history_.get(), &hist::History::dlgStateBuddies);
        answer({record(11, 10), record(12, 11)}, Opt::Init, 999);
        ASSERT_EQ(dlg.count(), 1);
        EXPECT_EQ(idsOf(dlg.at(0).at(0).value<Data::MessageBuddies>()), (std::vector<int64_t>{11, 12}));
        // one that does not follow is stale
        answer({record(20, 15)}, Opt::Init, 998);
        EXPECT_EQ(history_->storedCount(), 12u);
    }

    TEST_F(Merge, OlderPagesAnsweredInReverseOrder)
    {
        openWith(chain(61, 100));
        history_->getInitBuddies();
        history_->fetchBuddies(hist::FetchDirection::toOlder); // asks from 61
        const auto first = lastSeq("archive/messages/get");
        // the oldest ones go, and the next fetch asks from 66 while the first page is out
        history_->messagesDeletedUpTo(chat, 65);
        history_->fetchBuddies(hist::FetchDirection::toOlder);
        const auto second = lastSeq("archive/messages/get");
        ASSERT_NE(first, second);

        answer(chain(36, 65), Opt::Requested, second);
        answer(chain(31, 60), Opt::Requested, first);
        EXPECT_EQ(history_->storedCount(), 70u);
        EXPECT_FALSE(history_->hasRequest(hist::FetchDirection::toOlder));
    }

    TEST_F(Merge, RequestedPagesOutsideOrInsideTheShownPart)
    {
        // shown: 41..70 of a window that holds 41..100, toward older asked from 41
        openWith(chain(41, 100));
        history_->getInitBuddies(70);
        history_->setBottomBound(Logic::MessageKey(70, QString()), hist::History::CheckViewLock::No);
        history_->fetchBuddies(hist::FetchDirection::toOlder);
        const auto olderSeq = lastSeq("archive/messages/get");

        QSignalSpy canFetch(history_.get(), &hist::History::canFetch);
        QSignalSpy dlg(history_.get(), &hist::History::dlgStateBuddies);
        answer(chain(11, 40), Opt::Requested, olderSeq);
        ASSERT_EQ(canFetch.count(), 1);
        EXPECT_EQ(canFetch.at(0).at(0).value<hist::FetchDirection>(), hist::FetchDirection::toOlder);
        EXPECT_EQ(dlg.count(), 0);

        // a hole strictly inside the shown part
        hist::History holey{Utils::ContactKey(chat)};
        holey.initForLast();
        auto list = chain(5, 24);
        list.removeAt(5); // id 10
        holey.messageBuddies(list, chat, Opt::Requested, false, lastSeq("archive/messages/get"), 24);
        holey.getInitBuddies();
        QSignalSpy holeDlg(&holey, &hist::History::dlgStateBuddies);
        holey.fetchBuddies(hist::FetchDirection::toOlder);
        const auto seq = lastSeq("archive/messages/get");
        holey.messageBuddies({record(10, 9)}, chat, Opt::Requested, false, seq, -1);
        ASSERT_EQ(holeDlg.count(), 1);
        EXPECT_EQ(idsOf(holeDlg.at(0).at(0).value<Data::MessageBuddies>()), (std::vector<int64_t>{10}));
    }

    TEST_F(Merge, ANewMessageWithoutItsPreviousIsNotStored)
    {
        openWith(chain(1, 10));
        history_->getInitBuddies();
        QSignalSpy dlg(history_.get(), &hist::History::dlgStateBuddies);
        answer({record(13, 12)}, Opt::DlgState, 0);
        EXPECT_EQ(history_->storedCount(), 10u);
        EXPECT_EQ(dlg.count(), 0);
        answer({record(11, 10)}, Opt::DlgState, 0);
        EXPECT_EQ(dlg.count(), 1);
        EXPECT_EQ(history_->viewBottom(), 11);
    }

    // ---- pendings resolving, duplicates

    TEST_F(Merge, TheServerCopyResolvesAPending)
    {
        openWith(chain(1, 10));
        history_->getInitBuddies();
        answer({pending(1), pending(2)}, Opt::Pending, 0, true);
        ASSERT_EQ(history_->pendingCount(), 2u);

        QSignalSpy resolves(history_.get(), &hist::History::pendingResolves);
        QSignalSpy dlg(history_.get(), &hist::History::dlgStateBuddies);
        answer({delivered(1, 11, 10)}, Opt::DlgState, 0);
        ASSERT_EQ(resolves.count(), 1);
        EXPECT_EQ(idsOf(resolves.at(0).at(0).value<Data::MessageBuddies>()), (std::vector<int64_t>{11}));
        EXPECT_EQ(idsOf(resolves.at(0).at(1).value<Data::MessageBuddies>()), (std::vector<int64_t>{11}));
        EXPECT_EQ(history_->pendingCount(), 1u);
        EXPECT_EQ(dlg.count(), 0); // resolving records are not new rows
        EXPECT_EQ(history_->viewBottom(), 11);

        // a pending not shown resolves outside the first list
        history_->setBottomBound(Logic::MessageKey(11, QString()), hist::History::CheckViewLock::No);
        answer({delivered(2, 12, 11)}, Opt::DlgState, 0);
        ASSERT_EQ(resolves.count(), 2);
        EXPECT_TRUE(resolves.at(1).at(0).value<Data::MessageBuddies>().isEmpty());
        EXPECT_EQ(resolves.at(1).at(1).value<Data::MessageBuddies>().size(), 1);
        EXPECT_EQ(history_->pendingCount(), 0u);
    }

    TEST_F(Merge, DuplicatesAndNewerCopies)
    {
        openWith(chain(1, 10));
        history_->getInitBuddies();

        // a pending already delivered is skipped
        answer({delivered(5, 11, 10)}, Opt::DlgState, 0);
        answer({pending(5)}, Opt::Pending, 0, true);
        EXPECT_EQ(history_->pendingCount(), 0u);

        // the same batch twice inserts nothing the second time
        QSignalSpy dlg(history_.get(), &hist::History::dlgStateBuddies);
        const auto batch = Data::MessageBuddies{record(12, 11), record(13, 12)};
        answer(batch, Opt::DlgState, 0);
        answer(batch, Opt::DlgState, 0);
        EXPECT_EQ(dlg.count(), 1);

        // patch versions: shorter is ignored, equal replaces
        QSignalSpy updated(history_.get(), &hist::History::updatedBuddies);
        history_->messageIdsUpdated({3}, chat, 0);
        const auto seq = lastSeq("archive/buddies/get");
        EXPECT_TRUE(requests("archive/buddies/get").back().collection.value("updated").toBool());
        auto v2 = record(3, 2);
        v2->updatePatchVersion = "22";
        answer({v2}, Opt::Updated, seq);
        ASSERT_EQ(updated.count(), 1);
        auto older = record(3, 2);
        older->updatePatchVersion = "9";
        answer({older}, Opt::Updated, 0);
        EXPECT_EQ(updated.count(), 1);
        auto same = record(3, 2);
        same->updatePatchVersion = "22";
        answer({same}, Opt::Updated, 0);
        EXPECT_EQ(updated.count(), 2);
        EXPECT_EQ(history_->getMessageKey(3)->getId(), 3);
    }

    TEST_F(Merge, AModifiedRecordKeepsTheStoredTime)
    {
        openWith(chain(1, 3));
        auto edit = record(2, 1);
        edit->setTime(99999);
        edit->setDate(QDate(2001, 1, 1));
        QSignalSpy updated(history_.get(), &hist::History::updatedBuddies);
        history_->messagesModified(chat, {edit});
        ASSERT_EQ(updated.count(), 1);
        const auto got = updated.at(0).at(0).value<Data::MessageBuddies>().front();
        EXPECT_EQ(got->getTime(), 1002);
        EXPECT_NE(got->getDate(), QDate(2001, 1, 1));
        // another chat changes nothing
        history_->messagesModified(QStringLiteral("other@chat.agent"), {edit});
        EXPECT_EQ(updated.count(), 1);
    }

    // ---- deletes and clears

    TEST_F(Merge, DeletesAndClears)
    {
        openWith(chain(1, 10));
        history_->getInitBuddies();
        QSignalSpy deleted(history_.get(), &hist::History::deletedBuddies);
        history_->messagesDeletedUpTo(chat, 500);
        EXPECT_EQ(history_->storedCount(), 0u);
        EXPECT_FALSE(history_->viewTop().has_value());
        EXPECT_FALSE(history_->viewBottom().has_value());
        ASSERT_EQ(deleted.count(), 1);
        EXPECT_EQ(deleted.at(0).at(0).value<Data::MessageBuddies>().size(), 10);

        answer({pending(1), pending(2)}, Opt::Pending, 0, true);
        auto key = pending(2)->toKey();
        history_->removePending(chat, key);
        ASSERT_EQ(deleted.count(), 2);
        const auto removed = deleted.at(1).at(0).value<Data::MessageBuddies>();
        ASSERT_EQ(removed.size(), 1);
        EXPECT_TRUE(removed.front()->isDeleted());
        EXPECT_EQ(removed.front()->internalId, QStringLiteral("abc-2"));

        QSignalSpy cleared(history_.get(), &hist::History::clearAll);
        history_->messagesClear(chat, 0);
        EXPECT_EQ(history_->pendingCount(), 0u);
        history_->messagesClear(chat, 0); // on an empty window too
        EXPECT_EQ(cleared.count(), 2);
    }

    TEST_F(Merge, AScheduledWindowKeepsWhatABatchLeavesOut)
    {
        hist::History scheduled{Utils::ContactKey(chat, true)};
        auto a = record(1, 0);
        auto b = record(2, 1);
        a->scheduled = b->scheduled = true;
        scheduled.scheduledMessagesBuddies(chat, {a, b}, false);
        QSignalSpy deleted(&scheduled, &hist::History::deletedBuddies);
        auto a2 = record(1, 0);
        a2->scheduled = true;
        scheduled.scheduledMessagesBuddies(chat, {a2}, false);
        ASSERT_EQ(deleted.count(), 1);
        const auto gone = deleted.at(0).at(0).value<Data::MessageBuddies>();
        ASSERT_EQ(gone.size(), 1);
        EXPECT_EQ(gone.front()->id, 2);
        EXPECT_TRUE(gone.front()->isDeleted());
        EXPECT_EQ(scheduled.storedCount(), 2u);
        EXPECT_EQ(scheduled.viewLockCount(), 0);
    }

    // ---- errors

    TEST_F(Merge, ContextErrors)
    {
        struct Case
        {
            const char* name;
            std::vector<Ui::MessagesNetworkError> errors;
            int contexts;                    // "messages/context/get" in all
            std::vector<qint64> lastArchive; // the archive request after them, empty for none
        };
        using E = Ui::MessagesNetworkError;
        const Case cases[] = {
            {"network error: the local archive at once", {E::Yes}, 1, {77, 30, 30}},
            {"other error: ask once more", {E::No}, 2, {}},
            {"the second failure falls back", {E::No, E::No}, 2, {77, 30, 30}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            history_ = std::make_unique<hist::History>(Utils::ContactKey(chat));
            core_->clear_received();
            history_->initFor(77, hist::scroll_mode_type::toMessage);
            for (auto error : c.errors)
                history_->messageContextError(chat, lastSeq("messages/context/get"), 77, error);
            EXPECT_EQ(requests("messages/context/get").size(), size_t(c.contexts));
            const auto archive = messageRequests();
            if (c.lastArchive.empty())
                EXPECT_TRUE(archive.empty());
            else
                EXPECT_EQ(archive, (std::vector<std::vector<qint64>>{c.lastArchive}));
            EXPECT_FALSE(history_->isViewUnlocked());
            EXPECT_EQ(history_->viewLockCount(), 0);
        }
    }

    TEST_F(Merge, ALoadAfterSearchIsRetriedOnceFromTheArchive)
    {
        history_->initFor(77, hist::scroll_mode_type::toMessage);
        history_->messageBuddies(chain(60, 90), chat, Opt::Context, false, lastSeq("messages/context/get"), 90);
        history_->getInitBuddies(77);
        core_->clear_received();
        history_->fetchBuddies(hist::FetchDirection::toNew);
        auto first = requests("archive/messages/get");
        ASSERT_EQ(first.size(), 1u);
        EXPECT_TRUE(first[0].collection.value("after_search").toBool());

        history_->messageLoadAfterSearchError(chat, first[0].seq, 90, 30, 0, Ui::MessagesNetworkError::Yes);
        auto all = requests("archive/messages/get");
        ASSERT_EQ(all.size(), 2u);
        EXPECT_FALSE(all[1].collection.value("after_search").toBool());
        EXPECT_EQ(i64(all[1].collection, "from"), 90);
        EXPECT_EQ(i64(all[1].collection, "count_later"), 30);

        // the request is forgotten: the same error again posts nothing
        history_->messageLoadAfterSearchError(chat, first[0].seq, 90, 30, 0, Ui::MessagesNetworkError::Yes);
        EXPECT_EQ(requests("archive/messages/get").size(), 2u);
    }

    TEST_F(Merge, NoMessageTextInTheLog)
    {
        gui_testing::LogCapture log;
        auto secret = record(5, 4);
        secret->setText(QStringLiteral("my secret words"));
        history_->initForLast();
        answer({secret}, Opt::DlgState, 0); // dropped and traced while the init waits
        answer({secret}, Opt::Requested, lastSeq("archive/messages/get"));
        EXPECT_FALSE(log.lines().isEmpty());
        for (const auto& line : log.lines())
            EXPECT_FALSE(line.contains(QStringLiteral("secret"))) << line.toStdString();
    }
} // namespace
