#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "core/coll_helper.h"
#include "gui/cache/FriendlyContainer.h"
#include "gui/main_window/history_control/MessagePreview.h"
#include "gui/my_info.h"
#include "gui/types/dlg_state.h"
#include "tests/gui_support/collection_json.h"

using testing_support::i64;

namespace
{
    class DlgStateRecord : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Ui::getMyInfo()->setAimId(QStringLiteral("me"));
            Logic::GetFriendlyContainer()->updateFriendly(QStringLiteral("ann"), QStringLiteral("Ann Lee"));
        }
        void TearDown() override
        {
            hist::setPreviewKindForTests(std::nullopt);
            Ui::getMyInfo()->setAimId(QString());
            Logic::ResetFriendlyContainer();
        }

        static Data::DlgState read(const QJsonObject& _json, const QString& _me = QStringLiteral("me"))
        {
            const core::coll_helper c(testing_support::collection_from_json(_json), true);
            return Data::unserializeDlgState(c, _me);
        }
    };


    Logic::TypingFires typer(const char* _id, const char* _name)
    {
        return {QStringLiteral("chat"), QString::fromUtf8(_id), QString::fromUtf8(_name)};
    }
} // namespace

TEST_F(DlgStateRecord, onlyAContactGivesZeroIdsAndNoMessage)
{
    const Data::DlgState fresh;
    EXPECT_EQ(fresh.lastMsgId, -1);
    EXPECT_TRUE(fresh.visible);

    const auto s = read({{"contact", "c@chat"}});
    EXPECT_EQ(s.aimId, QStringLiteral("c@chat"));
    EXPECT_EQ(s.unreadCount, 0);
    for (const auto id : {s.lastReadMention, s.lastMsgId, s.yoursLastRead, s.theirsLastRead, s.theirsLastDelivered, s.delUpTo})
        EXPECT_EQ(id, 0);
    EXPECT_EQ(s.pinnedTime, -1);
    EXPECT_EQ(s.time, -1);
    EXPECT_EQ(s.serverTime, -1);
    EXPECT_FALSE(s.visible);
    EXPECT_EQ(s.lastMessage, nullptr);
    EXPECT_EQ(s.pinnedMessage, nullptr);
    EXPECT_FALSE(s.infoVersion.has_value());
    EXPECT_FALSE(s.hasParentTopic());
    EXPECT_FALSE(s.hasDraft());
}

TEST_F(DlgStateRecord, lastMessageAndItsPreview)
{
    const QJsonObject message{{"id", i64(50)},
                              {"time", 1000},
                              {"server_time", 1001},
                              {"outgoing", true},
                              {"text", "hi @[ann]"},
                              {"chat", QJsonObject{{"sender", "bob"}}},
                              {"mentions", QJsonArray{QJsonObject{{"sn", "ann"}}}}};
    const auto plain = read({{"contact", "c"}, {"message", message}});
    ASSERT_NE(plain.lastMessage, nullptr);
    EXPECT_TRUE(plain.previewText.isEmpty());
    EXPECT_EQ(plain.lastMessageId, -1);
    EXPECT_TRUE(plain.hasLastMsgId);
    EXPECT_EQ(plain.time, 1000);
    EXPECT_EQ(plain.serverTime, 1001);
    EXPECT_TRUE(plain.outgoing);
    EXPECT_EQ(plain.senderAimId, QStringLiteral("bob"));
    EXPECT_EQ(plain.senderFriendly, QStringLiteral("bob"));
    EXPECT_EQ(plain.lastMessage->mentions.at(QStringLiteral("ann")), QStringLiteral("Ann Lee"));

    hist::setPreviewKindForTests(3);
    const auto previewed = read({{"contact", "c"}, {"serialize_message", true}, {"message", message}});
    EXPECT_EQ(previewed.previewText, QStringLiteral("hi @[ann]"));
    EXPECT_EQ(previewed.previewKind, 3);
    EXPECT_EQ(previewed.lastMessageId, 50);
    EXPECT_TRUE(previewed.hasLastMsgId);

    const auto pending = read({{"contact", "c"}, {"serialize_message", true}, {"message", QJsonObject{{"id", i64(-1)}}}});
    EXPECT_FALSE(pending.hasLastMsgId);
}

TEST_F(DlgStateRecord, mentionsMeHoldsOnlyForTheOwnId)
{
    const auto mentioning = [](const char* _sn) {
        return QJsonObject{{"contact", "c"}, {"message", QJsonObject{{"mentions", QJsonArray{QJsonObject{{"sn", _sn}}}}}}};
    };
    EXPECT_TRUE(read(mentioning("me")).mentionsMe);
    EXPECT_FALSE(read(mentioning("ann")).mentionsMe);
    EXPECT_FALSE(read(mentioning("me"), QStringLiteral("someone")).mentionsMe);
}

