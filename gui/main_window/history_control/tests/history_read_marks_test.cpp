// The delivery and read marks of the chat page's rows: each dialog state of the chat, as the core
// sends it, gives every row the mark of its message, newest row first.
#include <gtest/gtest.h>

#include <map>

#include <QApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include "common.shared/utils/chat_id.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/history_control/ChatEventInfo.h"
#include "gui/main_window/history_control/HistoryControlPage.h"
#include "gui/main_window/history_control/HistoryControlPageItem.h"
#include "gui/main_window/history_control/MessagesScrollArea.h"
#include "gui/main_window/history_control/MessagesScrollAreaLayout.h"
#include "gui/main_window/history_control/VoipEventInfo.h"
#include "gui/main_window/history_control/tests/history_fixture.h"
#include "tests/gui_support/collection_json.h"
#include "tests/gui_support/gui_test_support.h"

namespace
{
    namespace read_marks_detail_test
    {
        using testing_support::i64;
        using MarkStatus = Ui::LastStatus;

        const QString markPeer = QStringLiteral("peer@uin.test");
        const QString markGroup = QStringLiteral("team@chat.hollis");
        const QString markChannel = QStringLiteral("news@chat.hollis");

        // One row of a chat, oldest first: 'o' sent by the user, 'i' by someone else, 'e' a chat
        // event, 'c' a call the user made, 'p' the user's message still on its way (no id), 's' the
        // user's scheduled message, 'f' one whose scheduled sending failed.
        struct MarkRow
        {
            char kind;
            int64_t id;
        };

        Data::MessageBuddySptr markRecord(const QString& _chat, const MarkRow& _row)
        {
            auto m = std::make_shared<Data::MessageBuddy>();
            m->aimId = _chat;
            m->id = _row.kind == 'p' ? -1 : _row.id;
            m->prev = _row.id - 1;
            m->setTime(int32_t(QDateTime::currentSecsSinceEpoch() - 600 + _row.id));
            m->date = QDate::currentDate();
            m->outgoing = _row.kind != 'i' && _row.kind != 'e';
            m->scheduled = _row.kind == 's' || _row.kind == 'f';
            m->failed = _row.kind == 'f';
            if (_row.kind == 'p')
            {
                m->internalId = QStringLiteral("pending-%1").arg(_row.id);
                m->pendingId = Logic::pendingIdOf(m->internalId);
            }
            if (_row.kind == 'e')
            {
                m->setType(Data::MessageContentType::chatEvent);
                m->setChatEvent(std::make_shared<::HistoryControl::ChatEventInfo>());
            }
            else if (_row.kind == 'c')
            {
                const core::coll_helper coll(testing_support::collection_from_json(QJsonObject{
                                                 {"type", 3}, {"sender_aimid", _chat}, {"is_incoming", false}, {"duration_sec", 42}}),
                                             true);
                m->setVoipEvent(::HistoryControl::VoipEventInfo::make(coll, m->time));
            }
            else
            {
                m->setText(QStringLiteral("message %1").arg(_row.id));
            }
            if (common::utils::isChat(_chat) && _row.kind == 'i')
            {
                m->hasChatSender = true;
                m->setChatSender(QStringLiteral("ann@uin.test"));
            }
            return m;
        }

        std::string markNames(const std::vector<MarkStatus>& _statuses)
        {
            std::string s;
            for (auto st : _statuses)
                s += std::to_string(int(st)) + ' ';
            return s;
        }
    } // namespace read_marks_detail_test

    using namespace read_marks_detail_test;

    class ReadMarksTest : public history_testing::HistoryTest
    {
    protected:
        void TearDown() override
        {
            page_.reset();
            history_testing::HistoryTest::TearDown();
        }

        // The chat's page, shown and opened; _seq is its request for the archive's messages.
        void showPage(const QString& _chat, int64_t& _seq)
        {
            chat_ = _chat;
            page_ = std::make_unique<Ui::HistoryControlPage>(_chat, nullptr);
            page_->resize(800, 652);
            page_->show();
            QApplication::processEvents();
            page_->initFor(-1, hist::scroll_mode_type::none, Ui::PageBase::FirstInit::Yes);
            page_->open();
            core_->wait_posted();
            const auto gets = core_->received("archive/messages/get");
            ASSERT_FALSE(gets.empty());
            _seq = gets.back().seq;
        }

        // The chat's page, opened on these rows; pending rows come after the archive's answer, as
        // the core hands them over.
        void open(const QString& _chat, const std::vector<MarkRow>& _rows)
        {
            int64_t seq = 0;
            ASSERT_NO_FATAL_FAILURE(showPage(_chat, seq));
            Data::MessageBuddies stored;
            Data::MessageBuddies pending;
            int64_t last = -1;
            for (const auto& row : _rows)
            {
                (row.kind == 'p' ? pending : stored).push_back(markRecord(_chat, row));
                if (row.kind != 'p')
                    last = row.id;
            }
            page_->history()->messageBuddies(stored, _chat, Ui::MessagesBuddiesOpt::Requested, false, seq, last);
            if (!pending.isEmpty())
                page_->insertedBuddies(pending);
            ASSERT_EQ(rows().size(), _rows.size());
        }

