#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTimer>

#include "gui/main_window/contact_list/Placeholders.h"
#include "gui/statistics/GuiMetrics.h"
#include "gui/tests/dispatcher_fixture.h"
#include "gui/utils/InterConnector.h"

using gui_testing::DispatcherTest;

namespace
{
    // Every chat-list signal of the dispatcher written down as one line.
    class DlgStateTraffic : public DispatcherTest
    {
    protected:
        void SetUp() override
        {
            DispatcherTest::SetUp();
            Logic::getTypingList().clear();
            Logic::placeholderUpdatesForTests().clear();
            statistic::getGuiMetrics().clear();
            auto d = dispatcher();
            const auto add = [this](QString _line) { lines_.push_back(std::move(_line)); };
            QObject::connect(d, &Ui::core_dispatcher::draft, d,
                             [add](const QString& _contact, const Data::Draft& _draft)
                             { add(QStringLiteral("draft %1 '%2'").arg(_contact, _draft.message.getText().string())); });
            QObject::connect(d, &Ui::core_dispatcher::dlgStates, d,
                             [add](const QVector<Data::DlgState>& _states)
                             {
                                 QStringList ids;
                                 for (const auto& s : _states)
                                     ids.push_back(s.aimId);
                                 add(QStringLiteral("dlgStates [%1]").arg(ids.join(QLatin1Char(','))));
                             });
            QObject::connect(d, &Ui::core_dispatcher::unreads, d,
                             [add](const QString& _c, int _u, int _m, bool _a)
                             { add(QStringLiteral("unreads %1 %2 %3 %4").arg(_c).arg(_u).arg(_m).arg(_a)); });
            QObject::connect(d, &Ui::core_dispatcher::activeDialogHide, d,
                             [add](const QString& _c, Ui::ClosePage _p) { add(QStringLiteral("hide %1 %2").arg(_c).arg(int(_p))); });
            QObject::connect(d, &Ui::core_dispatcher::archivePinContactError, d,
                             [add](int _e, int _l) { add(QStringLiteral("pinError %1 %2").arg(_e).arg(_l)); });
            QObject::connect(d, &Ui::core_dispatcher::archivePinContact, d,
                             [add](int _v, const QString& _c, bool _p) { add(QStringLiteral("pin %1 %2 %3").arg(_v).arg(_c).arg(_p)); });
            QObject::connect(d, &Ui::core_dispatcher::botCallbackAnswer, d,
                             [add](int64_t _seq, const QString& _req, const QString& _text, const QString& _url, bool _alert)
                             { add(QStringLiteral("bot %1 %2 '%3' '%4' %5").arg(_seq).arg(_req, _text, _url).arg(_alert)); });
            QObject::connect(d, &Ui::core_dispatcher::typingStatus, d,
                             [add](const Logic::TypingFires& _t, bool _on)
                             { add(QStringLiteral("typing %1 %2 %3").arg(_t.aimId, _t.chatterAimId).arg(_on)); });
            QObject::connect(&Utils::InterConnector::instance(), &Utils::InterConnector::showRecentsPlaceholder, d,
                             [add] { add(QStringLiteral("placeholder shown")); });
        }

        QStringList take()
        {
            auto lines = std::move(lines_);
            lines_.clear();
            return lines;
        }

        QStringList lines_;
    };

    QJsonObject draftWithText(const QString& _text)
    {
        return {{"message", QJsonObject{{"text", _text}}}};
    }
} // namespace

TEST_F(DlgStateTraffic, coreMessagesBecomeSignals)
{
    const QJsonArray twoStates = {QJsonObject{{"contact", "a@chat"}, {"draft", draftWithText(QString())}},
                                  QJsonObject{{"contact", "b@chat"}, {"draft", draftWithText(QStringLiteral("hello"))}}};
    struct Case
    {
        const char* name;
        QJsonObject data;
        QStringList expected;
    };
    const Case cases[] = {
        {"dlg_states", {{"my_aimid", "me"}, {"dlg_states", twoStates}}, {"draft a@chat ''", "dlgStates [a@chat,b@chat]"}},
        {"dlg_states", {{"my_aimid", "me"}}, {}},
        {"dlg_states", {{"dlg_states", "not an array"}}, {}},
        {"dlg_states", {{"dlg_states", QJsonArray()}}, {"dlgStates []"}},
        {"unreads", {{"contact", "c"}, {"unreads", 4}, {"unreads_mentions", 1}, {"attention", 7}}, {"unreads c 4 1 1"}},
        {"unreads", {{"contact", "c"}}, {"unreads c 0 0 0"}},
        {"active_dialogs_are_empty", {}, {"placeholder shown"}},
        {"active_dialogs_hide", {{"contact", "c"}}, {"hide c 1"}},
        {"active_dialogs_hide", {{"contact", "c"}, {"close_page", false}}, {"hide c 0"}},
        {"archive/pin_contact/result", {{"error", 5}}, {"pinError 5 0"}},
        {"archive/pin_contact/result", {{"error", 5}, {"limit", 20}}, {"pinError 5 20"}},
        {"archive/pin_contact/result", {{"pin", true}, {"chat", "c"}, {"contentVersion", 3}}, {"pin 3 c 1"}},
        {"get_bot_callback_answer/result",
         {{"req_id", "r"}, {"payload", QJsonObject{{"url", "https://x.example"}}}},
         {"bot 7 r '' 'https://x.example' 0"}},
        {"async_responce", {{"req_id", "r"}, {"payload", QJsonObject{{"text", "t"}, {"show_alert", true}}}}, {"bot 7 r 't' '' 1"}},
        {"get_bot_callback_answer/result", {{"req_id", "r"}}, {"bot 7 r '' '' 0"}},
    };
    for (const auto& c : cases)
    {
        deliver(c.name, 7, c.data);
        EXPECT_EQ(take(), c.expected) << c.name << " " << QJsonDocument(c.data).toJson(QJsonDocument::Compact).toStdString();
    }
}

