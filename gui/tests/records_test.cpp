#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "core/coll_helper.h"
#include "gui/types/poll.h"
#include "gui/types/reactions.h"
#include "gui/types/task.h"
#include "gui/types/thread.h"
#include "tests/gui_support/collection_json.h"

using testing_support::i64;

namespace
{
    // An owning helper over a collection written as JSON.
    core::coll_helper coll(const QJsonObject& _json)
    {
        return core::coll_helper(testing_support::collection_from_json(_json), true);
    }

    core::coll_helper emptyColl()
    {
        return coll(QJsonObject());
    }

} // namespace

TEST(ParentTopics, messageTopicSurvivesWriteAndRead)
{
    Data::MessageParentTopic written;
    written.chat = QString::fromUtf8("chat@Ч");
    written.msgId = 1234567890123;
    auto target = emptyColl();
    written.serialize(target.get());
    EXPECT_EQ(
        testing_support::collection_to_json(target.get()),
        (QJsonObject{{"parentTopic", QJsonObject{{"chat", QString::fromUtf8("chat@Ч")}, {"msgId", i64(1234567890123)}, {"type", 1}}}}));
    EXPECT_EQ(Data::getParentTopicType(target.get()), Data::ParentTopic::Type::message);

    Data::MessageParentTopic read;
    read.unserialize(target.get());
    EXPECT_EQ(read.chat, written.chat);
    EXPECT_EQ(read.msgId, written.msgId);

    Data::MessageParentTopic none;
    none.unserialize(emptyColl().get());
    EXPECT_TRUE(none.chat.isEmpty());
    EXPECT_EQ(none.msgId, 0);
}

TEST(ParentTopics, registryCreatesTheThreeKinds)
{
    using T = Data::ParentTopic::Type;
    for (const auto type : {T::message, T::task, T::call})
    {
        const auto topic = Data::createParentTopic(type);
        ASSERT_NE(topic, nullptr);
        EXPECT_EQ(topic->type(), type);
        EXPECT_TRUE(Data::hasParentTopicCreator(type));
    }
    EXPECT_EQ(Data::createParentTopic(T::invalid), nullptr);
    EXPECT_EQ(Data::createParentTopic(T(9)), nullptr);
    EXPECT_EQ(Data::getParentTopicType(coll({{"parentTopic", QJsonObject{{"taskId", "t"}}}}).get()), T::invalid);
}

TEST(ThreadUpdates, parentTopicFollowsTheTypeOfTheCollection)
{
    const auto previous = std::make_shared<Data::CallParentTopic>();
    struct Case
    {
        const char* what;
        QJsonObject json;
        // nullopt: the previous topic stays
        std::optional<Data::ParentTopic::Type> topic;
    };
    const Case cases[] = {
        {"task", {{"parentTopic", QJsonObject{{"type", 2}, {"taskId", "task-1"}}}}, Data::ParentTopic::Type::task},
        {"type 0", {{"parentTopic", QJsonObject{{"type", 0}, {"taskId", "task-1"}}}}, std::nullopt},
        {"no topic", {}, std::nullopt},
        {"type 9", {{"parentTopic", QJsonObject{{"type", 9}}}}, Data::ParentTopic::Type::invalid},
    };
    for (const auto& c : cases)
    {
        Data::ThreadUpdate update;
        update.parentTopic = previous;
        update.unserialize(coll(c.json));
        if (!c.topic)
            EXPECT_EQ(update.parentTopic, previous) << c.what;
        else if (*c.topic == Data::ParentTopic::Type::invalid)
            EXPECT_EQ(update.parentTopic, nullptr) << c.what;
        else
            ASSERT_TRUE(update.parentTopic && update.parentTopic->type() == *c.topic) << c.what;
    }

    Data::ThreadUpdate task;
    task.unserialize(coll({{"parentTopic", QJsonObject{{"type", 2}, {"taskId", "task-1"}}}}));
    EXPECT_EQ(std::static_pointer_cast<Data::TaskParentTopic>(task.parentTopic)->taskId, QStringLiteral("task-1"));
}

