#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "core/coll_helper.h"
#include "gui/my_info.h"
#include "gui/remote_config.h"
#include "gui/types/chat_info.h"
#include "tests/gui_support/collection_json.h"

namespace
{
    core::coll_helper coll(const QJsonObject& _json)
    {
        return core::coll_helper(testing_support::collection_from_json(_json), true);
    }

    QJsonObject member(const char* _id, const char* _role)
    {
        return {{"aimid", _id}, {"role", _role}};
    }

    QStringList ids(const QVector<Data::ChatMemberInfo>& _members)
    {
        QStringList result;
        for (const auto& m : _members)
            result.push_back(m.aimId);
        return result;
    }

    class ChatRecords : public ::testing::Test
    {
    protected:
        void TearDown() override
        {
            Logic::updateRemoteConfigText("{}");
            Ui::getMyInfo()->setAimId(QString());
        }
    };
} // namespace

TEST_F(ChatRecords, membersComeFromMembersElseSubscribers)
{
    const QJsonArray members{member("m1", "member")};
    const QJsonArray subscribers{member("s1", "member"), member("s2", "member")};
    EXPECT_EQ(ids(Data::unserializeChatInfo(coll({{"subscribers", subscribers}})).members), (QStringList{"s1", "s2"}));
    EXPECT_EQ(ids(Data::unserializeChatInfo(coll({{"members", members}, {"subscribers", subscribers}})).members), QStringList{"m1"});
    EXPECT_TRUE(Data::unserializeChatInfo(coll({})).members.isEmpty());
}

