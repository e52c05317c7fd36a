#include <gtest/gtest.h>

#include <memory>

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QSortFilterProxyModel>

#include "common.shared/config/config.h"
#include "core/configuration/api_version.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/cache/avatars/AvatarStorage.h"
#include "gui/core_dispatcher.h"
#include "gui/gui_settings.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/RecentsModel.h"
#include "gui/my_info.h"
#include "gui/utils/InterConnector.h"
#include "tests/gui_support/fake_core.h"
#include "tests/gui_support/gui_test_support.h"

// named, so that the unity build cannot mix these helpers with another test file's
namespace recents_model_detail_test
{
    // A 64-bit value as the core's collections carry it.
    QJsonObject i64(qint64 _value)
    {
        return QJsonObject{{"$i64", QString::number(_value)}};
    }

    // One dialog state as the core sends it: the last message with its id, time and text.
    QJsonObject dlgState(const QString& _aimId, qint64 _lastMsgId, int _serverTime, const QJsonObject& _extra = {})
    {
        QJsonObject state{{"contact", _aimId}, {"last_msg_id", i64(_lastMsgId)}, {"serialize_message", true}};
        if (_lastMsgId > 0)
        {
            state.insert("message", QJsonObject{{"id", i64(_lastMsgId)},
                                                {"time", _serverTime},
                                                {"server_time", _serverTime},
                                                {"text", QStringLiteral("text of %1").arg(_aimId)}});
        }
        for (auto it = _extra.begin(); it != _extra.end(); ++it)
            state.insert(it.key(), it.value());
        return state;
    }

