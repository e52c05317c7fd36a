#include <gtest/gtest.h>

#include <functional>

#include <QDateTime>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QJsonObject>

#include "core/coll_helper.h"
#include "gui/cache/FriendlyContainer.h"
#include "gui/main_window/history_control/ChatEventInfo.h"
#include "gui/main_window/history_control/FileSharingInfo.h"
#include "gui/main_window/history_control/StickerInfo.h"
#include "gui/main_window/history_control/VoipEventInfo.h"
#include "gui/remote_config.h"
#include "gui/types/message.h"
#include "tests/gui_support/collection_json.h"

using testing_support::i64;
using ftype = core::data::format_type;

namespace message_record_test_detail
{
    class MessageRecord : public ::testing::Test
    {
    protected:
        void TearDown() override
        {
            Logic::updateRemoteConfigText("{}");
            Logic::ResetFriendlyContainer();
        }

        static Data::MessageBuddySptr read(const QJsonObject& _json, int64_t _lastRead = -1)
        {
            const core::coll_helper c(testing_support::collection_from_json(_json), true);
            return Data::unserializeMessage(c, QStringLiteral("chat"), QStringLiteral("me"), -1, _lastRead);
        }

        static QJsonObject range(ftype _type, int _offset, int _length)
        {
            return QJsonObject{{"type", QJsonObject{{"$word", double(uint32_t(_type))}}}, {"offset", _offset}, {"length", _length}};
        }
    };

    const QString unsupportedNotice = QStringLiteral("The message is not supported on your version. Update the app to see the message");