TEST(ThreadUpdates, everyKeyIsReadAndMissingOnesGiveZero)
{
    Data::ThreadUpdate fresh;
    EXPECT_EQ(fresh.lastReadMsgId, -1);
    EXPECT_EQ(fresh.lastReadMentionMsgId, -1);

    Data::ThreadUpdate update;
    update.unserialize(coll({{"id", "th"}, {"repliesCount", 5}, {"unreadMsg", 2}, {"unreadMention", 1}, {"subscriber", true}}));
    EXPECT_EQ(update.threadId, QStringLiteral("th"));
    EXPECT_EQ(update.repliesCount, 5);
    EXPECT_EQ(update.unreadMessages, 2);
    EXPECT_EQ(update.unreadMentions, 1);
    EXPECT_TRUE(update.isSubscriber);
    EXPECT_EQ(update.lastReadMsgId, 0);
    EXPECT_EQ(update.lastReadMentionMsgId, 0);
}

TEST(ThreadInfos, topSubscribersTakeTheirIdAndLastSeen)
{
    Data::ThreadInfo info;
    info.unserialize(coll({{"thread_id", "th"},
                           {"top_subscribers",
                            QJsonArray{QJsonObject{{"sn", "a"}, {"lastseen", QJsonObject{{"time", i64(0)}}}}, QJsonObject{{"sn", "b"}}}}}));
    EXPECT_EQ(info.threadId, QStringLiteral("th"));
    EXPECT_EQ(info.subscribersCount, 0);
    EXPECT_FALSE(info.youSubscriber);
    ASSERT_EQ(info.topSubscribers.size(), 2u);
    EXPECT_EQ(info.topSubscribers[0].aimId, QStringLiteral("a"));
    EXPECT_EQ(info.topSubscribers[0].lastseen, Data::LastSeen::online());
    EXPECT_EQ(info.topSubscribers[1].lastseen, Data::LastSeen());
    EXPECT_FALSE(info.topSubscribers[1].lastseen.time().has_value());
}

TEST(Tasks, statusTexts)
{
    const std::pair<int, const char*> cases[] = {{0, "New"},      {1, "New"},    {2, "In progress"}, {3, "Ready"},
                                                 {4, "Rejected"}, {5, "Closed"}, {7, "New"},         {-1, "New"}};
    for (const auto& [status, text] : cases)
        EXPECT_EQ(Data::getTaskStatusText(status), QString::fromLatin1(text)) << status;
}

TEST(Tasks, readingTakesPresentKeysOnly)
{
    Data::TaskData task;
    task.unserialize(coll({{"id", "t1"},
                           {"params", QJsonObject{{"title", "Fix"},
                                                  {"end_time", i64(0)},
                                                  {"create_time", i64(1700000000)},
                                                  {"tags", QJsonArray{"a", "", "b"}},
                                                  {"allowed_statuses", QJsonArray{2, 5}}}},
                           {"thread_update", QJsonObject{{"id", "th"}, {"repliesCount", 3}}}}));
    EXPECT_EQ(task.id, QStringLiteral("t1"));
    EXPECT_EQ(task.params.title, QStringLiteral("Fix"));
    EXPECT_FALSE(task.params.endTime.isValid());
    EXPECT_EQ(task.params.createTime.toSecsSinceEpoch(), 1700000000);
    EXPECT_EQ(task.params.tags, (QStringList{"a", "b"}));
    EXPECT_EQ(task.params.allowedStatuses, (QList<int>{2, 5}));
    EXPECT_EQ(task.params.priority, 2);
    EXPECT_EQ(task.getTagsText(), QStringLiteral("#a #b"));
    ASSERT_NE(task.threadUpdate, nullptr);
    EXPECT_EQ(task.threadUpdate->repliesCount, 3);
}

