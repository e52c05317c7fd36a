#include <gtest/gtest.h>

#include <functional>

#include <QJsonArray>
#include <QMetaMethod>
#include <QLoggingCategory>

#include "common.shared/config/config.h"
#include "core/configuration/api_version.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/tests/dispatcher_fixture.h"
#include "gui/tests/log_capture.h"
#include "gui/utils/application/meta_types.h"
#include "tests/gui_support/collection_json.h"

using gui_testing::DispatcherTest;
using testing_support::i64;

namespace
{
    QJsonObject textMessage(qint64 _id, qint64 _prev)
    {
        return {{"id", i64(_id)}, {"prev_id", i64(_prev)}, {"time", 1000}, {"text", "hi"}};
    }

    QJsonObject pendingMessage(const QString& _internalId)
    {
        return {{"id", i64(-1)}, {"internal_id", _internalId}, {"time", 1000}, {"text", "hi"}};
    }

    QString idsOf(const Data::MessageBuddies& _buddies)
    {
        QStringList ids;
        for (const auto& b : _buddies)
            ids.push_back(b->id == -1 ? b->internalId : QString::number(b->id));
        return QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']');
    }

    template <class T> QString joined(const T& _values)
    {
        QStringList items;
        for (const auto& v : _values)
            items.push_back(QStringLiteral("%1").arg(v));
        return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
    }

    // Every message signal of the dispatcher written down as one line.
    class MessageTraffic : public DispatcherTest
    {
    protected:
        void SetUp() override
        {
            DispatcherTest::SetUp();
            auto d = dispatcher();
            const auto add = [this](QString _line) { lines_.push_back(std::move(_line)); };
            using D = Ui::core_dispatcher;
            QObject::connect(d, &D::messageBuddies, d,
                             [add](const Data::MessageBuddies& _b, const QString& _c, Ui::MessagesBuddiesOpt _o, bool _p, qlonglong _seq,
                                   qlonglong _last)
                             {
                                 add(QStringLiteral("buddies %1 %2 pending=%3 seq=%4 last=%5 %6")
                                         .arg(_c, Ui::messagesBuddiesOptText(_o))
                                         .arg(_p)
                                         .arg(_seq)
                                         .arg(_last)
                                         .arg(idsOf(_b)));
                             });
            QObject::connect(d, &D::messagesDeleted, d,
                             [add](const QString& _c, const Data::MessageBuddies& _b)
                             { add(QStringLiteral("deleted %1 %2").arg(_c, idsOf(_b))); });
            QObject::connect(d, &D::messagesModified, d,
                             [add](const QString& _c, const Data::MessageBuddies& _b)
                             { add(QStringLiteral("modified %1 %2").arg(_c, idsOf(_b))); });
            QObject::connect(d, &D::messageAccessError, d, [add](int _e) { add(QStringLiteral("accessError %1").arg(_e)); });
            QObject::connect(d, &D::messageIdsFromServer, d,
                             [add](const QVector<qint64>& _ids, const QString& _c, qlonglong _seq)
                             { add(QStringLiteral("fromServer %1 %2 seq=%3").arg(_c, joined(_ids)).arg(_seq)); });
            QObject::connect(d, &D::messageIdsUpdated, d,
                             [add](const QVector<qint64>& _ids, const QString& _c, qlonglong _seq)
                             { add(QStringLiteral("updatedIds %1 %2 seq=%3").arg(_c, joined(_ids)).arg(_seq)); });
            QObject::connect(d, &D::messagesPatched, d,
                             [add](const Data::MessageIds& _p) { add(QStringLiteral("patched %1 %2").arg(_p.contact, joined(_p.ids))); });
            QObject::connect(d, &D::messagesReceived, d,
                             [add](const QString& _a, const QVector<QString>& _s)
                             { add(QStringLiteral("senders %1 %2").arg(_a, joined(_s))); });
            QObject::connect(d, &D::messageContextError, d,
                             [add](const QString& _c, qlonglong _seq, qlonglong _id, Ui::MessagesNetworkError _e)
                             { add(QStringLiteral("contextError %1 seq=%2 id=%3 net=%4").arg(_c).arg(_seq).arg(_id).arg(int(_e))); });
            QObject::connect(
                d, &D::messageLoadAfterSearchError, d,
                [add](const QString& _c, qlonglong _seq, qlonglong _from, qlonglong _later, qlonglong _early, Ui::MessagesNetworkError _e)
                {
                    add(QStringLiteral("searchError %1 seq=%2 from=%3 later=%4 early=%5 net=%6")
                            .arg(_c)
                            .arg(_seq)
                            .arg(_from)
                            .arg(_later)
                            .arg(_early)
                            .arg(int(_e)));
                });
            QObject::connect(d, &D::messagesDeletedUpTo, d,
                             [add](const QString& _c, int64_t _id) { add(QStringLiteral("upTo %1 %2").arg(_c).arg(_id)); });
            QObject::connect(d, &D::messagesClear, d,
                             [add](const QString& _c, qlonglong _seq) { add(QStringLiteral("clear %1 seq=%2").arg(_c).arg(_seq)); });
            QObject::connect(d, &D::messagesEmpty, d,
                             [add](const QString& _c, qlonglong _seq) { add(QStringLiteral("empty %1 seq=%2").arg(_c).arg(_seq)); });
            QObject::connect(d, &D::mentionMe, d,
                             [add](const QString& _c, const Data::MessageBuddySptr& _m)
                             { add(QStringLiteral("mention %1 %2").arg(_c).arg(_m->id)); });
            QObject::connect(d, &D::scheduledMessagesCount, d,
                             [add](const QString& _c, int _n) { add(QStringLiteral("scheduledCount %1 %2").arg(_c).arg(_n)); });
            QObject::connect(d, &D::scheduledMessagesBuddies, d,
                             [add](const QString& _c, const Data::MessageBuddies& _b, bool _p)
                             { add(QStringLiteral("scheduled %1 %2 pending=%3").arg(_c, idsOf(_b)).arg(_p)); });
            QObject::connect(d, &D::scheduledMessagesSendFailed, d,
                             [add](const QString& _c) { add(QStringLiteral("scheduledFailed %1").arg(_c)); });
            QObject::connect(d, &D::scheduledMessagesSentSuccessfully, d,
                             [add](const QString& _c, const QString& _t, Ui::MediaType _m)
                             { add(QStringLiteral("scheduledSent %1 '%2' %3").arg(_c, _t).arg(_m)); });
            QObject::connect(d, &D::smartreplyInstantSuggests, d,
                             [add](const std::vector<Data::SmartreplySuggest>& _s)
                             { add(QStringLiteral("instant %1").arg(suggestsText(_s))); });
            QObject::connect(d, &D::smartreplyRequestedResult, d,
                             [add](const std::vector<Data::SmartreplySuggest>& _s)
                             { add(QStringLiteral("requested %1").arg(suggestsText(_s))); });
        }

        void TearDown() override
        {
            Ui::core_dispatcher::setCurrentPageKeyForTests(std::nullopt);
            DispatcherTest::TearDown();
        }

        static QString suggestsText(const std::vector<Data::SmartreplySuggest>& _s)
        {
            QStringList items;
            for (const auto& s : _s)
                items.push_back(QStringLiteral("%1:%2").arg(s.getType()).arg(s.getMsgId()));
            return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
        }

        QStringList take()
        {
            auto lines = std::move(lines_);
            lines_.clear();
            return lines;
        }

        QStringList lines_;
    };

    // Turns on the switches the scheduled-message notifications need, for one test.
    struct ScheduledSyncOn
    {
        ScheduledSyncOn()
        {
            auto& versions = core::get_api_version_info();
            client_ = versions.client_version();
            server_ = versions.server_version();
            versions.set_versions(130, 130);
            auto overrides = std::make_shared<config::external_configuration>();
            overrides->feature_overrides.emplace_back(config::features::scheduled_messages_enabled, true);
            config::set_external_configuration(overrides, false);
        }
        ~ScheduledSyncOn()
        {
            config::reset_external_configuration();
            core::get_api_version_info().set_versions(client_, server_);
        }
        int32_t client_ = 0;
        int32_t server_ = 0;
    };
} // namespace