TEST_F(ChatRecords, creatorMarking)
{
    const QJsonArray members{member("a1", "admin"), member("a2", "admin"), member("u", "member")};
    const auto flags = [](const QVector<Data::ChatMemberInfo>& _members)
    {
        std::vector<bool> result;
        for (const auto& m : _members)
            result.push_back(m.isCreator);
        return result;
    };
    EXPECT_EQ(flags(Data::unserializeChatInfo(coll({{"members", members}})).members), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(flags(Data::unserializeChatInfo(coll({{"creator", "u"}, {"members", members}})).members),
              (std::vector<bool>{false, false, true}));
    // a page knows no creator: its admins are marked
    EXPECT_EQ(flags(Data::unserializeChatMembersPage(coll({{"creator", "u"}, {"members", members}})).members),
              (std::vector<bool>{true, true, false}));
}

TEST_F(ChatRecords, canRemoveTillIsIgnoredForAdminsAndModerators)
{
    const qint64 till = 1700000000;
    QJsonArray members;
    for (const auto role : {"admin", "moder", "member"})
    {
        auto m = member(role, role);
        m["canRemoveTill"] = QJsonObject{{"$i64", till}};
        members.push_back(m);
    }
    const auto read = Data::unserializeChatMembers(coll({{"members", members}}), QString());
    ASSERT_EQ(read.size(), 3);
    EXPECT_FALSE(read[0].canRemoveTill.isValid());
    EXPECT_FALSE(read[1].canRemoveTill.isValid());
    EXPECT_EQ(read[2].canRemoveTill, QDateTime::fromSecsSinceEpoch(till));
    EXPECT_EQ(read[2].canRemoveTill.timeSpec(), Qt::LocalTime);
}

TEST_F(ChatRecords, valuesAndFeatureGates)
{
    const Data::ChatInfo fresh;
    EXPECT_EQ(fresh.membersCount, -1);

    const QJsonObject json{{"aimid", "c@chat"},      {"name", "  Team  "},           {"about", " spaced "}, {"trustRequired", true},
                           {"threadsEnabled", true}, {"threadsAutoSubscribe", true}, {"admins_count", 2},   {"joinModeration", true}};
    auto info = Data::unserializeChatInfo(coll(json));
    EXPECT_EQ(info.name, QStringLiteral("Team"));
    EXPECT_EQ(info.about, QStringLiteral(" spaced "));
    EXPECT_EQ(info.membersCount, 0);
    EXPECT_EQ(info.adminsCount, 2);
    EXPECT_TRUE(info.approvedJoin);
    EXPECT_TRUE(info.threadsEnabled);
    EXPECT_FALSE(info.trustRequired);
    EXPECT_FALSE(info.threadsAutoSubscribe);

    Logic::updateRemoteConfigText(R"({"restricted_files_enabled": true, "threads_enabled": true})");
    info = Data::unserializeChatInfo(coll(json));
    EXPECT_TRUE(info.trustRequired);
    EXPECT_TRUE(info.threadsAutoSubscribe);
    EXPECT_FALSE(info.threadsAutoSubscribeWithExisting);
}

TEST_F(ChatRecords, pagesContactsAndHome)
{
    const auto page = Data::unserializeChatMembersPage(
        coll({{"aimid", "c"},
              {"cursor", "next"},
              {"members", QJsonArray{QJsonObject{{"aimid", "x"}, {"lastseen", QJsonObject{{"time", 0}}}}}}}));
    EXPECT_EQ(page.aimId, QStringLiteral("c"));
    EXPECT_EQ(page.cursor, QStringLiteral("next"));
    ASSERT_EQ(page.members.size(), 1);
    EXPECT_EQ(page.members[0].lastseen, Data::LastSeen::online());

    const auto contacts =
        Data::unserializeChatContacts(coll({{"aimid", "c"}, {"members", QJsonArray{QJsonObject{{"aimid", "a"}}, "junk"}}}));
    EXPECT_EQ(contacts.members, (QVector<QString>{"a", ""}));

    const auto home = Data::unserializeChatsHome(
        coll({{"new_tag", "t"}, {"finished", true}, {"chats", QJsonArray{QJsonObject{{"aimid", "1"}}, QJsonObject{{"aimid", "2"}}}}}));
    EXPECT_EQ(home.newTag, QStringLiteral("t"));
    EXPECT_TRUE(home.finished);
    EXPECT_FALSE(home.needRestart);
    ASSERT_EQ(home.chats.size(), 2);
    EXPECT_EQ(home.chats[1].aimId, QStringLiteral("2"));
}

TEST_F(ChatRecords, predicates)
{
    Ui::getMyInfo()->setAimId(QStringLiteral("me"));
    const auto chat = [](const char* _role, bool _member = false, const char* _creator = "", const char* _default = "")
    {
        auto info = std::make_shared<Data::ChatInfo>();
        info->yourRole = QString::fromUtf8(_role);
        info->youMember = _member;
        info->creator = QString::fromUtf8(_creator);
        info->defaultRole = QString::fromUtf8(_default);
        return info;
    };
    struct Case
    {
        std::shared_ptr<Data::ChatInfo> info;
        bool admin, adminOrModer, member;
    };
    const Case cases[] = {
        {chat("pending"), false, false, false},
        {chat("pending", true), false, false, true},
        {chat("notamember"), false, false, false},
        {chat(""), false, false, false},
        {chat("readonly"), false, false, true},
        {chat("moder"), false, true, true},
        {chat("admin"), true, true, true},
        {chat("Admin"), false, false, true},
        {chat("member", false, "me"), true, true, true},
    };
    for (const auto& c : cases)
    {
        const auto role = c.info->yourRole.toStdString();
        EXPECT_EQ(Data::isYouAdmin(c.info), c.admin) << role;
        EXPECT_EQ(Data::isYouAdminOrModer(c.info), c.adminOrModer) << role;
        EXPECT_EQ(Data::isYouMember(c.info), c.member) << role;
    }
    EXPECT_TRUE(Data::isYouReadonly(*chat("readonly")));
    EXPECT_TRUE(Data::isReadonlyByDefault(chat("", false, "", "readonly")));

    // no creator is nobody, also before an account is known
    Ui::getMyInfo()->setAimId(QString());
    EXPECT_FALSE(Data::isYouAdmin(chat("member")));

    const std::shared_ptr<Data::ChatInfo> null;
    EXPECT_FALSE(Data::isYouAdmin(null));
    EXPECT_FALSE(Data::isYouAdminOrModer(null));
    EXPECT_FALSE(Data::isYouMember(null));
    EXPECT_FALSE(Data::isReadonlyByDefault(null));
    EXPECT_FALSE(Data::isChatControlled(null));
}
