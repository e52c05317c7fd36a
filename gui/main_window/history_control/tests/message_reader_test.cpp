#include <QSignalSpy>

#include "gui/main_window/history_control/MessageReader.h"
#include "gui/main_window/history_control/tests/history_fixture.h"

namespace message_reader_test_detail
{
    using history_testing::HistoryTest;

    const QString chat = QStringLiteral("7@uin");

    qint64 int64Of(const QJsonValue& _v)
    {
        if (_v.isObject())
            return _v.toObject().value("$i64").toVariant().toLongLong();
        return _v.toVariant().toLongLong();
    }

    Data::MessageBuddySptr mention(qint64 _id)
    {
        auto m = std::make_shared<Data::MessageBuddy>();
        m->id = _id;
        m->aimId = chat;
        return m;
    }

    class MessageReaderTest : public HistoryTest
    {
    protected:
        void SetUp() override
        {
            HistoryTest::SetUp();
            dlg_.aimId = chat;
            reader_ = std::make_unique<hist::MessageReader>(chat, nullptr);
            reader_->setDlgStateSourceForTests([this](const QString& _aimId) { return _aimId == chat ? dlg_ : Data::DlgState(); });
            core_->clear_received();
        }

        void TearDown() override
        {
            reader_.reset();
            HistoryTest::TearDown();
        }

        // Fires every running confirmation.
        void confirmAll()
        {
            for (auto timer : reader_->confirmationTimers())
                controls_testing::fire(timer);
            flush();
        }

        // The read marks posted: (message name, id).
        std::vector<std::pair<std::string, qint64>> marks() const
        {
            std::vector<std::pair<std::string, qint64>> result;
            for (const auto& m : core_->received())
            {
                if (m.name.rfind("dlg_state/", 0) != 0)
                    continue;
                EXPECT_EQ(m.collection.value("contact").toString(), chat);
                result.emplace_back(m.name, int64Of(m.collection.value("message")));
            }
            return result;
        }

        void readNow(qint64 _id)
        {
            reader_->onMessageItemRead(_id, true);
            confirmAll();
        }

        Data::DlgState dlg_;
        std::unique_ptr<hist::MessageReader> reader_;
    };

    using Marks = std::vector<std::pair<std::string, qint64>>;

    TEST_F(MessageReaderTest, AMessageCountsAsReadOnlyAfterStayingReadable)
    {
        dlg_.yoursLastRead = 100;
        dlg_.unreadCount = 5;
        dlg_.lastMsgId = 105;

        // readable and gone again before its confirmation
        reader_->onMessageItemRead(101, true);
        reader_->onMessageItemRead(101, false);
        confirmAll();
        EXPECT_TRUE(marks().empty());

        // two notices within the delay: one confirmation
        reader_->onMessageItemRead(102, true);
        reader_->onMessageItemRead(102, true);
        EXPECT_EQ(reader_->confirmationTimers().size(), 1);
        confirmAll();
        EXPECT_EQ(marks(), (Marks{{"dlg_state/set_last_read_partial", 102}}));
        EXPECT_TRUE(reader_->confirmationTimers().isEmpty());
    }

    TEST_F(MessageReaderTest, ADisabledReaderSendsNothingAndStillDropsTheId)
    {
        dlg_.yoursLastRead = 100;
        dlg_.unreadCount = 1;
        reader_->onMessageItemRead(103, true);
        reader_->setEnabled(false);
        confirmAll();
        // notices while disabled are not even queued
        reader_->onMessageItemRead(104, true);
        EXPECT_TRUE(reader_->confirmationTimers().isEmpty());
        EXPECT_TRUE(marks().empty());

        // the dropped id can start over once enabled again
        reader_->setEnabled(true);
        readNow(103);
        EXPECT_EQ(marks(), (Marks{{"dlg_state/set_last_read_partial", 103}}));
    }