TEST(MessagesBuddiesOpt, traceTexts)
{
    const QStringList texts = {"Requested option",     "Updated option", "RequestedByIds option", "FromServer option",
                               "DlgState option",      "Intro option",   "Pending option",        "Init option",
                               "MessageStatus option", "Search option",  "Context option"};
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(Ui::messagesBuddiesOptText(Ui::MessagesBuddiesOpt(i)), texts[i - 1]) << i;
    EXPECT_EQ(Ui::messagesBuddiesOptText(Ui::MessagesBuddiesOpt(0)), "invalid option");
    EXPECT_EQ(Ui::messagesBuddiesOptText(Ui::MessagesBuddiesOpt(12)), "invalid option");
}

TEST_F(MessageTraffic, bridgeHandlers)
{
    const QJsonObject one = {{"contact", "c@chat"}, {"messages", QJsonArray{textMessage(101, 100)}}};
    const auto with = [](QJsonObject _o, const QString& _key, const QJsonValue& _v)
    {
        _o.insert(_key, _v);
        return _o;
    };
    struct Case
    {
        const char* what;
        std::string name;
        QJsonObject data;
        QStringList lines;
    };
    const std::vector<Case> cases = {
        {"requested",
         "archive/messages/get/result",
         with(one, "last_msg_in_index", i64(120)),
         {"buddies c@chat Requested option pending=0 seq=5 last=120 [101]"}},
        {"by ids when updated is missing",
         "archive/buddies/get/result",
         one,
         {"buddies c@chat RequestedByIds option pending=0 seq=5 last=-1 [101]"}},
        {"updated",
         "archive/buddies/get/result",
         with(one, "updated", true),
         {"buddies c@chat Updated option pending=0 seq=5 last=-1 [101]"}},
        {"pending", "archive/messages/pending", one, {"buddies c@chat Pending option pending=0 seq=5 last=-1 [101]"}},
        {"dialog state", "messages/received/dlg_state", one, {"buddies c@chat DlgState option pending=0 seq=5 last=-1 [101]"}},
        {"init", "messages/received/init", one, {"buddies c@chat Init option pending=0 seq=5 last=-1 [101]"}},
        {"status", "messages/received/message_status", one, {"buddies c@chat MessageStatus option pending=0 seq=5 last=-1 [101]"}},
        {"search", "messages/received/search_mode", one, {"buddies c@chat Search option pending=0 seq=5 last=-1 [101]"}},
        {"context", "messages/received/context", one, {"buddies c@chat Context option pending=0 seq=5 last=-1 [101]"}},
        {"an error says only that", "archive/messages/get/result", with(one, "error", 7), {"accessError 7"}},
        {"a failed answer still reaches the window",
         "archive/messages/get/result",
         with(with(with(one, "result", false), "pending_messages", QJsonArray{pendingMessage("p-1")}), "last_msg_in_index", i64(9)),
         {"buddies c@chat Requested option pending=0 seq=5 last=-1 []"}},
        {"intro continued by the window",
         "archive/messages/get/result",
         with(with(one, "intro_messages", QJsonArray{textMessage(99, 98), textMessage(100, 99)}), "messages",
              QJsonArray{textMessage(101, 100), textMessage(102, 101)}),
         {"buddies c@chat Requested option pending=0 seq=5 last=-1 [99,100,101,102]"}},
        {"intro with a gap is dropped",
         "archive/messages/get/result",
         with(with(one, "intro_messages", QJsonArray{textMessage(99, 98), textMessage(100, 99)}), "messages",
              QJsonArray{textMessage(101, 50)}),
         {"buddies c@chat Requested option pending=0 seq=5 last=-1 [101]"}},
        {"intro without messages",
         "archive/messages/get/result",
         QJsonObject{{"contact", "c@chat"}, {"intro_messages", QJsonArray{textMessage(100, 99)}}, {"messages", QJsonArray{}}},
         {"buddies c@chat Requested option pending=0 seq=5 last=-1 []"}},
        {"pendings without messages",
         "archive/messages/pending",
         QJsonObject{{"contact", "c@chat"}, {"pending_messages", QJsonArray{pendingMessage("p-1"), pendingMessage("p-2")}}},
         {"buddies c@chat Pending option pending=1 seq=5 last=-1 [p-1,p-2]"}},
        {"deleted and modified follow the batch",
         "messages/received/dlg_state",
         with(with(one, "deleted", QJsonArray{}), "modified", QJsonArray{textMessage(90, 89)}),
         {"buddies c@chat DlgState option pending=0 seq=5 last=-1 [101]", "deleted c@chat []", "modified c@chat [90]"}},
        {"server ids",
         "messages/received/server",
         QJsonObject{{"contact", "c@chat"}, {"ids", QJsonArray{i64(3), i64(4)}}, {"modified", QJsonArray{textMessage(4, 3)}}},
         {"fromServer c@chat [3,4] seq=5", "modified c@chat [4]"}},
        {"server: only deletions",
         "messages/received/server",
         QJsonObject{{"contact", "c@chat"}, {"ids", QJsonArray{}}, {"deleted", QJsonArray{textMessage(7, 6)}}},
         {"deleted c@chat [7]"}},
        {"server: failed answer",
         "messages/received/server",
         QJsonObject{{"contact", "c@chat"}, {"result", false}, {"ids", QJsonArray{i64(3)}}},
         {}},
        {"updated ids",
         "messages/received/updated",
         QJsonObject{{"contact", "c@chat"}, {"ids", QJsonArray{i64(8)}}},
         {"updatedIds c@chat [8] seq=5"}},
        {"patched",
         "messages/received/patched/modified",
         QJsonObject{{"contact", "c@chat"}, {"msg_ids", QJsonArray{i64(1), i64(2)}}},
         {"patched c@chat [1,2]"}},
        {"senders without the key", "messages/received/senders", QJsonObject{{"aimid", "c@chat"}}, {"senders c@chat []"}},
        {"senders trimmed",
         "messages/received/senders",
         QJsonObject{{"aimid", "c@chat"}, {"senders", QJsonArray{" u1 ", "", "  ", "u2"}}},
         {"senders c@chat [u1,u2]"}},
        {"context error",
         "messages/context/error",
         QJsonObject{{"contact", "c@chat"}, {"id", i64(44)}, {"is_network_error", true}},
         {"contextError c@chat seq=5 id=44 net=1"}},
        {"load after search error",
         "messages/load_after_search/error",
         QJsonObject{{"contact", "c@chat"}, {"from", i64(44)}, {"count_later", i64(30)}, {"count_early", i64(20)}},
         {"searchError c@chat seq=5 from=44 later=30 early=20 net=0"}},
        {"deleted up to", "messages/del_up_to", QJsonObject{{"contact", "c@chat"}, {"id", i64(77)}}, {"upTo c@chat 77"}},
        {"clear", "messages/clear", QJsonObject{{"contact", "c@chat"}}, {"clear c@chat seq=5"}},
        {"empty", "messages/empty", QJsonObject{{"contact", "c@chat"}}, {"empty c@chat seq=5"}},
        {"mentions in list order",
         "archive/mentions/get/result",
         QJsonObject{{"contact", "c@chat"}, {"messages", QJsonArray{textMessage(12, 11), textMessage(10, 9)}}},
         {"mention c@chat 12", "mention c@chat 10"}},
        {"no mentions", "archive/mentions/get/result", QJsonObject{{"contact", "c@chat"}, {"messages", QJsonArray{}}}, {}},
        {"one mention",
         "mentions/me/received",
         QJsonObject{{"contact", "c@chat"}, {"message", textMessage(15, 14)}},
         {"mention c@chat 15"}},
    };
    for (const auto& c : cases)
    {
        deliver(c.name, 5, c.data);
        EXPECT_EQ(take(), c.lines) << c.what;
    }
}