TEST_F(DlgStateRecord, optionalSections)
{
    const auto s = read({{"contact", "c"},
                         {"pinned_time", i64(12)},
                         {"heads", QJsonArray{QJsonObject{{"aimid", "ann"}}, QJsonObject{{"sn", "x"}}}},
                         {"info_version", "7"},
                         {"pinned", QJsonObject{{"id", i64(3)}}},
                         {"parentTopic", QJsonObject{{"type", 1}, {"chat", "parent"}, {"msgId", i64(9)}}}});
    EXPECT_EQ(s.pinnedTime, 12);
    ASSERT_EQ(s.heads.size(), 2u);
    EXPECT_EQ(s.heads[0], std::make_pair(QStringLiteral("ann"), QStringLiteral("Ann Lee")));
    EXPECT_TRUE(s.heads[1].first.isEmpty());
    EXPECT_EQ(s.infoVersion, QStringLiteral("7"));
    EXPECT_FALSE(s.membersVersion.has_value());
    ASSERT_NE(s.pinnedMessage, nullptr);
    EXPECT_EQ(s.pinnedMessage->id, 3);
    ASSERT_TRUE(s.hasParentTopic());
    const auto topic = std::dynamic_pointer_cast<Data::MessageParentTopic>(*s.parentTopic);
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->chat, QStringLiteral("parent"));
    EXPECT_EQ(topic->msgId, 9);

    // a topic kind nobody knows leaves no topic
    EXPECT_FALSE(read({{"contact", "c"}, {"parentTopic", QJsonObject{{"type", 9}}}}).hasParentTopic());
}

TEST_F(DlgStateRecord, draftShowsDisplayNamesForMentions)
{
    const auto s = read({{"contact", "c"},
                         {"draft", QJsonObject{{"local_timestamp", i64(5)},
                                               {"synced", true},
                                               {"message", QJsonObject{{"text", "ask @[ann] and @[zed]"},
                                                                       {"mentions", QJsonArray{QJsonObject{{"sn", "ann"}}}}}}}}});
    EXPECT_EQ(s.draft.localTimestamp, 5);
    EXPECT_TRUE(s.draft.synced);
    EXPECT_FALSE(s.draft.isEmpty());
    EXPECT_EQ(s.draft.message.aimId, QStringLiteral("c"));
    EXPECT_EQ(s.draftText, QStringLiteral("ask Ann Lee and @[zed]"));
}

TEST_F(DlgStateRecord, typingKeepsOneEntryPerUser)
{
    Data::DlgState s;
    s.setTyping(typer("ann", "Ann Lee"), true);
    s.setTyping(typer("ann", "Annie"), true);
    ASSERT_EQ(s.typings.size(), 1u);
    EXPECT_EQ(s.typings[0].chatterName, QStringLiteral("Ann Lee"));
    s.setTyping(typer("bob", "Bob"), true);
    EXPECT_EQ(s.getTypingText(), QStringLiteral("Ann, Bob"));

    s.setTyping(typer("ann", "Annie"), false);
    ASSERT_EQ(s.typings.size(), 1u);
    EXPECT_EQ(s.typings[0].chatterAimId, QStringLiteral("bob"));
    s.setTyping(typer("nobody", ""), false);
    EXPECT_EQ(s.typings.size(), 1u);
}

TEST_F(DlgStateRecord, typingText)
{
    const struct
    {
        std::vector<const char*> names;
        const char* text;
    } cases[] = {
        {{}, ""}, {{"Ann Lee", "Bob"}, "Ann, Bob"}, {{"  Ann   Lee "}, "Ann"}, {{" Bob "}, " Bob "}, {{"", "Bob"}, ", Bob"},
    };
    for (const auto& c : cases)
    {
        Data::DlgState s;
        int i = 0;
        for (const auto name : c.names)
            s.typings.push_back(typer(QByteArray::number(i++).constData(), name));
        EXPECT_EQ(s.getTypingText(), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST_F(DlgStateRecord, messageReaderLeastForm)
{
    const auto message = [](const QJsonObject& _json)
    {
        const core::coll_helper c(testing_support::collection_from_json(_json), true);
        return Data::unserializeMessage(c, QStringLiteral("chat"), QStringLiteral("me"), -1, -1);
    };
    const auto plain = message({{"time", 1700000000}, {"text", "ok"}});
    EXPECT_EQ(plain->id, 0);
    EXPECT_EQ(plain->type, Data::MessageContentType::base);
    EXPECT_EQ(plain->aimId, QStringLiteral("chat"));
    EXPECT_EQ(plain->date, QDateTime::fromSecsSinceEpoch(1700000000).date());
    EXPECT_FALSE(plain->edited);
    EXPECT_FALSE(plain->hasChatSender);

    EXPECT_EQ(message({{"sticker", QJsonObject()}})->type, Data::MessageContentType::sticker);
    EXPECT_EQ(message({{"sticker", QJsonObject()}, {"chat_event", QJsonObject()}})->type, Data::MessageContentType::chatEvent);

    const auto full = message({{"internal_id", "abc-17"},
                               {"update_patch_version", "12"},
                               {"thread_id", "th"},
                               {"chat", QJsonObject{{"sender", "bob"}}},
                               {"mentions", QJsonArray{QJsonObject{{"sn", "ann"}}, QJsonObject{{"sn", "ann"}}, QJsonObject{{"sn", ""}}}}});
    EXPECT_EQ(full->internalId, QStringLiteral("abc-17"));
    EXPECT_EQ(full->updatePatchVersion, "12");
    EXPECT_TRUE(full->edited);
    EXPECT_EQ(full->threadId, QStringLiteral("th"));
    EXPECT_EQ(full->chatFriendly, QStringLiteral("bob"));
    EXPECT_EQ(full->mentions, (Data::MentionMap{{QStringLiteral("ann"), QStringLiteral("Ann Lee")}}));
    EXPECT_TRUE(full->quotes.isEmpty());

    // one's own messages get no name in place of the sender's
    EXPECT_TRUE(message({{"chat", QJsonObject{{"sender", "me"}}}})->chatFriendly.isEmpty());
    EXPECT_FALSE(message({{"chat", QJsonObject()}})->hasChatSender);
}