        // The core's dialog state of the chat.
        void sendState(int64_t _theirsRead, int64_t _theirsDelivered, int64_t _lastMsg = 0)
        {
            const QJsonObject state{{"contact", chat_},
                                    {"theirs_last_read", i64(_theirsRead)},
                                    {"theirs_last_delivered", i64(_theirsDelivered)},
                                    {"last_msg_id", i64(_lastMsg)}};
            deliver("dlg_states", 0, QJsonObject{{"my_aimid", "me@uin.test"}, {"dlg_states", QJsonArray{state}}});
        }

        // Members of the chat who have read up to _id.
        void headsAt(int64_t _id)
        {
            Data::ChatHeads heads;
            heads.resetState = true;
            heads.chatId = chat_;
            heads.heads[_id] = {Data::ChatHead{QStringLiteral("ann@uin.test"), QStringLiteral("Ann")}};
            Q_EMIT dispatcher()->chatHeads(heads);
        }

        // The message rows, oldest first.
        std::vector<Ui::HistoryControlPageItem*> rows() const
        {
            std::vector<Ui::HistoryControlPageItem*> found;
            page_->messagesArea()->messagesLayout()->enumerateWidgets(
                [&found](QWidget* _w, bool)
                {
                    auto item = qobject_cast<Ui::HistoryControlPageItem*>(_w);
                    if (item && (!item->isServiceItem() || item->getId() > 0))
                        found.insert(found.begin(), item);
                    return true;
                },
                false);
            return found;
        }

        std::vector<MarkStatus> statuses() const
        {
            std::vector<MarkStatus> all;
            for (auto item : rows())
                all.push_back(item->getLastStatus());
            return all;
        }

        QString chat_;
        std::unique_ptr<Ui::HistoryControlPage> page_;
    };
} // namespace

// One-to-one: the markPeer's read and delivery positions against the rows; the newest read message
// (or the newest incoming one) carries the read mark, the rest below it none.
TEST_F(ReadMarksTest, OneToOneMarks)
{
    struct Case
    {
        const char* what;
        std::vector<MarkRow> rows;
        int64_t theirsRead;
        int64_t theirsDelivered;
        std::vector<MarkStatus> want;
    };
    const Case cases[] = {
        {"sent, nothing delivered",
         {{'o', 1}, {'o', 2}, {'o', 3}},
         0,
         0,
         {MarkStatus::DeliveredToServer, MarkStatus::DeliveredToServer, MarkStatus::DeliveredToServer}},
        {"read up to 1, delivered up to 2",
         {{'o', 1}, {'o', 2}, {'o', 3}},
         1,
         2,
         {MarkStatus::Read, MarkStatus::DeliveredToPeer, MarkStatus::DeliveredToServer}},
        {"read up to the newest", {{'o', 1}, {'o', 2}, {'o', 3}}, 3, 3, {MarkStatus::None, MarkStatus::None, MarkStatus::Read}},
        {"an answer below: only sent rows above it keep their tick",
         {{'o', 1}, {'o', 2}, {'i', 3}},
         0,
         0,
         {MarkStatus::None, MarkStatus::None, MarkStatus::Read}},
        {"pending, a delivered one, a chat event and an answer",
         {{'o', 1}, {'i', 2}, {'e', 3}, {'o', 4}, {'p', 5}},
         1,
         4,
         {MarkStatus::None, MarkStatus::Read, MarkStatus::None, MarkStatus::DeliveredToPeer, MarkStatus::Pending}},
        {"an outgoing call counts as a sent message",
         {{'o', 1}, {'c', 2}},
         0,
         2,
         {MarkStatus::DeliveredToPeer, MarkStatus::DeliveredToPeer}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        open(markPeer, c.rows);
        sendState(c.theirsRead, c.theirsDelivered);
        EXPECT_EQ(markNames(statuses()), markNames(c.want));
    }
}

// Group chats: the chat heads give the read position; the newest run of the user's own rows is
// marked, the first row of anyone else ends it.
TEST_F(ReadMarksTest, GroupMarks)
{
    struct Case
    {
        const char* what;
        QString chat;
        std::vector<MarkRow> rows;
        std::optional<int64_t> heads;
        std::vector<MarkStatus> want;
    };
    const Case cases[] = {
        {"no heads: every sent row delivered",
         markGroup,
         {{'o', 1}, {'o', 2}, {'p', 3}},
         std::nullopt,
         {MarkStatus::DeliveredToPeer, MarkStatus::DeliveredToPeer, MarkStatus::Pending}},
        {"heads at 2", markGroup, {{'o', 1}, {'o', 2}, {'o', 3}}, 2, {MarkStatus::None, MarkStatus::None, MarkStatus::DeliveredToPeer}},
        {"someone else's message stops the marks",
         markGroup,
         {{'o', 1}, {'i', 2}, {'o', 3}},
         std::nullopt,
         {MarkStatus::None, MarkStatus::None, MarkStatus::DeliveredToPeer}},
        {"a chat event does not",
         markGroup,
         {{'o', 1}, {'e', 2}, {'o', 3}},
         std::nullopt,
         {MarkStatus::DeliveredToPeer, MarkStatus::None, MarkStatus::DeliveredToPeer}},
        {"a failed scheduled send below the heads", markGroup, {{'f', 1}, {'o', 2}}, 2, {MarkStatus::Failed, MarkStatus::None}},
        {"a channel's posts are not the user's", markChannel, {{'s', 1}, {'o', 2}}, std::nullopt, {MarkStatus::None, MarkStatus::None}},
        {"a channel's scheduled post is", markChannel, {{'o', 1}, {'s', 2}}, std::nullopt, {MarkStatus::None, MarkStatus::DeliveredToPeer}},
    };
    Logic::ContactListModel::Kind kind;
    kind.isChat = true;
    kind.isChannel = true;
    Logic::GetContactListModel()->setKind(markChannel, kind);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        open(c.chat, c.rows);
        if (c.heads)
            headsAt(*c.heads);
        sendState(0, 0);
        EXPECT_EQ(markNames(statuses()), markNames(c.want));
    }
}