namespace
{
    // The one request the call posted, or an empty name when it posted none.
    class MessageSenders : public MessageTraffic
    {
    protected:
        testing_support::fake_core::message posted(const std::function<void()>& _call)
        {
            core_->clear_received();
            _call();
            flush();
            const auto all = core_->received();
            std::vector<testing_support::fake_core::message> requests;
            for (const auto& m : all)
            {
                if (m.name != "stats")
                    requests.push_back(m);
            }
            EXPECT_LE(requests.size(), 1u);
            return requests.empty() ? testing_support::fake_core::message{} : requests.front();
        }
    };

    Data::Quote quoteWithMentions(const Data::MentionMap& _mentions)
    {
        Data::Quote q;
        q.text = Data::FString(QStringLiteral("quoted"));
        q.senderId = QStringLiteral("u1");
        q.msgId = 5;
        q.mentions = _mentions;
        return q;
    }

    QJsonObject mentionsOf(const QJsonObject& _c)
    {
        QJsonObject names;
        for (const auto& m : _c.value("mentions").toArray())
            names.insert(m.toObject().value("aimid").toString(), m.toObject().value("friendly"));
        return names;
    }
} // namespace

TEST_F(MessageSenders, requests)
{
    auto d = dispatcher();
    using Keys = std::function<void(const QJsonObject&)>;
    struct Case
    {
        const char* what;
        std::function<void()> call;
        std::string name;
        Keys check;
    };
    Data::PollData poll;
    poll.answers.push_back(std::make_shared<Data::PollData::Answer>(Data::PollData::Answer{QStringLiteral("yes"), {}, 0}));
    const std::vector<Case> cases = {
        {"window",
         [d] {
             d->getMessages("c@chat", {30, 0, 100, true, true, false});
         },
         "archive/messages/get",
         [](const QJsonObject& o)
         {
             EXPECT_EQ(o, (QJsonObject{{"contact", "c@chat"},
                                       {"from", i64(100)},
                                       {"count_early", i64(30)},
                                       {"count_later", i64(0)},
                                       {"need_prefetch", true},
                                       {"is_first_request", true},
                                       {"after_search", false}}));
         }},
        {"delete nothing", [d] { d->deleteMessages("c@chat", {}); }, "archive/messages/delete",
         [](const QJsonObject& o) {
             EXPECT_EQ(o, (QJsonObject{{"contact", "c@chat"}, {"messages", QJsonArray{}}}));
         }},
        {"delete two",
         [d] {
             d->deleteMessages("c@chat", {{5, "", true}, {-1, "abc-1", false}});
         },
         "archive/messages/delete",
         [](const QJsonObject& o)
         {
             EXPECT_EQ(o.value("messages").toArray(),
                       (QJsonArray{QJsonObject{{"id", i64(5)}, {"internal_id", ""}, {"for_all", true}},
                                   QJsonObject{{"id", i64(-1)}, {"internal_id", "abc-1"}, {"for_all", false}}}));
         }},
        {"delete from", [d] { d->archiveMessagesDeleteFrom("c@chat", 9); }, "archive/messages/delete_from",
         [](const QJsonObject& o) {
             EXPECT_EQ(o, (QJsonObject{{"contact", "c@chat"}, {"from_id", i64(9)}}));
         }},
        {"delete all", [d] { d->archiveMessagesDeleteAll("c@chat"); }, "archive/messages/delete_all",
         [](const QJsonObject& o) {
             EXPECT_EQ(o, (QJsonObject{{"contact", "c@chat"}}));
         }},
        {"a poll alone is no message",
         [d, poll]
         {
             Ui::SendMessageParams p;
             p.contact = "c@chat";
             p.poll = poll;
             d->sendMessageRequest(p);
         },
         "",
         {}},
        {"no contact",
         [d]
         {
             Ui::SendMessageParams p;
             p.text = Data::FString(QStringLiteral("hello"));
             d->sendMessageRequest(p);
         },
         "",
         {}},
        {"a quote without text",
         [d]
         {
             Ui::SendMessageParams p;
             p.contact = "c@chat";
             p.quotes = {quoteWithMentions({})};
             d->sendMessageRequest(p);
         },
         "send_message",
         [](const QJsonObject& o)
         {
             EXPECT_EQ(o.value("message"), QJsonValue(""));
             EXPECT_EQ(o.value("message_format"), QJsonValue(QJsonArray{}));
             EXPECT_EQ(o.value("quotes").toArray().size(), 1);
             EXPECT_FALSE(o.contains("is_scheduled"));
             EXPECT_FALSE(o.contains("msg_time"));
             EXPECT_FALSE(o.contains("mentions"));
         }},
        {"scheduled text with a poll",
         [d, poll]
         {
             Ui::SendMessageParams p;
             p.contact = "c@chat";
             p.text = Data::FString(QStringLiteral("vote"));
             p.poll = poll;
             p.scheduledTime = 1'800'000'000;
             d->sendMessageRequest(p);
         },
         "send_message",
         [](const QJsonObject& o)
         {
             EXPECT_EQ(o.value("message"), QJsonValue("vote"));
             EXPECT_EQ(o.value("is_scheduled"), QJsonValue(true));
             EXPECT_EQ(o.value("msg_time"), QJsonValue(i64(1'800'000'000)));
             EXPECT_TRUE(o.value("poll").isObject());
             EXPECT_FALSE(o.contains("quotes"));
         }},
        {"the message's own names win",
         [d]
         {
             d->sendMessageToContact("c@chat", Data::FString(QStringLiteral("@a")), {quoteWithMentions({{"a", "Other"}, {"b", "B"}})},
                                     {{"a", "A"}});
         },
         "send_message",
         [](const QJsonObject& o) {
             EXPECT_EQ(mentionsOf(o), (QJsonObject{{"a", "A"}, {"b", "B"}}));
         }},
        {"nothing to send to a contact", [d] { d->sendMessageToContact("c@chat", Data::FString()); }, "", {}},
        {"flush",
         [d] {
             d->scheduledMessagesFlush("c@chat", {3, 1});
         },
         "scheduled_messages/flush",
         [](const QJsonObject& o) {
             EXPECT_EQ(o, (QJsonObject{{"contact", "c@chat"}, {"msg_ids", QJsonArray{i64(3), i64(1)}}}));
         }},
        {"cancel all", [d] { d->scheduledMessagesCancel("c@chat", true, {3}); }, "scheduled_messages/cancel",
         [](const QJsonObject& o) {
             EXPECT_EQ(o, (QJsonObject{{"contact", "c@chat"}, {"cancel_all", true}}));
         }},
        {"cancel none", [d] { d->scheduledMessagesCancel("c@chat", false, {}); }, "scheduled_messages/cancel",
         [](const QJsonObject& o) {
             EXPECT_EQ(o, (QJsonObject{{"contact", "c@chat"}, {"cancel_all", false}, {"msg_ids", QJsonArray{}}}));
         }},
        {"text smart reply",
         [d]
         {
             Data::SmartreplySuggest s;
             s.type_ = 3;
             s.msgId_ = 8;
             s.contact_ = "c@chat";
             s.data_ = QStringLiteral("ok!");
             d->sendSmartreplyToContact("c@chat", s);
         },
         "send_message",
         [](const QJsonObject& o)
         {
             EXPECT_EQ(o.value("message"), QJsonValue("ok!"));
             EXPECT_EQ(o.value("smartreply").toObject().value("data"), QJsonValue("ok!"));
         }},
        {"text smart reply holding a file id",
         [d]
         {
             Data::SmartreplySuggest s;
             s.type_ = 3;
             s.msgId_ = 8;
             s.contact_ = "c@chat";
             s.data_ = Utils::FileSharingId(QStringLiteral("2abc"));
             d->sendSmartreplyToContact("c@chat", s);
         },
         "send_message",
         [](const QJsonObject& o)
         {
             EXPECT_EQ(o,
                       (QJsonObject{{"contact", "c@chat"},
                                    {"smartreply", QJsonObject{{"contact", "c@chat"}, {"msgId", i64(8)}, {"type", 3}, {"data", "2abc"}}}}));
         }},
        {"sticker smart reply",
         [d]
         {
             Data::SmartreplySuggest s;
             s.type_ = 1;
             s.data_ = Utils::FileSharingId(QStringLiteral("2abc"), QStringLiteral("s1"));
             d->sendSmartreplyToContact("c@chat", s);
         },
         "send_message",
         [](const QJsonObject& o)
         {
             EXPECT_EQ(o.value("fs_sticker"), QJsonValue(true));
             const auto url = o.value("message").toString();
             EXPECT_TRUE(url.startsWith("https://")) << url.toStdString();
             EXPECT_TRUE(url.endsWith("/2abc?source=s1")) << url.toStdString();
         }},
        {"draft",
         [d]
         {
             Data::MessageBuddy m;
             m.aimId = "c@chat";
             m.text = Data::FString(QStringLiteral("later"));
             d->draftSet(m, 1234, true);
         },
         "draft/set",
         [](const QJsonObject& o)
         {
             EXPECT_EQ(o.value("contact"), QJsonValue("c@chat"));
             EXPECT_EQ(o.value("message"), QJsonValue("later"));
             EXPECT_EQ(o.value("sync"), QJsonValue(true));
             EXPECT_EQ(o.value("timestamp"), QJsonValue(i64(1234)));
             EXPECT_FALSE(o.contains("id"));
         }},
        {"send with draft removal",
         [d]
         {
             Data::MessageBuddy m;
             m.aimId = "c@chat";
             m.text = Data::FString(QStringLiteral("now"));
             d->sendMessage(m, 99);
         },
         "send_message",
         [](const QJsonObject& o)
         {
             EXPECT_EQ(o.value("message"), QJsonValue("now"));
             EXPECT_EQ(o.value("draft_delete_time"), QJsonValue(i64(99)));
         }},
        {"edit",
         [d]
         {
             Data::MessageBuddy m;
             m.aimId = "c@chat";
             m.id = 77;
             m.time = 500;
             m.text = Data::FString(QStringLiteral("fixed"));
             d->updateMessage(m);
         },
         "update_message",
         [](const QJsonObject& o)
         {
             EXPECT_EQ(o.value("id"), QJsonValue(i64(77)));
             EXPECT_EQ(o.value("msg_time"), QJsonValue(i64(500)));
             EXPECT_FALSE(o.contains("draft_delete_time"));
         }},
    };
    for (const auto& c : cases)
    {
        const auto m = posted(c.call);
        EXPECT_EQ(m.name, c.name) << c.what;
        if (c.check && m.name == c.name)
        {
            SCOPED_TRACE(c.what);
            c.check(m.collection);
        }
    }
}

TEST_F(MessageSenders, statisticsOfSentMessages)
{
    auto overrides = std::make_shared<config::external_configuration>();
    overrides->feature_overrides.emplace_back(config::features::statistics, true);
    config::set_external_configuration(overrides, false);
    struct Reset
    {
        ~Reset() { config::reset_external_configuration(); }
    } reset;

    const auto message = [](const QString& _text, const Data::MentionMap& _mentions, const std::vector<Data::MentionMap>& _quotes)
    {
        Data::MessageBuddy m;
        m.aimId = "c@chat";
        m.text = Data::FString(_text);
        m.mentions = _mentions;
        for (const auto& q : _quotes)
            m.quotes.push_back(quoteWithMentions(q));
        return m;
    };
    struct Case
    {
        const char* what;
        Data::MessageBuddy message;
        QStringList events;
    };
    const std::vector<Case> cases = {
        {"a quote alone", message("", {}, {{}}), {"34001 []", "34003 [Quotes_MessagesCount=1]"}},
        {"an answer", message("yes", {}, {{}, {}}), {"34002 []", "34003 [Quotes_MessagesCount=2]"}},
        {"own mentions",
         message("@a @b @c", {{"a", "A"}, {"b", "B"}, {"c", "C"}}, {{{"a", "A"}}}),
         {"34002 []", "34003 [Quotes_MessagesCount=1]", "38002 [Mentions_Count=2]"}},
        {"only the quote's mentions", message("x", {{"a", "A"}}, {{{"a", "A"}}}), {"34002 []", "34003 [Quotes_MessagesCount=1]"}},
        {"plain text", message("x", {}, {}), {}},
    };
    for (const bool edit : {false, true})
    {
        for (const auto& c : cases)
        {
            core_->clear_received();
            if (edit)
                dispatcher()->updateMessage(c.message);
            else
                dispatcher()->sendMessage(c.message);
            flush();
            QStringList events;
            for (const auto& s : core_->received("stats"))
            {
                QStringList props;
                for (const auto& p : s.collection.value("props").toArray())
                    props.push_back(p.toObject().value("name").toString() + "=" + p.toObject().value("value").toString());
                events.push_back(QStringLiteral("%1 [%2]").arg(s.collection.value("event").toInt()).arg(props.join(',')));
            }
            EXPECT_EQ(events, c.events) << c.what << (edit ? " (edit)" : "");
        }
    }
}

TEST_F(MessageSenders, scheduledRequestsAreLogged)
{
    QLoggingCategory::setFilterRules(QStringLiteral("scheduled.info=true"));
    gui_testing::LogCapture log;
    dispatcher()->scheduledMessagesGet("c@chat", true);
    dispatcher()->scheduledMessagesFlush("c@chat", {1});
    dispatcher()->scheduledMessagesCancel("c@chat", true, {});
    QLoggingCategory::setFilterRules(QString());
    EXPECT_TRUE(log.contains("request for contact=c@chat, only_count=1")) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(log.contains("scheduledMessagesFlush: request for contact=c@chat")) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(log.contains("request for contact=c@chat, cancelAll=1")) << log.lines().join('\n').toStdString();
}

TEST_F(MessageTraffic, scheduledAndSmartReplyHandlers)
{
    const QJsonObject data = {{"contact", "c@chat"},
                              {"queued_messages_count", 2},
                              {"messages", QJsonArray{textMessage(5, 4)}},
                              {"pending_messages", QJsonArray{pendingMessage("p-9")}},
                              {"got_failed_messages", true}};
    const auto with = [](QJsonObject _o, const QString& _key, const QJsonValue& _v)
    {
        _o.insert(_key, _v);
        return _o;
    };
    const QJsonObject sent = {{"contact", "c@chat"}, {"message", textMessage(5, 4)}};
    const QJsonArray suggests = {QJsonObject{{"type", 3}, {"data", "ok"}, {"msgId", i64(4)}, {"contact", "c@chat"}},
                                 QJsonObject{{"type", 1}, {"data", "2abc"}, {"msgId", i64(4)}, {"contact", "c@chat"}}};
    struct Case
    {
        const char* what;
        std::optional<Utils::ContactKey> page;
        bool sync;
        std::string name;
        QJsonObject data;
        QStringList lines;
    };
    const std::vector<Case> cases = {
        {"only the count",
         Utils::ContactKey("c@chat", true),
         true,
         "scheduled_messages/data",
         with(data, "only_count", true),
         {"scheduledCount c@chat 2"}},
        {"the chat's scheduled page is open",
         Utils::ContactKey("c@chat", true),
         false,
         "scheduled_messages/data",
         data,
         {"scheduledCount c@chat 2", "scheduled c@chat [5,p-9] pending=1"}},
        {"the chat's history page is open",
         Utils::ContactKey("c@chat", false),
         true,
         "scheduled_messages/data",
         data,
         {"scheduledCount c@chat 2"}},
        {"failures elsewhere are told",
         Utils::ContactKey("other@chat", true),
         true,
         "scheduled_messages/data",
         data,
         {"scheduledCount c@chat 2", "scheduledFailed c@chat"}},
        {"not without the sync switch", std::nullopt, false, "scheduled_messages/data", data, {"scheduledCount c@chat 2"}},
        {"sent while the chat is open", Utils::ContactKey("c@chat", false), true, "scheduled_messages/sent_successfully", sent, {}},
        {"sent while another chat is open",
         std::nullopt,
         true,
         "scheduled_messages/sent_successfully",
         sent,
         {"scheduledSent c@chat 'hi' 0"}},
        {"sent without the sync switch", std::nullopt, false, "scheduled_messages/sent_successfully", sent, {}},
        {"instant suggestions",
         std::nullopt,
         false,
         "smartreply/suggests/instant",
         QJsonObject{{"suggests", suggests}},
         {"instant [3:4,1:4]"}},
        {"requested suggestions",
         std::nullopt,
         false,
         "smartreply/get/result",
         QJsonObject{{"suggests", suggests}},
         {"requested [3:4,1:4]"}},
        {"no suggestions", std::nullopt, false, "smartreply/get/result", QJsonObject{}, {"requested []"}},
        {"a failed request", std::nullopt, false, "smartreply/get/result", QJsonObject{{"error", 1}, {"suggests", suggests}}, {}},
    };
    for (const auto& c : cases)
    {
        Ui::core_dispatcher::setCurrentPageKeyForTests(c.page);
        std::optional<ScheduledSyncOn> sync;
        if (c.sync)
            sync.emplace();
        QLoggingCategory::setFilterRules(QStringLiteral("scheduled.info=true"));
        gui_testing::LogCapture log;
        deliver(c.name, 0, c.data);
        QLoggingCategory::setFilterRules(QString());
        EXPECT_EQ(take(), c.lines) << c.what;
        EXPECT_EQ(log.contains("want show failed notification"), c.lines.contains("scheduledFailed c@chat")) << c.what;
    }
}

TEST_F(MessageTraffic, contactListLearnsThreadsFromBatches)
{
    Logic::ResetContactListModel();
    auto model = Logic::GetContactListModel();
    auto threadMessage = textMessage(101, 100);
    threadMessage.insert("thread_id", "t1");
    deliver("messages/received/dlg_state", 0, {{"contact", "c@chat"}, {"messages", QJsonArray{threadMessage}}});
    EXPECT_TRUE(model->isThread("t1"));
    EXPECT_FALSE(model->isThread("t2"));
    Logic::ResetContactListModel();
}

// The history window takes these signals through queued connections.
TEST(MessageSignals, everyArgumentCanBeQueued)
{
    Utils::registerCustomMetaTypes();
    const QStringList names = {"messageBuddies",
                               "messagesDeleted",
                               "messagesModified",
                               "messageAccessError",
                               "messageIdsFromServer",
                               "messageIdsUpdated",
                               "messagesPatched",
                               "messagesReceived",
                               "messageContextError",
                               "messageLoadAfterSearchError",
                               "messagesDeletedUpTo",
                               "messagesClear",
                               "messagesEmpty",
                               "mentionMe",
                               "scheduledMessagesBuddies",
                               "scheduledMessagesSendFailed",
                               "scheduledMessagesSentSuccessfully",
                               "smartreplyInstantSuggests",
                               "smartreplyRequestedResult"};
    const auto& meta = Ui::core_dispatcher::staticMetaObject;
    int found = 0;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
    {
        const auto method = meta.method(i);
        if (method.methodType() != QMetaMethod::Signal || !names.contains(QString::fromLatin1(method.name())))
            continue;
        ++found;
        for (int p = 0; p < method.parameterCount(); ++p)
            EXPECT_NE(method.parameterType(p), int(QMetaType::UnknownType)) << method.methodSignature().constData() << " argument " << p;
    }
    EXPECT_EQ(found, names.size());
}