    TEST_F(MessageReaderTest, ReadMarksFollowTheChatsMarks)
    {
        struct Case
        {
            const char* name;
            qint64 yoursLastRead;
            qint64 unreads;
            qint64 dlgLastReadMention;
            qint64 read;
            Marks expected;
        };
        const std::vector<Case> cases = {
            {"above the read mark", 100, 3, -1, 103, {{"dlg_state/set_last_read_partial", 103}}},
            // exactly on the read mark while unread messages remain
            {"on the mark, unread left", 100, 3, -1, 100, {{"dlg_state/set_last_read_partial", 100}}},
            {"on the mark, nothing unread", 100, 0, 90, 100, {{"dlg_state/set_last_read_mention", 100}}},
            {"below the mark, above both mention marks", 100, 0, 50, 80, {{"dlg_state/set_last_read_mention", 80}}},
            {"below the mark and the mention mark", 100, 0, 90, 80, {}},
            {"the unset id", 100, 3, -1, -1, {}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            reader_ = std::make_unique<hist::MessageReader>(chat, nullptr);
            reader_->setDlgStateSourceForTests([this](const QString&) { return dlg_; });
            dlg_.yoursLastRead = c.yoursLastRead;
            dlg_.unreadCount = c.unreads;
            dlg_.lastReadMention = c.dlgLastReadMention;
            core_->clear_received();
            readNow(c.read);
            EXPECT_EQ(marks(), c.expected);
        }
    }

    TEST_F(MessageReaderTest, APartialMarkIsTheLargestOfTheIdAndBothLocalMarks)
    {
        dlg_.yoursLastRead = 100;
        dlg_.unreadCount = 4;
        dlg_.lastReadMention = 120;
        reader_->setDlgState(dlg_);
        // the local mention mark took 120 from the state; a read at the chat's mark sends it
        readNow(100);
        EXPECT_EQ(marks(), (Marks{{"dlg_state/set_last_read_partial", 120}}));

        // marks never move backwards: a lower read above the chat's mark sends nothing more
        core_->clear_received();
        readNow(110);
        EXPECT_TRUE(marks().empty());
        readNow(130);
        EXPECT_EQ(marks(), (Marks{{"dlg_state/set_last_read_partial", 130}}));
    }

    TEST_F(MessageReaderTest, ConfirmingTheLastMessageEmptiesTheMentions)
    {
        dlg_.yoursLastRead = 100;
        dlg_.unreadCount = 3;
        dlg_.lastMsgId = 105;
        for (qint64 id : {102, 104, 107})
            reader_->onMentionMe(chat, mention(id));
        ASSERT_EQ(reader_->mentionsCount(), 3);
        QSignalSpy read(reader_.get(), &hist::MessageReader::mentionRead);

        // an ordinary read drops the mentions up to it
        readNow(103);
        EXPECT_EQ(reader_->mentionsCount(), 2);
        EXPECT_EQ(reader_->nextMention()->id, 104);

        // the chat's last message drops all, higher ids included
        readNow(105);
        EXPECT_EQ(reader_->mentionsCount(), 0);
        EXPECT_FALSE(reader_->nextMention());
        ASSERT_EQ(read.count(), 3);
        EXPECT_EQ(read.at(0).at(0).toLongLong(), 102);
        EXPECT_EQ(read.at(2).at(0).toLongLong(), 107);
    }

    TEST_F(MessageReaderTest, MentionsListTakesOnlyNewUnreadMentionsOfItsChat)
    {
        dlg_.yoursLastRead = 100;
        dlg_.lastReadMention = 110;
        QSignalSpy read(reader_.get(), &hist::MessageReader::mentionRead);

        reader_->onMentionMe(chat, mention(100));
        reader_->onMentionMe(chat, mention(110));
        reader_->onMentionMe(QStringLiteral("8@uin"), mention(200));
        EXPECT_EQ(reader_->mentionsCount(), 0);

        reader_->onMentionMe(chat, mention(111));
        reader_->onMentionMe(chat, mention(111));
        // the dispatcher's signal reaches it too
        Q_EMIT dispatcher()->mentionMe(chat, mention(115));
        EXPECT_EQ(reader_->mentionsCount(), 2);
        EXPECT_EQ(read.count(), 0);

        for (qint64 id : {0, -5})
            reader_->removeMentionsUpTo(id);
        EXPECT_EQ(reader_->mentionsCount(), 2);

        Data::MessageBuddies deleted{mention(115), mention(999)};
        reader_->removeDeletedMentions(deleted);
        EXPECT_EQ(reader_->mentionsCount(), 1);
        ASSERT_EQ(read.count(), 1);
        EXPECT_EQ(read.at(0).at(0).toLongLong(), 115);
    }

    TEST_F(MessageReaderTest, AStateWithoutUnreadMentionsEmptiesTheList)
    {
        dlg_.yoursLastRead = 10;
        for (qint64 id : {20, 30})
            reader_->onMentionMe(chat, mention(id));
        QSignalSpy read(reader_.get(), &hist::MessageReader::mentionRead);

        Data::DlgState state;
        state.yoursLastRead = 10;
        state.unreadMentionsCount = 2;
        reader_->setDlgState(state);
        EXPECT_EQ(reader_->mentionsCount(), 2);

        state.unreadMentionsCount = 0;
        reader_->setDlgState(state);
        EXPECT_EQ(reader_->mentionsCount(), 0);
        ASSERT_EQ(read.count(), 2);
        EXPECT_EQ(read.at(0).at(0).toLongLong(), 20);
        EXPECT_EQ(read.at(1).at(0).toLongLong(), 30);
    }

    TEST_F(MessageReaderTest, TheFirstStateSeedsTheMentionMarkOnce)
    {
        Data::DlgState state;
        state.yoursLastRead = 50;
        state.unreadMentionsCount = 1;
        reader_->setDlgState(state);
        // the seeded mention mark (50) keeps a read below it quiet
        dlg_.yoursLastRead = 60;
        readNow(45);
        EXPECT_TRUE(marks().empty());
        readNow(55);
        EXPECT_EQ(marks(), (Marks{{"dlg_state/set_last_read_mention", 55}}));
    }

    TEST_F(MessageReaderTest, RequestMentionsAsksTheCoreForTheChat)
    {
        reader_->requestMentions();
        flush();
        const auto posted = core_->received("archive/mentions/get");
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].collection.value("contact").toString(), chat);
    }
} // namespace message_reader_test_detail
