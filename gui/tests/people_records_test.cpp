#include <gtest/gtest.h>

#include <QJsonArray>

#include "core/coll_helper.h"
#include "gui/types/contact.h"
#include "gui/types/idinfo.h"
#include "gui/types/lastseen.h"
#include "tests/gui_support/collection_json.h"

using testing_support::i64;

namespace
{

    Data::LastSeen lastSeenOf(const QJsonObject& _json)
    {
        core::coll_helper c(testing_support::collection_from_json(_json), true);
        return Data::LastSeen(c);
    }

    const QDateTime peopleRecordsNow = QDateTime::fromSecsSinceEpoch(1'700'000'000);

    QJsonObject seenAgo(qint64 _seconds)
    {
        return QJsonObject{{"lastseen", QJsonObject{{"time", i64(peopleRecordsNow.toSecsSinceEpoch() - _seconds)}}}};
    }
} // namespace

TEST(LastSeenRecord, statusTexts)
{
    struct Case
    {
        const char* name;
        Data::LastSeen record;
        bool isBot;
        QString expected;
    };
    const Case cases[] = {
        {"online", Data::LastSeen::online(), false, QStringLiteral("Online")},
        {"bot flagged", Data::LastSeen::bot(), true, QStringLiteral("Bot")},
        // its time 0 lies decades back
        {"bot unflagged", Data::LastSeen::bot(), false, QStringLiteral("Seen a long time ago")},
        {"no lastseen", lastSeenOf({}), false, QString()},
        {"no lastseen, bot flag", lastSeenOf({}), true, QString()},
        {"59 s", lastSeenOf(seenAgo(59)), false, QStringLiteral("Seen just now")},
        {"future", lastSeenOf(seenAgo(-120)), false, QStringLiteral("Seen just now")},
        {"60 s", lastSeenOf(seenAgo(60)), false, QStringLiteral("Seen 1 minute ago")},
        {"3599 s", lastSeenOf(seenAgo(3599)), false, QStringLiteral("Seen 59 minutes ago")},
        {"blocked, no time", lastSeenOf({{"lastseen", QJsonObject{{"state", "blocked"}}}}), false, QStringLiteral("Blocked")},
        {"absent", lastSeenOf({{"lastseen", QJsonObject{{"state", "absent"}}}}), false, QStringLiteral("Have never been here")},
        {"online from the core", lastSeenOf({{"lastseen", QJsonObject{{"time", i64(0)}}}}), false, QStringLiteral("Online")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.record.getStatusString(false, c.isBot, peopleRecordsNow), c.expected) << c.name;

    EXPECT_EQ(lastSeenOf(seenAgo(60)).getStatusString(true, false, peopleRecordsNow), QStringLiteral("1 minute ago"));
    // an hour back switches to the day and the time of day
    const QString hourAgo = lastSeenOf(seenAgo(3600)).getStatusString(false, false, peopleRecordsNow);
    EXPECT_TRUE(hourAgo.startsWith(QLatin1String("Seen today at "))) << qPrintable(hourAgo);
}

TEST(LastSeenRecord, statesFromTheCore)
{
    using State = Data::LastSeen::State;
    const std::pair<QJsonValue, State> cases[] = {
        {QStringLiteral("absent"), State::absent}, {QStringLiteral("blocked"), State::blocked}, {QStringLiteral("bot"), State::bot},
        {QStringLiteral("Absent"), State::active}, {QStringLiteral("online"), State::active},   {QJsonValue(), State::active},
    };
    for (const auto& [state, expected] : cases)
    {
        QJsonObject inner{{"time", i64(5)}};
        if (!state.isNull())
            inner.insert(QStringLiteral("state"), state);
        const auto record = lastSeenOf({{"lastseen", inner}});
        EXPECT_EQ(record.state(), expected) << qPrintable(state.toString());
        EXPECT_EQ(record.time(), std::optional<int64_t>(5));
    }
    const auto noTime = lastSeenOf({{"lastseen", QJsonObject{{"state", "bot"}}}});
    EXPECT_FALSE(noTime.time().has_value());
    EXPECT_EQ(noTime.getTime(), QDateTime::fromSecsSinceEpoch(0));
}

namespace
{
    struct ReadList
    {
        Data::ContactList list;
        QString type;
    };

    ReadList readContactList(const QJsonObject& _json)
    {
        core::coll_helper c(testing_support::collection_from_json(_json), true);
        ReadList read;
        read.type = QStringLiteral("stale");
        Data::unserializeContactList(c, read.list, read.type);
        return read;
    }
} // namespace

TEST(ContactRecords, oneIdInTwoGroupsGivesTwoContacts)
{
    const QJsonObject contact{{"aimId", "ann@example.org"}, {"friendly", "Ann"}, {"counterEnabled", true}};
    const auto read = readContactList({
        {"type", "full"},
        {"groups", QJsonArray{QJsonObject{{"group_id", 3}, {"group_name", "Work"}, {"contacts", QJsonArray{contact}}},
                              QJsonObject{{"group_id", 4}, {"group_name", "Friends"}, {"added", true}, {"contacts", QJsonArray{contact}}}}},
    });
    EXPECT_EQ(read.type, QStringLiteral("full"));
    ASSERT_EQ(read.list.size(), 2);
    QStringList groupsSeen;
    for (auto it = read.list.cbegin(); it != read.list.cend(); ++it)
    {
        EXPECT_EQ(it.key()->aimId, QStringLiteral("ann@example.org"));
        EXPECT_EQ(it.key()->groupId, it.value()->id);
        EXPECT_EQ(it.key()->getType(), 0);
        EXPECT_TRUE(it.key()->counterEnabled);
        groupsSeen.push_back(it.value()->name);
    }
    groupsSeen.sort();
    EXPECT_EQ(groupsSeen, (QStringList{QStringLiteral("Friends"), QStringLiteral("Work")}));
    EXPECT_NE(read.list.firstKey(), read.list.lastKey());
}

TEST(ContactRecords, contactListDefaultsAndFields)
{
    const auto read = readContactList({
        {"groups", QJsonArray{QJsonObject{
                       {"group_name", "General"},
                       {"contacts", QJsonArray{QJsonObject{{"aimId", "bob"},
                                                           {"abContactName", "Bobby"},
                                                           {"mute", true},
                                                           {"channel", true},
                                                           {"public", true},
                                                           {"outgoingCount", 7},
                                                           {"bot", true},
                                                           {"lastseen", QJsonObject{{"state", "bot"}}}},
                                               QJsonObject{{"aimId", "carl"}, {"friendly", "Carl"}}}},
                   }}},
    });
    EXPECT_TRUE(read.type.isEmpty()) << "no \"type\" clears what the caller had";
    ASSERT_EQ(read.list.size(), 2);
    std::map<QString, std::shared_ptr<Data::Contact>> byId;
    for (auto it = read.list.cbegin(); it != read.list.cend(); ++it)
    {
        EXPECT_EQ(it.value()->id, 0) << "a missing \"group_id\" reads as 0";
        EXPECT_EQ(it.key()->groupId, 0);
        byId[it.key()->aimId] = it.key();
    }
    // both contacts share the group's object
    EXPECT_EQ(read.list.value(byId["bob"]), read.list.value(byId["carl"]));

    const auto& bob = *byId["bob"];
    EXPECT_FALSE(bob.counterEnabled) << "a missing \"counterEnabled\" reads false";
    EXPECT_TRUE(bob.isMuted);
    EXPECT_TRUE(bob.isChannel);
    EXPECT_TRUE(bob.isPublic);
    EXPECT_TRUE(bob.isBot);
    EXPECT_EQ(bob.outgoingMsgCount, 7);
    EXPECT_EQ(bob.lastseen.state(), Data::LastSeen::State::bot);
    EXPECT_EQ(bob.getDisplayName(), QStringLiteral("bob")) << "no name: the id";
    EXPECT_EQ(byId["carl"]->getDisplayName(), QStringLiteral("Carl"));

    EXPECT_TRUE(Data::Buddy().counterEnabled) << "a new buddy counts unreads";
    EXPECT_EQ(Data::Buddy().groupId, -1);

    Data::Group group;
    group.name = QStringLiteral("Team");
    group.friendly = QStringLiteral("ignored");
    const Data::Contact& asContact = group;
    EXPECT_EQ(asContact.getDisplayName(), QStringLiteral("Team"));
    EXPECT_EQ(asContact.getType(), 1);

    EXPECT_TRUE(readContactList({}).list.isEmpty());
    EXPECT_TRUE(readContactList({{"groups", QJsonArray{QJsonObject{{"group_id", 1}}}}}).list.isEmpty());
}

TEST(ContactRecords, presenceReadsOnlyLowerCaseAimid)
{
    const auto readPresence = [](const QJsonObject& _json)
    {
        core::coll_helper c(testing_support::collection_from_json(_json), true);
        return Data::unserializePresence(c);
    };
    const auto capital = readPresence({{"aimId", "ann"}, {"friendly", "Ann"}, {"public", true}, {"channel", true}});
    ASSERT_TRUE(capital);
    EXPECT_TRUE(capital->aimId.isEmpty());
    EXPECT_EQ(capital->friendly, QStringLiteral("Ann"));
    EXPECT_FALSE(capital->isPublic) << "public and channel belong to the contact list";
    EXPECT_FALSE(capital->isChannel);
    EXPECT_FALSE(capital->counterEnabled);
    EXPECT_EQ(capital->groupId, -1);

    const auto lower =
        readPresence({{"aimid", "ann"}, {"counterEnabled", true}, {"official", true}, {"lastseen", QJsonObject{{"time", i64(0)}}}});
    EXPECT_EQ(lower->aimId, QStringLiteral("ann"));
    EXPECT_TRUE(lower->counterEnabled);
    EXPECT_TRUE(lower->isOfficial);
    EXPECT_EQ(lower->lastseen, Data::LastSeen::online());
}

TEST(IdInfoRecord, readsUserChatOrNothing)
{
    const auto read = [](const QJsonObject& _json)
    {
        core::coll_helper c(testing_support::collection_from_json(_json), true);
        return Data::unserializeIdInfo(c);
    };
    const QJsonObject user{{"sn", "ann@example.org"}, {"name", "Ann Lee"}, {"first_name", "Ann"}, {"nick", "ann"}, {"bot", true}};
    const auto failed = read({{"error", 1}, {"user", user}});
    EXPECT_EQ(failed.type, 0);
    EXPECT_TRUE(failed.sn.isEmpty());

    const auto person = read({{"user", user}});
    EXPECT_EQ(person.type, 1);
    EXPECT_EQ(person.sn, QStringLiteral("ann@example.org"));
    EXPECT_EQ(person.nick, QStringLiteral("ann"));
    EXPECT_TRUE(person.isBot);
    EXPECT_EQ(person.firstName, QStringLiteral("Ann"));

    const auto chat =
        read({{"chat", QJsonObject{{"sn", "team@chat.hollis"}, {"name", "Team"}, {"stamp", "team"}, {"member_count", i64(12)}}}});
    EXPECT_EQ(chat.type, 2);
    EXPECT_EQ(chat.stamp, QStringLiteral("team"));
    EXPECT_EQ(chat.memberCount, 12);
    EXPECT_EQ(chat.getName(), QStringLiteral("Team"));

    EXPECT_EQ(read({}).type, 0);
}