    TEST_F(MessageRecord, collectionInRecordOut)
    {
        const QJsonObject fileSharing{{"uri", "https://files.example.org/get/2abc"}};
        const struct
        {
            const char* name;
            QJsonObject json;
            int64_t lastRead;
            std::function<void(const Data::MessageBuddy&)> check;
        } cases[] = {
            {"id, time and text only",
             {{"id", i64(42)}, {"time", 1700000000}, {"text", "hi"}},
             -1,
             [](const Data::MessageBuddy& m)
             {
                 EXPECT_EQ(m.type, Data::MessageContentType::base);
                 EXPECT_EQ(m.id, 42);
                 EXPECT_EQ(m.prev, 0) << "a missing prev id reads 0";
                 EXPECT_FALSE(m.outgoing);
                 EXPECT_EQ(m.getText().string(), QStringLiteral("hi"));
                 EXPECT_FALSE(m.getText().hasFormatting());
                 EXPECT_EQ(m.date, QDateTime::fromSecsSinceEpoch(1700000000).date());
                 EXPECT_EQ(m.pendingId, -1);
             }},
            {"outgoing above the peer's read mark",
             {{"id", i64(10)}, {"outgoing", true}},
             9,
             [](const Data::MessageBuddy& m) { EXPECT_TRUE(m.unreadByPeer); }},
            {"outgoing at the peer's read mark",
             {{"id", i64(10)}, {"outgoing", true}},
             10,
             [](const Data::MessageBuddy& m) { EXPECT_FALSE(m.unreadByPeer); }},
            {"incoming", {{"id", i64(10)}}, 9, [](const Data::MessageBuddy& m) { EXPECT_FALSE(m.unreadByPeer); }},
            {"internal id without id",
             {{"internal_id", "abc-17"}},
             -1,
             [](const Data::MessageBuddy& m)
             {
                 EXPECT_EQ(m.id, 0);
                 EXPECT_EQ(m.pendingId, -1);
                 EXPECT_FALSE(m.isPending());
             }},
            {"pending",
             {{"internal_id", "abc-17"}, {"id", i64(-1)}},
             -1,
             [](const Data::MessageBuddy& m)
             {
                 EXPECT_EQ(m.pendingId, 17);
                 EXPECT_TRUE(m.isPending());
                 EXPECT_EQ(m.toKey().pendingId, 17);
             }},
            {"pending without a number",
             {{"internal_id", "xyz"}, {"id", i64(-1)}},
             -1,
             [](const Data::MessageBuddy& m) { EXPECT_EQ(m.pendingId, 0); }},
            {"empty patch version, offline version 0",
             {{"update_patch_version", ""}, {"offline_version", 0}},
             -1,
             [](const Data::MessageBuddy& m) { EXPECT_FALSE(m.isEdited()); }},
            {"empty patch version, offline version 1",
             {{"update_patch_version", ""}, {"offline_version", 1}},
             -1,
             [](const Data::MessageBuddy& m) { EXPECT_TRUE(m.isEdited()); }},
            {"scheduled",
             {{"update_patch_version", "5"},
              {"time", 7},
              {"scheduled_meta",
               QJsonObject{{"id", i64(3)}, {"time", i64((int64_t(1) << 32) + 100)}, {"is_edited", false}, {"is_failed", true}}}},
             -1,
             [](const Data::MessageBuddy& m)
             {
                 EXPECT_TRUE(m.scheduled);
                 EXPECT_EQ(m.id, 3);
                 EXPECT_EQ(m.time, 100) << "only the low 32 bits of the scheduled time";
                 EXPECT_FALSE(m.isEdited()) << "the scheduled flag wins over the patch version";
                 EXPECT_TRUE(m.isFailed());
                 EXPECT_TRUE(m.toKey().isScheduled());
             }},
            {"file sharing and chat event",
             {{"file_sharing", fileSharing}, {"chat_event", QJsonObject{{"type", 4}}}},
             -1,
             [](const Data::MessageBuddy& m)
             {
                 EXPECT_EQ(m.type, Data::MessageContentType::chatEvent);
                 ASSERT_TRUE(m.getFileSharing());
                 ASSERT_TRUE(m.getChatEvent());
                 EXPECT_EQ(m.getChatEvent()->eventType(), 4);
                 EXPECT_TRUE(m.isImage()) << "a file id starting with 2 is an image";
             }},
            {"mentions a, a and empty",
             {{"mentions", QJsonArray{QJsonObject{{"sn", "a"}}, QJsonObject{{"sn", "a"}}, QJsonObject{{"sn", ""}}}}},
             -1,
             [](const Data::MessageBuddy& m) {
                 EXPECT_EQ(m.mentions, (Data::MentionMap{{QStringLiteral("a"), QStringLiteral("Ann")}}));
             }},
            {"format on a text of spaces",
             {{"text", "   "}, {"format", QJsonArray{range(ftype::bold, 0, 2)}}},
             -1,
             [](const Data::MessageBuddy& m) { EXPECT_FALSE(m.getText().hasFormatting()); }},
            {"format on a sticker without text",
             {{"sticker", QJsonObject{{"set_id", QJsonObject{{"$word", 3.0}}}, {"sticker_id", QJsonObject{{"$word", 8.0}}}}},
              {"format", QJsonArray{range(ftype::bold, 0, 2)}}},
             -1,
             [](const Data::MessageBuddy& m)
             {
                 EXPECT_TRUE(m.getText().hasFormatting());
                 EXPECT_EQ(m.type, Data::MessageContentType::sticker);
                 ASSERT_TRUE(m.getSticker());
                 EXPECT_EQ(m.getSticker()->setId_, 3);
                 EXPECT_EQ(m.getSticker()->stickerId_, 8);
                 EXPECT_EQ(m.getSummaryText(), QStringLiteral("Sticker"));
             }},
            {"unsupported with a file",
             {{"unsupported", true},
              {"file_sharing", fileSharing},
              {"text", "secret"},
              {"url", "u"},
              {"quotes", QJsonArray{QJsonObject{{"text", "q"}}}}},
             -1,
             [](const Data::MessageBuddy& m)
             {
                 EXPECT_EQ(m.type, Data::MessageContentType::base);
                 EXPECT_FALSE(m.getFileSharing());
                 EXPECT_TRUE(m.isUnsupported());
                 EXPECT_EQ(m.getText().string(), unsupportedNotice);
                 EXPECT_TRUE(m.url.isEmpty());
                 EXPECT_TRUE(m.quotes.isEmpty());
             }},
            {"group chat sender without a name",
             {{"chat", QJsonObject{{"sender", "u1"}}}},
             -1,
             [](const Data::MessageBuddy& m)
             {
                 EXPECT_TRUE(m.hasChatSender);
                 EXPECT_EQ(m.chatFriendly, QStringLiteral("u1"));
             }},
            {"own group chat message",
             {{"chat", QJsonObject{{"sender", "me"}}}},
             -1,
             [](const Data::MessageBuddy& m) { EXPECT_TRUE(m.chatFriendly.isEmpty()); }},
            {"buttons",
             {{"buttons", QJsonArray{QJsonArray{QJsonObject{{"text", "a"}, {"style", "Primary"}}, QJsonObject{{"style", "attention"}}},
                                     QJsonArray{QJsonObject{{"style", "primary"}, {"callback_data", "cb"}}}}}},
             -1,
             [](const Data::MessageBuddy& m)
             {
                 ASSERT_EQ(m.buttons.size(), 2u);
                 ASSERT_EQ(m.buttons[0].size(), 2u);
                 EXPECT_EQ(m.buttons[0][0].style, Data::ButtonInfo::Style::BASE);
                 EXPECT_EQ(m.buttons[0][1].style, Data::ButtonInfo::Style::ATTENTION);
                 EXPECT_EQ(m.buttons[1][0].style, Data::ButtonInfo::Style::PRIMARY);
                 EXPECT_EQ(m.buttons[1][0].callbackData, QStringLiteral("cb"));
             }},
            {"call event",
             {{"voip", QJsonObject{{"type", 2}, {"is_incoming", true}, {"sender_aimid", "bob"}}}},
             -1,
             [](const Data::MessageBuddy& m)
             {
                 EXPECT_EQ(m.type, Data::MessageContentType::voipEvent);
                 ASSERT_TRUE(m.getVoipEvent());
                 EXPECT_TRUE(m.getVoipEvent()->isMissed());
                 EXPECT_FALSE(m.isOutgoingPosition());
                 EXPECT_FALSE(m.isServiceMessage());
             }},
            {"quotes take the quoter",
             {{"chat", QJsonObject{{"sender", "u1"}}}, {"quotes", QJsonArray{QJsonObject{{"text", "q"}}}}},
             -1,
             [](const Data::MessageBuddy& m)
             {
                 ASSERT_EQ(m.quotes.size(), 1);
                 EXPECT_EQ(m.quotes[0].quoterId, QStringLiteral("u1"));
             }},
        };

        Logic::GetFriendlyContainer()->updateFriendly(QStringLiteral("a"), QStringLiteral("Ann"));
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            const auto message = read(c.json, c.lastRead);
            ASSERT_TRUE(message);
            EXPECT_EQ(message->aimId, QStringLiteral("chat"));
            c.check(*message);
        }
    }

    TEST_F(MessageRecord, unsupportedNoticeEndsWithTheUpdateLink)
    {
        Logic::updateRemoteConfigText(R"({"update_app_url":"https://example.org/update"})");
        const auto m = read({{"unsupported", true}});
        EXPECT_EQ(m->getText().string(), unsupportedNotice + QStringLiteral(" https://example.org/update"));
    }

    // Ranges come from outside: both the text's and the description's are cut to their text, and a
    // huge offset plus length must not wrap round.
    TEST_F(MessageRecord, formatRangesAreCutToTheirText)
    {
        const auto m = read({{"text", "hello"},
                             {"format", QJsonArray{range(ftype::bold, 3, 10), range(ftype::italic, 2147483600, 100)}},
                             {"description", "cap"},
                             {"description_format", QJsonArray{range(ftype::underline, 1, 50)}}});
        for (const auto& r : m->getText().formatting())
            EXPECT_LE(int64_t(r.range.offset) + r.range.length, 5) << int(r.type);
        ASSERT_EQ(m->getDescription().formatting().size(), 1u);
        EXPECT_EQ(m->getDescription().formatting()[0].range.offset, 1);
        EXPECT_EQ(m->getDescription().formatting()[0].range.length, 2);
    }

    TEST_F(MessageRecord, formatTypeIsTheLowWordAndTravelsBack)
    {
        const core::coll_helper in(testing_support::collection_from_json(
                                       {{"format", QJsonArray{QJsonObject{{"type", QJsonObject{{"$word", double((int64_t(1) << 32) + 1)}}},
                                                                          {"offset", 0},
                                                                          {"length", 2},
                                                                          {"data", "x"}},
                                                              QJsonObject{{"offset", -5}, {"length", -1}, {"start_index", 4}}, 7}}}),
                                   true);
        const auto format = Data::unserializeFormat(in.get_value_as_array("format"));
        ASSERT_EQ(format.size(), 2u) << "elements that are no collections are skipped";
        const auto bold = std::find_if(format.begin(), format.end(), [](const auto& r) { return r.type == ftype::bold; });
        ASSERT_NE(bold, format.end());
        EXPECT_EQ(bold->data, std::optional<std::string>("x"));
        const auto none = std::find_if(format.begin(), format.end(), [](const auto& r) { return r.type == ftype::none; });
        ASSERT_NE(none, format.end());
        EXPECT_EQ(none->range.offset, 0) << "negative offsets are not taken";
        EXPECT_EQ(none->range.length, 0);
        EXPECT_EQ(none->range.start_index, 4);

        const core::coll_helper out(testing_support::collection_from_json({}), true);
        Data::serializeFormat(format, out.get(), "f");
        EXPECT_EQ(Data::unserializeFormat(out.get_value_as_array("f")), format);
    }

    TEST_F(MessageRecord, comparisons)
    {
        Data::MessageBuddy a;
        a.hasChatSender = true;
        a.chatSender = QStringLiteral("12345@uin.vux");
        EXPECT_EQ(a.getSenderAimId(), QStringLiteral("12345"));
        a.hasChatSender = false;
        a.aimId = QStringLiteral("chat");
        EXPECT_EQ(a.getSenderAimId(), QStringLiteral("chat"));

        Data::MessageBuddy b;
        a.time = 1000;
        b.time = 1600;
        EXPECT_TRUE(a.isTimeGapWith(b));
        b.time = 1599;
        EXPECT_FALSE(a.isTimeGapWith(b));

        const struct
        {
            const char* mine;
            const char* other;
            bool newer;
        } versions[] = {{"9", "10", true}, {"10", "09", false}, {"10", "10", false}, {"", "1", true}, {"12", "13", true}};
        for (const auto& v : versions)
        {
            Data::MessageBuddy mine, other;
            mine.updatePatchVersion = v.mine;
            other.updatePatchVersion = v.other;
            EXPECT_EQ(mine.needUpdate(other), v.newer) << v.mine << " -> " << v.other;
        }
        Data::MessageBuddy mine, other;
        other.prev = 5;
        EXPECT_TRUE(mine.needUpdate(other)) << "another prev id";
    }

    TEST_F(MessageRecord, modificationReplacesTheParts)
    {
        auto m = read({{"text", "old"}, {"file_sharing", QJsonObject{{"uri", "x/2a"}}}});
        const auto edit = read({{"text", "new"}});
        m->applyModification(*edit);
        EXPECT_FALSE(m->getFileSharing());
        EXPECT_EQ(m->type, Data::MessageContentType::base);
        EXPECT_EQ(m->getText().string(), QStringLiteral("new"));

        const auto event = read({{"chat_event", QJsonObject{{"type", 3}}}});
        m->applyModification(*event);
        EXPECT_TRUE(m->isChatEvent());
        EXPECT_EQ(m->getChatEvent(), event->getChatEvent());
    }

    TEST_F(MessageRecord, arrayReaderAppendsInOrder)
    {
        const core::coll_helper c(
            testing_support::collection_from_json({{"m", QJsonArray{QJsonObject{{"id", i64(1)}}, 5, QJsonObject{{"id", i64(3)}}}}}), true);
        Data::MessageBuddies messages{std::make_shared<Data::MessageBuddy>()};
        Data::unserializeMessages(c.get_value_as_array("m"), QStringLiteral("chat"), QStringLiteral("me"), -1, -1, messages);
        ASSERT_EQ(messages.size(), 4);
        EXPECT_EQ(messages[1]->id, 1);
        EXPECT_EQ(messages[2]->id, 0) << "an element that is no collection still gives a record";
        EXPECT_EQ(messages[3]->id, 3);
    }

    TEST_F(MessageRecord, logLinesHoldNoMessageText)
    {
        static QStringList lines;
        lines.clear();
        // another test may have left the default rules, which keep "history" quiet
        QLoggingCategory::setFilterRules(QStringLiteral("history.debug=true"));
        const auto previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& _line) { lines.push_back(_line); });
        const core::coll_helper c(testing_support::collection_from_json(
                                      {{"m", QJsonArray{QJsonObject{{"id", i64(8)},
                                                                    {"internal_id", "abc-1"},
                                                                    {"text", "secret words"},
                                                                    {"description", "secret caption"},
                                                                    {"quotes", QJsonArray{QJsonObject{{"text", "secret quote"}}}}}}}}),
                                  true);
        Data::MessageBuddies messages;
        Data::unserializeMessages(c.get_value_as_array("m"), QStringLiteral("chat"), QStringLiteral("me"), 4, -1, messages);
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());

        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(
            lines.filter(QStringLiteral("unserialized message id=<8> last_delivered=<4> outgoing=<no> notification_key=<abc-1>")).size() ==
            1)
            << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(lines.filter(QStringLiteral("secret")).isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
    }

    TEST_F(MessageRecord, senderNamesAndAvatars)
    {
        const auto make =
            [](const char* _sender, int32_t _time, Data::MessageContentType _type = Data::MessageContentType::base, bool _outgoing = false)
        {
            Data::MessageBuddy m;
            m.chatSender = QString::fromUtf8(_sender);
            m.time = _time;
            m.type = _type;
            m.outgoing = _outgoing;
            return m;
        };
        const auto event = Data::MessageContentType::chatEvent;
        const struct
        {
            const char* name;
            Data::MessageBuddy a;
            Data::MessageBuddy b;
            bool group;
            bool avatar;
            bool senderName;
        } cases[] = {
            {"same sender soon after", make("u1", 0), make("u1", 599), true, false, false},
            {"same sender ten minutes on", make("u1", 0), make("u1", 600), true, true, true},
            {"other sender", make("u1", 0), make("u2", 1), true, true, true},
            {"message next to a chat event", make("u1", 0), make("u1", 1, event), true, true, false},
            {"chat event next to a message", make("u1", 0, event), make("u1", 1), true, false, false},
            {"one-to-one, same direction", make("", 0), make("", 5000), false, false, true},
            {"one-to-one, other direction", make("", 0), make("", 1, Data::MessageContentType::base, true), false, true, false},
            {"one-to-one, next to a chat event", make("", 0), make("", 1, event), false, true, false},
        };
        for (const auto& c : cases)
        {
            EXPECT_EQ(c.a.needsAvatarWith(c.b, c.group), c.avatar) << c.name;
            EXPECT_EQ(c.a.needsSenderNameWith(c.b), c.senderName) << c.name;
        }
    }
} // namespace message_record_test_detail