TEST(Tasks, writingLeavesOutWhatIsNotThere)
{
    Data::TaskData task;
    task.params.title = QStringLiteral("Fix");
    task.params.tags = QStringList{"a", "", "b"};
    auto target = emptyColl();
    task.serialize(target.get());
    const QJsonObject params{
        {"title", "Fix"}, {"status", 0}, {"priority", 2}, {"label", 0}, {"allowed_statuses", QJsonArray()}, {"tags", QJsonArray{"a", "b"}}};
    EXPECT_EQ(testing_support::collection_to_json(target.get()), (QJsonObject{{"task", QJsonObject{{"params", params}}}}));
    // what was written reads back as the two tags
    Data::TaskData back;
    back.unserialize(core::coll_helper(target.get_value_as_collection("task"), false));
    EXPECT_EQ(back.getTagsText(), QStringLiteral("#a #b"));

    // a task without tags writes no "tags" at all
    Data::TaskData bare;
    auto bareTarget = emptyColl();
    bare.serialize(bareTarget.get());
    const auto bareParams = testing_support::collection_to_json(bareTarget.get())["task"].toObject()["params"].toObject();
    EXPECT_FALSE(bareParams.contains("tags"));
    EXPECT_FALSE(bareParams.contains("end_time"));
}

TEST(Tasks, changesCarryOnlyWhatDiffers)
{
    const auto written = [](const Data::TaskChange& _change)
    {
        auto target = emptyColl();
        _change.serialize(target.get());
        return testing_support::collection_to_json(target.get())["task"].toObject();
    };
    Data::TaskData old;
    old.id = QStringLiteral("t1");
    old.params.title = QStringLiteral("Fix");
    old.params.endTime = QDateTime::fromSecsSinceEpoch(1700000000);

    // identical tasks without tags still clear the tags
    EXPECT_EQ(written(Data::TaskChange(old, old)), (QJsonObject{{"id", "t1"}, {"tags", QJsonArray()}}));

    auto tagged = old;
    tagged.params.tags = QStringList{"x"};
    EXPECT_EQ(written(Data::TaskChange(tagged, tagged)), (QJsonObject{{"id", "t1"}}));

    auto noDeadline = old;
    noDeadline.params.endTime = QDateTime();
    EXPECT_EQ(written(Data::TaskChange(old, noDeadline)), (QJsonObject{{"id", "t1"}, {"end_time", i64(0)}, {"tags", QJsonArray()}}));

    auto reassigned = tagged;
    reassigned.params.assignee = QStringLiteral("bob");
    const Data::TaskChange change(tagged, reassigned);
    EXPECT_EQ(change.assignee, QStringLiteral("bob"));
    EXPECT_EQ(change.status, int(Data::TaskStatus::New));
    EXPECT_FALSE(change.title.has_value());

    auto reassignedAndReady = reassigned;
    reassignedAndReady.params.status = Data::TaskStatus::Ready;
    EXPECT_EQ(Data::TaskChange(tagged, reassignedAndReady).status, int(Data::TaskStatus::Ready));
}

TEST(Tasks, changeReadsPresentKeys)
{
    Data::TaskChange change;
    change.unserialize(coll({{"title", "T"}, {"end_time", i64(0)}, {"added_tags", QJsonArray{"n"}}}));
    EXPECT_EQ(change.title, QStringLiteral("T"));
    ASSERT_TRUE(change.endTime.has_value());
    EXPECT_FALSE(change.endTime->isValid());
    EXPECT_EQ(change.addedTags, QStringList{"n"});
    EXPECT_FALSE(change.assignee.has_value());
    EXPECT_FALSE(change.tags.has_value());
}