TEST_F(DlgStateTraffic, chatListPlaceholderFollowsTheDialogCount)
{
    deliver("active_dialogs_sent", 0, {{"dialogs_count", 3}});
    EXPECT_TRUE(Logic::placeholderUpdatesForTests().empty());
    deliver("active_dialogs_sent", 0, {{"dialogs_count", 0}});
    deliver("active_dialogs_sent", 0, {});
    const std::vector<std::vector<Logic::PlaceholderKind>> recentsTwice(2, {Logic::PlaceholderKind::Recents});
    EXPECT_EQ(Logic::placeholderUpdatesForTests(), recentsTwice);
}

TEST_F(DlgStateTraffic, cachedObjectsLoadedReachesTheMetrics)
{
    deliver("cachedobjects/loaded", 0);
    EXPECT_EQ(statistic::getGuiMetrics().events(), QStringList{QStringLiteral("cacheLoaded")});
}

TEST_F(DlgStateTraffic, typingIndicatorsAreKeptPerChatAndUser)
{
    const auto typing = [](const char* _chat, const char* _user, const char* _name) {
        return QJsonObject{{"aimId", _chat}, {"chatterAimId", _user}, {"chatterName", _name}};
    };
    auto& list = Logic::getTypingList();

    deliver("typing", 0, typing("chat", "ann", "Ann"));
    now_ += 5000;
    deliver("typing", 0, typing("chat", "ann", "Ann Lee"));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].time, now_);
    EXPECT_EQ(list[0].chatterName, QStringLiteral("Ann"));

    // the same user in another chat, and a third user in the same chat, are indicators of their own
    deliver("typing", 0, typing("other", "ann", "Ann"));
    deliver("typing", 0, typing("chat", "bob", "Bob"));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_TRUE(dispatcher()->findChild<QTimer*>()->isActive());

    deliver("typing/stop", 0, typing("chat", "ann", "Ann"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].aimId, QStringLiteral("other"));
    EXPECT_EQ(list[1].chatterAimId, QStringLiteral("bob"));
    deliver("typing/stop", 0, typing("chat", "nobody", ""));
    EXPECT_EQ(list.size(), 2u);

    EXPECT_EQ(take(), (QStringList{"typing chat ann 1", "typing chat ann 1", "typing other ann 1", "typing chat bob 1", "typing chat ann 0",
                                   "typing chat nobody 0"}));

    // the expiry tells each indicator apart by chat and user too
    now_ += 8000;
    list[1].time = now_;
    QMetaObject::invokeMethod(dispatcher()->findChild<QTimer*>(), "timeout");
    EXPECT_EQ(take(), QStringList{"typing other ann 0"});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].chatterAimId, QStringLiteral("bob"));
}

TEST_F(DlgStateTraffic, sendersWriteTheirKeys)
{
    const auto a = dispatcher()->dlgStateSetLastRead(QStringLiteral("c"), 42, 1);
    const auto b = dispatcher()->dlgStateSetLastRead(QStringLiteral("c"), 42, 2);
    dispatcher()->unreadsGet(QStringLiteral("c"));
    dispatcher()->getBotCallbackAnswer(QStringLiteral("bot"), QStringLiteral("data"), 9);
    EXPECT_LT(a, b);
    flush();

    const auto sent = core_->received();
    ASSERT_EQ(sent.size(), 4u);
    const QJsonObject i64_42{{"$i64", 42}};
    EXPECT_EQ(sent[0].name, "dlg_state/set_last_read");
    EXPECT_EQ(sent[0].collection, (QJsonObject{{"contact", "c"}, {"message", i64_42}, {"read_all", true}}));
    EXPECT_EQ(sent[1].collection, (QJsonObject{{"contact", "c"}, {"message", i64_42}, {"read_all", false}}));
    EXPECT_EQ(sent[2].name, "unreads/get");
    EXPECT_EQ(sent[2].collection, (QJsonObject{{"contact", "c"}}));
    EXPECT_EQ(sent[3].name, "get_bot_callback_answer");
    EXPECT_EQ(sent[3].collection, (QJsonObject{{"chat_id", "bot"}, {"callback_data", "data"}, {"msg_id", QJsonObject{{"$i64", 9}}}}));
}