// A message the user sends: the clock while the service has not answered, then the tick on the
// same row once its server id and the chat's state arrive.
TEST_F(ReadMarksTest, PendingMessageTurnsIntoATick)
{
    open(markPeer, {{'i', 1}, {'o', 2}});
    sendState(0, 0, 2);
    auto pending = markRecord(markPeer, {'p', 3});
    pending->prev = 2;
    page_->insertedBuddies({pending});
    sendState(0, 0, 2);
    auto row = rows().back();
    ASSERT_EQ(row->getInternalId(), pending->internalId);
    EXPECT_EQ(row->getLastStatus(), MarkStatus::Pending);
    ASSERT_TRUE(row->lastStatusAnimation());
    EXPECT_TRUE(row->lastStatusAnimation()->isVisible()) << "the clock is on, drawn once its delay is over";

    auto resolved = markRecord(markPeer, {'o', 3});
    resolved->internalId = pending->internalId;
    page_->pendingResolves({resolved}, {resolved});
    sendState(0, 0, 3);
    ASSERT_EQ(rows().back(), row) << "the row was updated in place";
    EXPECT_EQ(row->getId(), 3);
    EXPECT_EQ(row->getLastStatus(), MarkStatus::DeliveredToServer);
    EXPECT_TRUE(row->lastStatusAnimation()->isVisible());

    sendState(0, 3, 3);
    EXPECT_EQ(row->getLastStatus(), MarkStatus::DeliveredToPeer);
    EXPECT_EQ(rows()[1]->getLastStatus(), MarkStatus::DeliveredToPeer);
}

// States of other chats leave the rows alone.
TEST_F(ReadMarksTest, OtherChatsStatesChangeNothing)
{
    open(markPeer, {{'o', 1}});
    sendState(0, 0);
    ASSERT_EQ(rows().front()->getLastStatus(), MarkStatus::DeliveredToServer);
    const QJsonObject other{{"contact", "someone@uin.test"}, {"theirs_last_read", i64(1)}, {"theirs_last_delivered", i64(1)}};
    deliver("dlg_states", 0, QJsonObject{{"my_aimid", "me@uin.test"}, {"dlg_states", QJsonArray{other}}});
    EXPECT_EQ(rows().front()->getLastStatus(), MarkStatus::DeliveredToServer);
}

// Older rows loaded while scrolling up take their marks from the state the page already holds.
TEST_F(ReadMarksTest, OlderRowsGetTheStoredMarks)
{
    int64_t seq = 0;
    ASSERT_NO_FATAL_FAILURE(showPage(markPeer, seq));
    Data::MessageBuddies sent;
    for (int64_t id = 1; id <= 100; ++id)
        sent.push_back(markRecord(markPeer, {'o', id}));
    page_->history()->messageBuddies(sent, markPeer, Ui::MessagesBuddiesOpt::Requested, false, seq, 100);
    sendState(0, 100, 100);
    const auto shown = rows().size();
    ASSERT_LT(shown, 100u);

    Q_EMIT page_->messagesArea()->fetchRequestedEvent(true);
    ASSERT_GT(rows().size(), shown) << "no older rows came";
    for (auto row : rows())
        EXPECT_EQ(row->getLastStatus(), MarkStatus::DeliveredToPeer) << "row " << row->getId();
}
