#include <QJsonArray>
#include <QSignalSpy>

#include "gui/gui_settings.h"
#include "gui/main_window/history_control/DateInserter.h"
#include "gui/main_window/history_control/HeadContainer.h"
#include "gui/main_window/history_control/tests/history_fixture.h"
#include "gui/utils/InterConnector.h"
#include "tests/gui_support/collection_json.h"

namespace date_inserter_heads_test_detail
{
    using history_testing::HistoryTest;
    using testing_support::i64;

    const QString chat = QStringLiteral("100@chat.hollis");
    const QDate day1(2026, 12, 16);
    const QDate day2(2026, 12, 17);

    Logic::MessageKey message(int64_t _id, const QDate& _date)
    {
        Logic::MessageKey key(_id, QString());
        key.prev = _id - 1;
        key.date = _date;
        return key;
    }

    std::vector<int64_t> ids(const Logic::MessageKeys& _keys)
    {
        std::vector<int64_t> result;
        for (const auto& k : _keys)
            result.push_back(k.getId());
        return result;
    }

    using DateInserterTest = HistoryTest;

    TEST_F(DateInserterTest, SeparatorsStandAboveTheOldestMessageAndWhereTheDayChanges)
    {
        // one day: one separator, above the oldest
        Logic::MessageKeys oneDay{message(10, day2), message(11, day2), message(12, day2)};
        EXPECT_EQ(ids(hist::DateInserter::keysNeedingDate(oneDay)), (std::vector<int64_t>{10}));

        // a page of the previous day put above: a new separator above the new oldest, and one
        // where the day changes; other items between messages are looked through
        Logic::MessageKeys twoDays{message(7, day1), message(8, day1), message(9, day1)};
        Logic::MessageKey plate(9, 3);
        twoDays.push_back(plate);
        twoDays += oneDay;
        EXPECT_EQ(ids(hist::DateInserter::keysNeedingDate(twoDays)), (std::vector<int64_t>{7, 10}));

        EXPECT_TRUE(hist::DateInserter::keysNeedingDate({}).isEmpty());
    }

    TEST_F(DateInserterTest, AKeyWithoutAnyIdGetsNoSeparatorForADayChange)
    {
        Logic::MessageKey empty;
        empty.date = day2;
        const Logic::MessageKeys keys{message(5, day1), empty};
        EXPECT_EQ(ids(hist::DateInserter::keysNeedingDate(keys)), (std::vector<int64_t>{5}));

        // a pending message counts as a key of its own
        Logic::MessageKey pending;
        pending.pendingId = 3;
        pending.internalId = QStringLiteral("abc-3");
        pending.date = day2;
        EXPECT_EQ(hist::DateInserter::keysNeedingDate({message(5, day1), pending}).size(), 2);
    }

    TEST_F(DateInserterTest, DateKeyAndRecordDescribeASeparator)
    {
        hist::DateInserter inserter(chat, nullptr);
        EXPECT_TRUE(inserter.isChat());
        EXPECT_FALSE(hist::DateInserter(QStringLiteral("1@uin"), nullptr).isChat());

        const auto key = message(42, day2);
        const auto dateKey = hist::DateInserter::makeDateKey(key);
        EXPECT_EQ(dateKey.type, 1);
        EXPECT_EQ(dateKey.getControlType(), 0);
        EXPECT_EQ(dateKey.getId(), 42);
        EXPECT_EQ(dateKey.getDate(), day2);
        // it sorts right above its message
        EXPECT_TRUE(dateKey < key);
        EXPECT_FALSE(key < dateKey);

        const auto record = inserter.makeDateRecord(key);
        EXPECT_EQ(record.id, 42);
        EXPECT_EQ(record.prev, 41);
        EXPECT_EQ(record.aimId, chat);
        EXPECT_EQ(record.getTime(), 0);
        EXPECT_EQ(record.getDate(), day2);
        EXPECT_EQ(record.getType(), Data::MessageContentType::serviceItem);
    }

    class HeadContainerTest : public HistoryTest
    {
    protected:
        void send(const QString& _chat, const QJsonArray& _heads, bool _reset = false)
        {
            deliver("chat/heads", 0, QJsonObject{{"sn", _chat}, {"reset_state", _reset}, {"heads", _heads}});
        }

        static QJsonObject at(qint64 _msgId, const QStringList& _people)
        {
            return QJsonObject{{"msgId", i64(_msgId)}, {"people", QJsonArray::fromStringList(_people)}};
        }

        static std::map<int64_t, QStringList> shown(const Heads::HeadContainer& _c)
        {
            std::map<int64_t, QStringList> result;
            for (auto it = _c.getHeads().cbegin(); it != _c.getHeads().cend(); ++it)
            {
                for (const auto& head : it.value())
                    result[it.key()].push_back(head.aimId);
            }
            return result;
        }
    };

