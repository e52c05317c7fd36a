#include <gtest/gtest.h>

#include <functional>

#include <QJsonArray>
#include <QJsonObject>

#include "core/coll_helper.h"
#include "gui/cache/FriendlyContainer.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/my_info.h"
#include "gui/remote_config.h"
#include "gui/types/messages_answer.h"
#include "gui/types/smartreply_suggest.h"
#include "gui/utils/message_markers.h"
#include "tests/gui_support/collection_json.h"

using testing_support::i64;

namespace message_collections_test_detail
{
    const QString groupChat = QStringLiteral("777@chat.hollis");

    class MessageCollections : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            const core::coll_helper me(testing_support::collection_from_json({{"aimId", "me"}, {"friendly", "Myself"}}), true);
            Ui::getMyInfo()->unserialize(me);
            Logic::GetFriendlyContainer()->updateFriendly(QStringLiteral("me"), QStringLiteral("Someone Else"));
            Logic::GetFriendlyContainer()->updateFriendly(QStringLiteral("bob"), QStringLiteral("Bob"));
            Logic::GetFriendlyContainer()->updateFriendly(groupChat, QStringLiteral("Team"));
        }
        void TearDown() override
        {
            Logic::ResetContactListModel();
            Logic::ResetFriendlyContainer();
            Ui::resetMyInfo();
            Logic::updateRemoteConfigText("{}");
        }

        static QJsonObject written(const std::function<void(core::icollection*)>& _write)
        {
            const core::coll_helper c(testing_support::collection_from_json({}), true);
            _write(c.get());
            return testing_support::collection_to_json(c.get());
        }

        static Data::Quote readQuote(const QJsonObject& _json)
        {
            const core::coll_helper c(testing_support::collection_from_json(_json), true);
            Data::Quote quote;
            quote.unserialize(c.get());
            return quote;
        }
    };

    TEST_F(MessageCollections, quotes)
    {
        const auto bare = readQuote({{"text", "q"}, {"sender", "bob"}});
        EXPECT_EQ(bare.time, -1);
        EXPECT_EQ(bare.msgId, -1);
        EXPECT_EQ(bare.senderFriendly, QStringLiteral("Bob"));

        EXPECT_TRUE(readQuote({{"chatId", groupChat}, {"chatName", ""}}).chatName.isEmpty()) << "an unknown chat without a name";
        EXPECT_EQ(readQuote({{"chatId", groupChat}, {"chatName", "old"}}).chatName, QStringLiteral("Team"))
            << "the name the container knows";
        Logic::GetContactListModel()->addTemporaryContact(groupChat, QStringLiteral("Team"));
        EXPECT_EQ(readQuote({{"chatId", groupChat}}).chatName, QStringLiteral("Team")) << "a chat the contact list knows";

        EXPECT_EQ(readQuote({{"sender", "me"}}).senderFriendly, QStringLiteral("Myself")) << "one's own name wins";

        // the written form reads back the same
        auto quote = readQuote({{"text", "see @[bob]"},
                                {"sender", "bob"},
                                {"msg", i64(77)},
                                {"time", 5},
                                {"forward", true},
                                {"geo", QJsonObject{{"name", "Home"}, {"lat", QJsonObject{{"$double", 1.5}}}}},
                                {"shared_contact", QJsonObject{{"sn", "c"}}}});
        quote.text.formatting().push_back({core::data::format_type::mention, {4, 6}});
        quote.mentions = {{QStringLiteral("bob"), QStringLiteral("Bob")}};

        const auto asIs = written([&quote](core::icollection* c) { quote.serialize(c, 0); });
        EXPECT_EQ(asIs.value("text").toString(), QStringLiteral("see @[bob]"));
        EXPECT_EQ(asIs.value("msg").toObject().value("$i64").toDouble(), 77);
        EXPECT_EQ(asIs.value("senderFriendly").toString(), QStringLiteral("Bob"));
        EXPECT_TRUE(asIs.value("forward").toBool());
        EXPECT_EQ(asIs.value("geo").toObject().value("name").toString(), QStringLiteral("Home"));
        EXPECT_EQ(asIs.value("shared_contact").toObject().value("sn").toString(), QStringLiteral("c"));
        EXPECT_TRUE(asIs.contains("format"));

        const auto converted = written([&quote](core::icollection* c) { quote.serialize(c, 1); });
        Data::FString expected = quote.text;
        Utils::convertMentions(expected, quote.mentions);
        EXPECT_EQ(converted.value("text").toString(), expected.string());
        EXPECT_NE(converted.value("text").toString(), asIs.value("text").toString()) << "mode 1 converts the mentions";

        EXPECT_FALSE(written([](core::icollection* c) { Data::serializeQuotes(c, {}, 1); }).contains("quotes"));
        const auto two = written([&quote](core::icollection* c) { Data::serializeQuotes(c, {quote, Data::Quote()}, 0); });
        EXPECT_EQ(two.value("quotes").toArray().size(), 2);
    }

    TEST_F(MessageCollections, outgoingMessage)
    {
        const auto base = []
        {
            Data::MessageBuddy m;
            m.aimId = QStringLiteral("bob");
            m.time = 1234;
            m.setText(QStringLiteral("hello"));
            return m;
        };
        const struct
        {
            const char* name;
            std::function<void(Data::MessageBuddy&)> setUp;
            std::function<void(const QJsonObject&)> check;
        } cases[] = {
            {"new message", [](Data::MessageBuddy&) {},
             [](const QJsonObject& o)
             {
                 EXPECT_FALSE(o.contains("id"));
                 EXPECT_FALSE(o.contains("msg_time"));
                 EXPECT_FALSE(o.value("is_scheduled").toBool());
                 EXPECT_EQ(o.value("contact").toString(), QStringLiteral("bob"));
                 EXPECT_EQ(o.value("message").toString(), QStringLiteral("hello"));
                 EXPECT_TRUE(o.contains("description")) << "empty texts are still written";
                 EXPECT_TRUE(o.contains("url"));
                 EXPECT_TRUE(o.contains("chat_sender"));
                 EXPECT_FALSE(o.contains("internal_id"));
                 EXPECT_FALSE(o.contains("quotes"));
                 EXPECT_FALSE(o.contains("mentions"));
                 EXPECT_FALSE(o.contains("message_format"));
                 EXPECT_FALSE(o.contains("update_patch_version"));
             }},
            {"scheduled without server id", [](Data::MessageBuddy& m) { m.scheduled = true; },
             [](const QJsonObject& o)
             {
                 EXPECT_FALSE(o.contains("id"));
                 EXPECT_EQ(o.value("msg_time").toObject().value("$i64").toDouble(), 1234);
                 EXPECT_TRUE(o.value("is_scheduled").toBool());
             }},
            {"id 0 counts as new", [](Data::MessageBuddy& m) { m.id = 0; },
             [](const QJsonObject& o)
             {
                 EXPECT_FALSE(o.contains("id"));
                 EXPECT_FALSE(o.contains("msg_time"));
             }},
            {"edit of an accepted message",
             [](Data::MessageBuddy& m)
             {
                 m.id = 50;
                 m.updatePatchVersion = "3";
                 m.offlineVersion = 2;
                 m.internalId = QStringLiteral("abc-1");
             },
             [](const QJsonObject& o)
             {
                 EXPECT_EQ(o.value("id").toObject().value("$i64").toDouble(), 50);
                 EXPECT_EQ(o.value("msg_time").toObject().value("$i64").toDouble(), 1234);
                 EXPECT_EQ(o.value("update_patch_version").toString(), QStringLiteral("3"));
                 EXPECT_EQ(o.value("offline_version").toInt(), 2);
                 EXPECT_EQ(o.value("internal_id").toString(), QStringLiteral("abc-1"));
             }},
            {"mentions, quotes and parts",
             [](Data::MessageBuddy& m)
             {
                 m.mentions = {{QStringLiteral("b"), QStringLiteral("B")}, {QStringLiteral("a"), QStringLiteral("A")}};
                 m.quotes.push_back(Data::Quote());
                 m.geo = Data::Geo{QStringLiteral("Home"), 1.0, 2.0};
                 m.sharedContact = Data::SharedContact{QStringLiteral("C"), QStringLiteral("+1"), QStringLiteral("c")};
                 m.setText(Data::FString(QStringLiteral("hello"), core::data::format_type::bold));
             },
             [](const QJsonObject& o)
             {
                 const auto mentions = o.value("mentions").toArray();
                 ASSERT_EQ(mentions.size(), 2);
                 EXPECT_EQ(mentions[0].toObject().value("aimid").toString(), QStringLiteral("a")) << "in id order";
                 EXPECT_EQ(mentions[0].toObject().value("friendly").toString(), QStringLiteral("A"));
                 EXPECT_EQ(o.value("quotes").toArray().size(), 1);
                 EXPECT_EQ(o.value("geo").toObject().value("lat").toObject().value("$double").toDouble(), 1.0);
                 EXPECT_EQ(o.value("shared_contact").toObject().value("phone").toString(), QStringLiteral("+1"));
                 EXPECT_EQ(o.value("message_format").toArray().size(), 1);
             }},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            auto m = base();
            c.setUp(m);
            c.check(written([&m](core::icollection* coll) { m.serialize(coll); }));
        }
    }

    TEST_F(MessageCollections, codeMarkersFollowTheInputFormattingSwitch)
    {
        Data::MessageBuddy m;
        m.setText(QStringLiteral("run `make` now"));
        const auto write = [&m] { return written([&m](core::icollection* c) { m.serialize(c); }); };

        Logic::updateRemoteConfigText(R"({"formatting_in_input":true})");
        const auto on = write();
        EXPECT_EQ(on.value("message").toString(), QStringLiteral("run make now"));
        EXPECT_EQ(on.value("message_format").toArray().size(), 1);

        Logic::updateRemoteConfigText(R"({"formatting_in_input":false})");
        const auto off = write();
        EXPECT_EQ(off.value("message").toString(), QStringLiteral("run `make` now"));
        EXPECT_FALSE(off.contains("message_format"));
        EXPECT_EQ(m.getText().string(), QStringLiteral("run `make` now")) << "the record itself is left alone";
    }

    TEST_F(MessageCollections, messageListAnswers)
    {
        const QJsonObject outgoing1{{"id", i64(1)}, {"outgoing", true}};
        const QJsonObject outgoing2{{"id", i64(2)}, {"outgoing", true}};
        const QJsonObject pending{{"id", i64(-1)}, {"internal_id", "p-4"}, {"outgoing", true}};
        const struct
        {
            const char* name;
            QJsonObject json;
            bool scheduled;
            std::function<void(const Data::MessagesAnswer&)> check;
        } cases[] = {
            {"result false",
             {{"contact", "bob"}, {"result", false}, {"messages", QJsonArray{outgoing1, outgoing2}}},
             false,
             [](const Data::MessagesAnswer& a)
             {
                 EXPECT_EQ(a.contact, QStringLiteral("bob"));
                 EXPECT_TRUE(a.messages.isEmpty());
                 EXPECT_EQ(a.lastMsgInIndex, -1);
                 EXPECT_FALSE(a.havePending);
             }},
            {"messages then pendings",
             {{"contact", "bob"},
              {"result", true},
              {"theirs_last_read", i64(1)},
              {"messages", QJsonArray{outgoing1, outgoing2}},
              {"pending_messages", QJsonArray{pending}},
              {"last_msg_in_index", i64(2)}},
             false,
             [](const Data::MessagesAnswer& a)
             {
                 ASSERT_EQ(a.messages.size(), 3);
                 EXPECT_EQ(a.messages[0]->id, 1);
                 EXPECT_EQ(a.messages[1]->id, 2);
                 EXPECT_EQ(a.messages[2]->pendingId, 4);
                 EXPECT_TRUE(a.havePending);
                 EXPECT_FALSE(a.messages[0]->unreadByPeer);
                 EXPECT_TRUE(a.messages[1]->unreadByPeer);
                 EXPECT_EQ(a.messages[1]->aimId, QStringLiteral("bob"));
                 EXPECT_EQ(a.lastMsgInIndex, 2);
             }},
            {"empty pendings",
             {{"pending_messages", QJsonArray()}},
             false,
             [](const Data::MessagesAnswer& a) { EXPECT_TRUE(a.havePending); }},
            {"no read mark of the peer",
             {{"messages", QJsonArray{outgoing1, outgoing2}}},
             false,
             [](const Data::MessagesAnswer& a)
             {
                 ASSERT_EQ(a.messages.size(), 2);
                 EXPECT_TRUE(a.messages[0]->unreadByPeer);
                 EXPECT_TRUE(a.messages[1]->unreadByPeer);
             }},
            {"intro and modified",
             {{"intro_messages", QJsonArray{outgoing1}}, {"modified", QJsonArray{outgoing2, outgoing1}}},
             false,
             [](const Data::MessagesAnswer& a)
             {
                 EXPECT_EQ(a.introMessages.size(), 1);
                 EXPECT_EQ(a.modifications.size(), 2);
             }},
            {"scheduled answer",
             {{"theirs_last_read", i64(5)},
              {"messages", QJsonArray{outgoing1}},
              {"pending_messages", QJsonArray{pending}},
              {"intro_messages", QJsonArray{outgoing1}},
              {"modified", QJsonArray{outgoing1}},
              {"last_msg_in_index", i64(9)}},
             true,
             [](const Data::MessagesAnswer& a)
             {
                 EXPECT_EQ(a.messages.size(), 2);
                 EXPECT_TRUE(a.havePending);
                 EXPECT_TRUE(a.messages[0]->unreadByPeer) << "read without the peer's marks";
                 EXPECT_TRUE(a.introMessages.isEmpty());
                 EXPECT_TRUE(a.modifications.isEmpty());
                 EXPECT_EQ(a.lastMsgInIndex, -1);
             }},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            const core::coll_helper coll(testing_support::collection_from_json(c.json), true);
            c.check(c.scheduled ? Data::unserializeScheduledAnswer(coll, QStringLiteral("me"))
                                : Data::unserializeMessagesAnswer(coll, QStringLiteral("me")));
        }
    }

    TEST_F(MessageCollections, updatesAndIds)
    {
        const core::coll_helper updates(testing_support::collection_from_json({{"contact", "bob"},
                                                                               {"my_aimid", "me"},
                                                                               {"ids", QJsonArray{i64(3), i64(1)}},
                                                                               {"deleted", QJsonArray{QJsonObject{{"id", i64(3)}}}},
                                                                               {"modified", QJsonArray{QJsonObject{{"id", i64(1)}}}}}),
                                        true);
        const auto u = Data::unserializeMessageUpdates(updates);
        EXPECT_EQ(u.contact, QStringLiteral("bob"));
        EXPECT_EQ(u.ids, (QVector<int64_t>{3, 1}));
        ASSERT_EQ(u.deleted.size(), 1);
        EXPECT_EQ(u.deleted[0]->id, 3);
        ASSERT_EQ(u.modified.size(), 1);

        const core::coll_helper failed(
            testing_support::collection_from_json({{"contact", "bob"}, {"result", false}, {"ids", QJsonArray{i64(3)}}}), true);
        EXPECT_TRUE(Data::unserializeMessageUpdates(failed).ids.isEmpty());

        const core::coll_helper ids(testing_support::collection_from_json({{"contact", "bob"}, {"msg_ids", QJsonArray{i64(9), i64(8)}}}),
                                    true);
        const auto patched = Data::unserializeMessageIds(ids);
        EXPECT_EQ(patched.contact, QStringLiteral("bob"));
        EXPECT_EQ(patched.ids, (std::vector<int64_t>{9, 8}));
    }

    TEST_F(MessageCollections, smartReplyTravelsBack)
    {
        const core::coll_helper in(testing_support::collection_from_json({{"type", 2}, {"data", "X"}, {"contact", "bob"}}), true);
        Data::SmartreplySuggest suggest;
        suggest.unserialize(in);
        EXPECT_TRUE(suggest.isStickerType());
        EXPECT_EQ(suggest.getMsgId(), 0) << "a missing message id reads 0";
        const auto out = written([&suggest](core::icollection* c) { suggest.serialize(c); });
        EXPECT_EQ(out.value("data").toString(), QStringLiteral("X"));
        EXPECT_EQ(out.value("type").toInt(), 2);
        EXPECT_EQ(out.value("contact").toString(), QStringLiteral("bob"));
    }
} // namespace message_collections_test_detail