TEST(Polls, readingAnswersAndType)
{
    struct Case
    {
        QJsonObject json;
        Data::PollData::Type type;
    };
    const Case types[] = {{{{"type", "public"}}, Data::PollData::public_poll},
                          {{{"type", "anon"}}, Data::PollData::anon_poll},
                          {{{"type", "PUBLIC"}}, Data::PollData::none},
                          {{}, Data::PollData::anon_poll}};
    for (const auto& c : types)
    {
        Data::PollData poll;
        poll.unserialize(coll(c.json).get());
        EXPECT_EQ(poll.type, c.type) << c.json["type"].toString().toStdString();
    }

    Data::PollData poll;
    poll.unserialize(coll({{"id", "p"},
                           {"answers", QJsonArray{QJsonObject{{"answer", "one"}, {"answer_id", "x"}, {"votes", i64(3'000'000'000)}},
                                                  QJsonObject{{"answer", "two"}, {"answer_id", "x"}, {"votes", i64(2)}},
                                                  QJsonObject{{"answer", "three"}}}}})
                         .get());
    ASSERT_EQ(poll.answers.size(), 3u);
    EXPECT_EQ(poll.answers[0]->text, QStringLiteral("one"));
    EXPECT_EQ(poll.answers[1]->text, QStringLiteral("two"));
    ASSERT_EQ(poll.answersById.size(), 1u);
    EXPECT_EQ(poll.answersById.at(QStringLiteral("x")), poll.answers[1]);
    EXPECT_EQ(poll.votes, 3'000'000'002);

    Data::PollData noAnswers;
    noAnswers.unserialize(coll({{"id", "p"}}).get());
    EXPECT_TRUE(noAnswers.answers.empty());
    EXPECT_EQ(noAnswers.votes, 0);
}

TEST(Polls, writingKeepsIdAndAnswerTextsOnly)
{
    Data::PollData poll;
    poll.id = QStringLiteral("p");
    poll.type = Data::PollData::public_poll;
    poll.closed = true;
    auto target = emptyColl();
    poll.serialize(target.get());
    EXPECT_EQ(testing_support::collection_to_json(target.get()),
              (QJsonObject{{"poll", QJsonObject{{"id", "p"}, {"answers", QJsonArray()}}}}));

    auto answer = std::make_shared<Data::PollData::Answer>();
    answer->text = QStringLiteral("yes");
    answer->votes = 4;
    poll.answers.push_back(answer);
    auto withAnswer = emptyColl();
    poll.serialize(withAnswer.get());
    EXPECT_EQ(testing_support::collection_to_json(withAnswer.get())["poll"].toObject()["answers"].toArray(),
              (QJsonArray{QJsonObject{{"answer", "yes"}}}));
}

TEST(Reactions, listsKeepTheOrderReceived)
{
    Data::Reactions reactions;
    reactions.unserialize(
        coll({{"msg_id", i64(77)},
              {"reactions", QJsonArray{QJsonObject{{"reaction", "👍"}, {"count", i64(2)}}, QJsonObject{{"reaction", "👍"}, {"count", i64(0)}},
                                       QJsonObject{{"reaction", "🔥"}}}}}));
    EXPECT_EQ(reactions.msgId, 77);
    EXPECT_TRUE(reactions.myReaction.isEmpty());
    ASSERT_EQ(reactions.reactions.size(), 3u);
    EXPECT_EQ(reactions.reactions[0].count, 2);
    EXPECT_EQ(reactions.reactions[1].reaction, QString::fromUtf8("👍"));
    EXPECT_EQ(reactions.reactions[2].count, 0);

    Data::ReactionsPage page;
    page.unserialize(coll({{"newest", "n"}, {"reactions", QJsonArray{QJsonObject{{"user", "u"}, {"reaction", "r"}, {"time", i64(5)}}}}}));
    EXPECT_FALSE(page.exhausted);
    EXPECT_EQ(page.newest, QStringLiteral("n"));
    ASSERT_EQ(page.reactions.size(), 1u);
    EXPECT_EQ(page.reactions[0].user, QStringLiteral("u"));
    EXPECT_EQ(page.reactions[0].time, 5);
}

TEST(Reactions, emptinessLooksAtTheCounts)
{
    const auto withCounts = [](std::initializer_list<int64_t> _counts)
    {
        Data::Reactions r;
        for (const auto c : _counts)
            r.reactions.push_back({QStringLiteral("x"), c});
        return r;
    };
    EXPECT_TRUE(withCounts({}).isEmpty());
    EXPECT_TRUE(withCounts({0, 0}).isEmpty());
    EXPECT_FALSE(withCounts({0, -1}).isEmpty());
    EXPECT_FALSE(withCounts({3}).isEmpty());

    Data::MessageReactionsData marker;
    marker.unserialize(emptyColl());
    EXPECT_FALSE(marker.exist);
    marker.unserialize(coll({{"exist", true}}));
    EXPECT_TRUE(marker.exist);
}