    TEST_F(HeadContainerTest, MembersMoveToTheNewestMessageTheyReached)
    {
        Heads::HeadContainer heads(chat, nullptr);
        QSignalSpy changed(&heads, &Heads::HeadContainer::headChanged);

        send(chat, {at(10, {"a@uin", "b@uin"})});
        send(chat, {at(20, {"a@uin"})});
        EXPECT_EQ(shown(heads), (std::map<int64_t, QStringList>{{10, {"b@uin"}}, {20, {"a@uin"}}}));

        // reported together: in front of those already there, in reverse order
        send(chat, {at(20, {"c@uin", "d@uin"})});
        EXPECT_EQ(shown(heads)[20], (QStringList{"d@uin", "c@uin", "a@uin"}));

        // the signal carries what came in, not the merged heads
        ASSERT_EQ(changed.count(), 3);
        const auto last = changed.at(2).at(0).value<Data::ChatHeads>();
        EXPECT_EQ(last.heads.value(20).size(), 2);

        // a reset replaces everything, also the members it does not name
        send(chat, {at(30, {"e@uin"})}, true);
        EXPECT_EQ(shown(heads), (std::map<int64_t, QStringList>{{30, {"e@uin"}}}));
    }

    TEST_F(HeadContainerTest, HeadsOfAnotherChatAreIgnored)
    {
        Heads::HeadContainer heads(chat, nullptr);
        QSignalSpy changed(&heads, &Heads::HeadContainer::headChanged);
        send(QStringLiteral("200@chat.hollis"), {at(10, {"a@uin"})});
        EXPECT_TRUE(heads.getHeads().isEmpty());
        EXPECT_EQ(changed.count(), 0);
    }

    TEST_F(HeadContainerTest, SwitchedOffNothingIsStoredUntilHeadsAreShown)
    {
        Ui::getGuiSettings()->setBoolValue(QStringLiteral("show_groupchat_heads"), false);
        Heads::HeadContainer heads(chat, nullptr);
        send(chat, {at(10, {"a@uin"})});
        EXPECT_TRUE(heads.getHeads().isEmpty());

        Q_EMIT Utils::InterConnector::instance().showHeads();
        // a second subscription does not double the handling
        Q_EMIT Utils::InterConnector::instance().showHeads();
        QSignalSpy changed(&heads, &Heads::HeadContainer::headChanged);
        send(chat, {at(10, {"a@uin"})});
        EXPECT_EQ(shown(heads), (std::map<int64_t, QStringList>{{10, {"a@uin"}}}));
        EXPECT_EQ(changed.count(), 1);
    }

    TEST_F(HeadContainerTest, HidingDropsTheHeadsAndStopsListening)
    {
        Heads::HeadContainer heads(chat, nullptr);
        QSignalSpy hidden(&heads, &Heads::HeadContainer::hide);
        send(chat, {at(10, {"a@uin"})});
        Q_EMIT Utils::InterConnector::instance().hideHeads();
        EXPECT_EQ(hidden.count(), 1);
        EXPECT_TRUE(heads.getHeads().isEmpty());
        send(chat, {at(11, {"b@uin"})});
        EXPECT_TRUE(heads.getHeads().isEmpty());

        // shown again, heads build up from new events only
        Q_EMIT Utils::InterConnector::instance().showHeads();
        send(chat, {at(12, {"c@uin"})});
        EXPECT_EQ(shown(heads), (std::map<int64_t, QStringList>{{12, {"c@uin"}}}));
    }

    TEST_F(HeadContainerTest, ReadingKeepsTheLastElementOfAMessageAndSkipsEmptyOnes)
    {
        Heads::HeadContainer heads(chat, nullptr);
        send(chat, {at(10, {"a@uin"}), at(10, {"b@uin", "c@uin"}), at(11, {})}, true);
        EXPECT_EQ(shown(heads), (std::map<int64_t, QStringList>{{10, {"b@uin", "c@uin"}}}));
    }

    TEST(ChatHeadsTest, SameHeadsWhenEveryNewMemberIsShownAlready)
    {
        const auto heads = [](const QStringList& _ids)
        {
            QVector<Data::ChatHead> v;
            for (const auto& id : _ids)
                v.push_back(Data::ChatHead{id, QString(), false, false});
            return v;
        };
        EXPECT_TRUE(Data::isSameHeads(heads({"a", "b"}), heads({"b"})));
        EXPECT_FALSE(Data::isSameHeads(heads({"b"}), heads({"a", "b"})));
        EXPECT_TRUE(Data::isSameHeads(heads({}), heads({})));
        EXPECT_FALSE(Data::isSameHeads(heads({"a"}), heads({})));
        EXPECT_FALSE(Data::isSameHeads(heads({}), heads({"a"})));
    }
} // namespace date_inserter_heads_test_detail