    // The fake core behind a real dispatcher, and a chat list model listening to it.
    class Recents : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Ui::getGuiSettings()->clear();
            // chat pinning and statistics on, as the organisation's configuration switches it
            auto o = std::make_shared<config::external_configuration>();
            o->feature_overrides.emplace_back(config::features::pin_chats_enabled, true);
            o->feature_overrides.emplace_back(config::features::statistics, true);
            o->value_overrides.emplace_back(config::values::server_api_version, config::typed_value(int64_t(121)));
            config::set_external_configuration(o, false);
            core::get_api_version_info().update();
            Ui::getMyInfo()->setAimId(QStringLiteral("me@example.org"));
            fake_ = new testing_support::fake_core();
            testing_support::dispatch_to(fake_);
            model_ = std::make_unique<Logic::RecentsModel>();
        }

        void TearDown() override
        {
            model_.reset();
            Logic::RecentsModel::setPinsSeam({});
            Ui::destroyDispatcher();
            fake_->release();
            Logic::ResetContactListModel();
            Ui::resetMyInfo();
            config::reset_external_configuration();
            core::get_api_version_info().update();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }

        void send(const QJsonArray& _states)
        {
            fake_->post("dlg_states", 0, QJsonObject{{"my_aimid", "me@example.org"}, {"dlg_states", _states}});
            deliver();
        }

        void hide(const QString& _aimId, bool _closePage = true)
        {
            fake_->post("active_dialogs_hide", 0, QJsonObject{{"contact", _aimId}, {"close_page", _closePage}});
            deliver();
        }

        void deliver()
        {
            fake_->wait_posted();
            QCoreApplication::sendPostedEvents();
        }

        QStringList order() const
        {
            QStringList ids;
            for (int r = 0; r < model_->rowCount(); ++r)
                ids.push_back(model_->data(model_->index(r), Qt::UserRole + 1).toString());
            return ids;
        }

        Data::DlgState stored(const QString& _aimId) const { return model_->getDlgState(_aimId); }

        testing_support::fake_core* fake_ = nullptr;
        std::unique_ptr<Logic::RecentsModel> model_;
    };

    struct OrderCase
    {
        const char* name;
        QStringList pins;
        std::vector<QJsonArray> batches;
        QStringList order;
    };

    TEST_F(Recents, batchesGiveTheOrder)
    {
        const QJsonObject draft400{
            {"draft", QJsonObject{{"server_timestamp", 400}, {"message", QJsonObject{{"id", -1}, {"text", "unsent"}}}}}};
        const std::vector<OrderCase> cases = {
            {"newest activity first", {}, {{dlgState("a", 1, 100), dlgState("b", 2, 300), dlgState("c", 3, 200)}}, {"b", "c", "a"}},
            {"equal keys keep their order", {}, {{dlgState("b", 1, 100), dlgState("a", 2, 200)}, {dlgState("b", 3, 200)}}, {"a", "b"}},
            {"a newer draft sorts by its server timestamp", {}, {{dlgState("a", 1, 300), dlgState("b", 2, 200, draft400)}}, {"b", "a"}},
            {"pins lead in pin order, an unlisted pin takes no row",
             {"z", "c", "a"},
             {{dlgState("a", 1, 100), dlgState("b", 2, 300), dlgState("c", 3, 50)}},
             {"c", "a", "b"}},
            {"a suspicious one-to-one chat leaves",
             {},
             {{dlgState("a", 1, 100), dlgState("b", 2, 200)}, {dlgState("b", 3, 300, {{"suspicious", true}})}},
             {"a"}},
            {"a suspicious group chat stays",
             {},
             {{dlgState("a", 1, 100), dlgState("b", 2, 200)}, {dlgState("b", 3, 300, {{"suspicious", true}, {"is_chat", true}})}},
             {"b", "a"}},
            {"a new chat without message, text or draft is not stored", {}, {{dlgState("a", 1, 100), dlgState("n", -1, 0)}}, {"a"}},
            {"thread states stay out of the list",
             {},
             {{dlgState("a", 1, 100), dlgState("t", 2, 200, {{"no_recents_update", true}})}},
             {"a"}},
            {"the own chat is never stored", {}, {{dlgState("me@example.org", 1, 100), dlgState("a", 2, 50)}}, {"a"}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            model_ = std::make_unique<Logic::RecentsModel>();
            Logic::RecentsModel::setPinsSeam(c.pins);
            for (const auto& batch : c.batches)
                send(batch);
            EXPECT_EQ(order(), c.order);
            for (const auto& id : c.order)
                EXPECT_EQ(model_->contactIndex(id).row(), c.order.indexOf(id));
        }
    }

    TEST_F(Recents, aBatchThatStoresNothingNeitherSortsNorReportsAnUpdate)
    {
        send({dlgState("a", 1, 100)});
        QSignalSpy ordered(model_.get(), &Logic::RecentsModel::orderChanged);
        QSignalSpy updated(model_.get(), &Logic::RecentsModel::updated);
        QSignalSpy handled(model_.get(), &Logic::RecentsModel::dlgStatesHandled);
        QSignalSpy refreshed(model_.get(), &Logic::RecentsModel::refreshAll);
        QSignalSpy changed(model_.get(), &Logic::RecentsModel::dlgStateChanged);
        send({dlgState("me@example.org", 5, 500), dlgState("t", 2, 200, {{"no_recents_update", true}})});
        EXPECT_EQ(ordered.count(), 0);
        EXPECT_EQ(updated.count(), 1) << "only the thread state's own notice";
        EXPECT_EQ(handled.count(), 1);
        EXPECT_EQ(handled.at(0).at(0).value<QVector<Data::DlgState>>().size(), 2);
        EXPECT_EQ(refreshed.count(), 1);
        ASSERT_EQ(changed.count(), 1) << "the own chat only";
        EXPECT_EQ(changed.at(0).at(0).value<Data::DlgState>().pinnedServiceItemType, Data::DlgState::PinnedServiceItemType::Favorites);

        // a state that is not stored still reaches the listeners
        changed.clear();
        send({dlgState("n", -1, 0)});
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed.at(0).at(0).value<Data::DlgState>().aimId, QStringLiteral("n"));
        EXPECT_FALSE(model_->contains(QStringLiteral("n")));
    }

    TEST_F(Recents, theSelectedSuspiciousChatSendsTheUserToTheStrangers)
    {
        send({dlgState("a", 1, 100), dlgState("b", 2, 200)});
        Logic::GetContactListModel()->setCurrent(QStringLiteral("b"), -1, true);
        QSignalSpy goSee(&Utils::InterConnector::instance(), &Utils::InterConnector::unknownsGoSeeThem);
        send({dlgState("a", 3, 300, {{"suspicious", true}})});
        EXPECT_EQ(goSee.count(), 0) << "not the selected chat";
        send({dlgState("b", 4, 400, {{"suspicious", true}})});
        EXPECT_EQ(goSee.count(), 1);
        EXPECT_EQ(model_->rowCount(), 0);
    }

    QStringList& capturedLog()
    {
        static QStringList lines;
        return lines;
    }

    void captureLog(QtMsgType, const QMessageLogContext&, const QString& _message)
    {
        capturedLog().push_back(_message);
    }

    TEST_F(Recents, aLateStateKeepsTheLocallyReadCounter)
    {
        send({dlgState("a", 10, 100, {{"unreads", i64(0)}, {"yours_last_read", i64(10)}})});
        capturedLog().clear();
        const auto previous = qInstallMessageHandler(captureLog);
        send({dlgState("a", 10, 100, {{"unreads", i64(3)}, {"yours_last_read", i64(7)}})});
        qInstallMessageHandler(previous);
        EXPECT_EQ(stored("a").unreadCount, 0);
        EXPECT_EQ(stored("a").yoursLastRead, 10);
        EXPECT_TRUE(capturedLog().contains(
            QStringLiteral("GUI new dlgState for chat a: current unread count = 0, new unread count = 3, keepUnreadCounter = 1")))
            << capturedLog().join('\n').toStdString();

        // a newer last message does count
        send({dlgState("a", 12, 200, {{"unreads", i64(2)}, {"yours_last_read", i64(10)}})});
        EXPECT_EQ(stored("a").unreadCount, 2);
    }

    TEST_F(Recents, aReReportedLastMessageKeepsItsTime)
    {
        send({dlgState("a", 10, 100)});
        auto again = dlgState("a", 10, 150);
        send({again});
        EXPECT_EQ(stored("a").time, 100);
        EXPECT_EQ(stored("a").serverTime, 150);
        send({dlgState("a", 11, 160)});
        EXPECT_EQ(stored("a").time, 160) << "a new last message brings its time";
    }

    TEST_F(Recents, aChatThatStopsBeingAStrangerIsCounted)
    {
        send({dlgState("a", 1, 100, {{"stranger", true}})});
        fake_->clear_received();
        send({dlgState("a", 2, 200)});
        const auto stats = fake_->received("stats");
        ASSERT_EQ(stats.size(), 1u);
        const auto props = stats.front().collection.value("props").toArray();
        EXPECT_EQ(stats.front().collection.value("event").toInt(), 61000);
        QStringList pairs;
        for (const auto& p : props)
            pairs.push_back(p.toObject().value("name").toString() + '=' + p.toObject().value("value").toString());
        EXPECT_EQ(pairs, (QStringList{"type=disappeared", "chat_type=chat"}));
    }

    TEST_F(Recents, hidingAChatClosesItsPageOnlyWhenAsked)
    {
        send({dlgState("a", 1, 100), dlgState("b", 2, 200)});
        Logic::GetContactListModel()->setCurrent(QStringLiteral("a"), -1, true);
        QSignalSpy placeholder(&Utils::InterConnector::instance(), &Utils::InterConnector::showRecentsPlaceholder);
        const auto selected = [] { return Logic::GetContactListModel()->selectedContact(); };
        hide(QStringLiteral("a"), false);
        EXPECT_EQ(selected(), QStringLiteral("a"));
        EXPECT_EQ(order(), QStringList{"b"});
        send({dlgState("a", 3, 300)});
        hide(QStringLiteral("a"), true);
        EXPECT_EQ(selected(), QString()) << "the open chat closed";
        hide(QStringLiteral("unknown"));
        EXPECT_EQ(placeholder.count(), 0);
        hide(QStringLiteral("b"));
        EXPECT_EQ(placeholder.count(), 1) << "the list and the strangers are empty";
    }

    // A proxy without a filter and Qt's model checker follow every change of the row count.
    TEST_F(Recents, viewsStayInStepWithTheRowCount)
    {
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(model_.get());
        QAbstractItemModelTester tester(model_.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
        const auto inStep = [&] { return proxy.rowCount() == model_->rowCount(); };

        send({dlgState("a", 1, 100), dlgState("b", 2, 300), dlgState("c", 3, 200)});
        EXPECT_TRUE(inStep());
        EXPECT_EQ(model_->rowCount(), 3);
        const QPersistentModelIndex first(model_->index(0));
        send({dlgState("a", 4, 400), dlgState("d", 5, 50)});
        EXPECT_TRUE(inStep());
        EXPECT_EQ(order(), (QStringList{"a", "b", "c", "d"}));
        EXPECT_EQ(first.data(Qt::UserRole + 1).toString(), QStringLiteral("b")) << "persistent indexes follow the reorder";
        hide(QStringLiteral("c"));
        EXPECT_TRUE(inStep());
        send({dlgState("b", 6, 600, {{"suspicious", true}})});
        EXPECT_TRUE(inStep());
        EXPECT_EQ(proxy.rowCount(), 2);
        Data::DlgState former;
        former.aimId = QStringLiteral("former");
        former.serverTime = 700;
        former.setPreviewText(QStringLiteral("hello"));
        model_->unknownToRecents(former);
        EXPECT_TRUE(inStep());
        EXPECT_EQ(order().front(), QStringLiteral("former"));
        former.aimId = QStringLiteral("silent");
        former.setPreviewText(QString());
        model_->unknownToRecents(former);
        EXPECT_FALSE(model_->contains(QStringLiteral("silent"))) << "a stranger without text stays out";
        EXPECT_EQ(proxy.rowCount(), 3);
        for (int r = 0; r < proxy.rowCount(); ++r)
            EXPECT_EQ(proxy.index(r, 0).data(Qt::UserRole + 1).toString(), order().at(r));
    }

    struct NextUnreadCase
    {
        const char* name;
        QStringList unread;
        QString from;
        QString next;
    };

    // Chats a, b, c from the top; the listed ones have one unread message.
    TEST_F(Recents, nextUnreadWrapsRoundOnce)
    {
        const std::vector<NextUnreadCase> cases = {
            {"from the last chat to the first", {"a"}, "c", "a"},
            {"the next one below", {"a", "c"}, "a", "c"},
            {"only the given chat, not last", {"b"}, "b", ""},
            {"only the given chat, the last", {"c"}, "c", "c"},
            {"none", {}, "a", ""},
            {"from a chat not listed", {"b"}, "x", "b"},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            model_ = std::make_unique<Logic::RecentsModel>();
            QJsonArray batch;
            int time = 300;
            for (const QString id : {"a", "b", "c"})
                batch.push_back(
                    dlgState(id, time, time, {{"unreads", i64(c.unread.contains(id) ? 1 : 0)}, {"yours_last_read", i64(time)}})),
                    time -= 100;
            send(batch);
            ASSERT_EQ(order(), (QStringList{"a", "b", "c"}));
            EXPECT_EQ(model_->nextUnreadAimId(c.from), c.next);
        }
    }

    TEST_F(Recents, markAllAsReadAsksThenReadsEveryChatWithUnreadParts)
    {
        send({dlgState("unread", 30, 300, {{"unreads", i64(4)}, {"yours_last_read", i64(20)}}),
              dlgState("behind", 20, 200, {{"unreads", i64(0)}, {"yours_last_read", i64(10)}}),
              dlgState("attention", 10, 100, {{"unreads", i64(0)}, {"yours_last_read", i64(10)}, {"attention", true}}),
              dlgState("read", 5, 50, {{"unreads", i64(0)}, {"yours_last_read", i64(5)}})});
        QStringList buttons;
        testing_support::while_dialog_runs(
            [&buttons](Ui::GeneralDialog* _dialog)
            {
                for (auto b : _dialog->findChildren<QAbstractButton*>())
                    buttons.push_back(b->text());
                _dialog->rejectDialog();
            });
        fake_->clear_received();
        EXPECT_EQ(model_->markAllAsRead(), (std::pair<int, int>(0, 0)));
        EXPECT_TRUE(buttons.contains(QStringLiteral("Cancel")) && buttons.contains(QStringLiteral("Yes")))
            << buttons.join(',').toStdString();
        deliver();
        EXPECT_TRUE(fake_->received("dlg_state/set_last_read").empty()) << "nothing is sent on cancel";

        testing_support::while_dialog_runs([](Ui::GeneralDialog* _dialog) { _dialog->acceptDialog(); });
        EXPECT_EQ(model_->markAllAsRead(), (std::pair<int, int>(2, 4)));
        deliver();
        QStringList read;
        for (const auto& m : fake_->received("dlg_state/set_last_read"))
        {
            EXPECT_TRUE(m.collection.value("read_all").toBool());
            read.push_back(m.collection.value("contact").toString());
        }
        EXPECT_EQ(read, (QStringList{"unread", "behind"}));
        const auto attention = fake_->received("dialogs/set_attention_attribute");
        ASSERT_EQ(attention.size(), 1u);
        EXPECT_EQ(attention.front().collection.value("contact").toString(), QStringLiteral("attention"));
        EXPECT_FALSE(attention.front().collection.value("value").toBool());
        EXPECT_FALSE(model_->hasAttention(QStringLiteral("attention")));
    }

    TEST_F(Recents, sendLastReadModeSetsReadAll)
    {
        send({dlgState("a", 30, 300, {{"unreads", i64(2)}, {"yours_last_read", i64(20)}}),
              dlgState("b", 30, 200, {{"unreads", i64(2)}, {"yours_last_read", i64(20)}})});
        fake_->clear_received();
        model_->sendLastRead(QStringLiteral("a"), true, 0);
        model_->sendLastRead(QStringLiteral("b"), true, 1);
        model_->sendLastRead(QStringLiteral("b"), false, 0);
        deliver();
        const auto sent = fake_->received("dlg_state/set_last_read");
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_TRUE(sent[0].collection.value("read_all").toBool());
        EXPECT_FALSE(sent[1].collection.value("read_all").toBool());
        EXPECT_EQ(model_->getUnreadCount(QStringLiteral("a")), 0);
    }

    TEST_F(Recents, moveToTopPutsTheChatRightBelowThePins)
    {
        Logic::RecentsModel::setPinsSeam({"p1", "p2"});
        QJsonArray batch;
        int time = 1000;
        for (const QString id : {"p1", "p2", "c2", "c3", "c4", "c5", "c6"})
            batch.push_back(dlgState(id, time, time)), time -= 100;
        send(batch);
        ASSERT_EQ(order(), (QStringList{"p1", "p2", "c2", "c3", "c4", "c5", "c6"}));
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(model_.get());
        QAbstractItemModelTester tester(model_.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);

        model_->moveToTop(QStringLiteral("c2"));
        EXPECT_EQ(order(), (QStringList{"p1", "p2", "c2", "c3", "c4", "c5", "c6"})) << "the first unpinned chat stays";
        model_->moveToTop(QStringLiteral("c5"));
        EXPECT_EQ(order(), (QStringList{"p1", "p2", "c5", "c2", "c3", "c4", "c6"}));
        EXPECT_EQ(proxy.index(2, 0).data(Qt::UserRole + 1).toString(), QStringLiteral("c5"));

        // more pins than chats: the positions do not fit and nothing moves
        Logic::RecentsModel::setPinsSeam({"p1", "p2", "x1", "x2", "x3", "x4", "x5", "x6"});
        capturedLog().clear();
        const auto previous = qInstallMessageHandler(captureLog);
        model_->moveToTop(QStringLiteral("c6"));
        qInstallMessageHandler(previous);
        EXPECT_EQ(order(), (QStringList{"p1", "p2", "c5", "c2", "c3", "c4", "c6"}));
        EXPECT_TRUE(capturedLog().contains(QStringLiteral("invalid indexes: pinsOffset = 8, Dialogs_ size = 7, currentIndex = 6")))
            << capturedLog().join('\n').toStdString();
    }

    TEST_F(Recents, totalsLeaveOutMutedChatsAndHideWaitsForTheCore)
    {
        Logic::GetContactListModel()->setKind(QStringLiteral("muted"), Logic::ContactListModel::Kind{false, false, false, false, true});
        send({dlgState("a", 30, 300, {{"unreads", i64(2)}}), dlgState("muted", 20, 200, {{"unreads", i64(5)}})});
        EXPECT_EQ(model_->totalUnreads(), 2);

        fake_->clear_received();
        model_->hideChat(QStringLiteral("a"));
        deliver();
        const auto hides = fake_->received("dialogs/hide");
        ASSERT_EQ(hides.size(), 1u);
        EXPECT_EQ(hides.front().collection.value("contact").toString(), QStringLiteral("a"));
        EXPECT_TRUE(model_->contains(QStringLiteral("a"))) << "the row goes on the core's answer";
        hide(QStringLiteral("a"));
        EXPECT_FALSE(model_->contains(QStringLiteral("a")));
    }

    TEST_F(Recents, dropsGoOnlyToChatsThatTakeThem)
    {
        auto contacts = Logic::GetContactListModel();
        contacts->setKind(QStringLiteral("chat"), {});
        contacts->setKind(QStringLiteral("reader"), Logic::ContactListModel::Kind{true, true, false, true});
        contacts->setKind(QStringLiteral("writer"), Logic::ContactListModel::Kind{true, true});
        EXPECT_FALSE(model_->isDropableAimId(QStringLiteral("~archive~")));
        EXPECT_FALSE(model_->isDropableAimId(QString()));
        EXPECT_FALSE(model_->isDropableAimId(QStringLiteral("unlisted")));
        EXPECT_FALSE(model_->isDropableAimId(QStringLiteral("reader")));
        EXPECT_TRUE(model_->isDropableAimId(QStringLiteral("writer")));
        EXPECT_TRUE(model_->isDropableAimId(QStringLiteral("chat")));
    }

    TEST_F(Recents, aNewPictureRepaintsTheChatAndRowsShowingItsHead)
    {
        send({dlgState("a", 3, 300), dlgState("b", 2, 200, {{"heads", QJsonArray{QJsonObject{{"aimid", "a"}}}}}), dlgState("c", 1, 100)});
        QSignalSpy changed(model_.get(), &QAbstractItemModel::dataChanged);
        Q_EMIT Logic::GetAvatarStorage()->avatarChanged(QStringLiteral("a"));
        QList<int> rows;
        for (const auto& args : changed)
            rows.push_back(args.at(0).toModelIndex().row());
        EXPECT_EQ(rows, (QList<int>{0, 1}));
    }

    struct DayCase
    {
        QTime now;
        int interval;
    };

    TEST(RecentsDayTimer, firesOneMinuteAfterMidnight)
    {
        for (const auto& c : {DayCase{QTime(23, 59, 30), 90'000}, DayCase{QTime(0, 0, 30), 86'430'000}})
        {
            Logic::RecentsModel::setClock([&c] { return QDateTime(QDate(2026, 3, 1), c.now); });
            Logic::RecentsModel model;
            EXPECT_EQ(model.dayTimerInterval(), c.interval) << c.now.toString().toStdString();
        }
        Logic::RecentsModel::setClock({});
        Logic::ResetContactListModel();
    }
} // namespace recents_model_detail_test
