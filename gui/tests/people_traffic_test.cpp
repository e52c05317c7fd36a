#include <gtest/gtest.h>

#include <QJsonArray>
#include <QSignalSpy>

#include "gui/cache/StatusContainer.h"
#include "gui/controls/Toast.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/contact_list/IgnoreModel.h"
#include "gui/my_info.h"
#include "gui/tests/dispatcher_fixture.h"
#include "gui/tests/log_capture.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/translator.h"

using gui_testing::DispatcherTest;

namespace
{
    QJsonObject peopleI64(qint64 _value)
    {
        return QJsonObject{{"$i64", double(_value)}};
    }

    using PeopleTraffic = DispatcherTest;

    // The mute answers show their notices over a main window.
    class MuteTraffic : public DispatcherTest
    {
    protected:
        void SetUp() override
        {
            DispatcherTest::SetUp();
            window_ = std::make_unique<Ui::MainWindow>(nullptr, false, false, QString());
            window_->initWindow(false);
        }

        void TearDown() override
        {
            window_.reset();
            DispatcherTest::TearDown();
        }

        // The texts of the toasts shown since the last call.
        QStringList takeToasts()
        {
            QStringList texts;
            for (auto toast : window_->findChildren<Ui::Toast*>())
            {
                texts.push_back(toast->text());
                delete toast;
            }
            return texts;
        }

        std::unique_ptr<Ui::MainWindow> window_;
    };
} // namespace

TEST_F(MuteTraffic, noticesAndCounter)
{
    // the clock stands at 2023-11-14 22:13:20 UTC
    const QString time = QStringLiteral("22:13");
    const auto onDate = [](const QDate& _date, bool _withoutYear) -> QString
    { return Utils::getTranslator()->formatDate(_date, _withoutYear) + QStringLiteral(" 22:13"); };
    struct Case
    {
        const char* name;
        QJsonObject answer;
        QStringList toasts;
        std::vector<bool> counter;
    };
    const QString off = QStringLiteral("Chat notifications are turned off on all your devices");
    const Case cases[] = {
        {"now, tied",
         {{"duration", peopleI64(0)}, {"mute", true}, {"tieCounter", true}},
         {QStringLiteral("Chat notifications will be enabled on all your devices today at ") + time},
         {true}},
        {"later today",
         {{"duration", peopleI64(1200)}, {"mute", true}},
         {QStringLiteral("Chat notifications will be enabled on all your devices today at 22:33")},
         {}},
        {"tomorrow",
         {{"duration", peopleI64(7200)}, {"mute", true}, {"tieCounter", true}},
         {QStringLiteral("Chat notifications will be enabled on all your devices tomorrow at 00:13")},
         {false}},
        {"this year",
         {{"duration", peopleI64(5 * 86400)}, {"mute", true}},
         {QStringLiteral("Chat notifications will be enabled on all your devices on ") + onDate(QDate(2023, 11, 19), true)},
         {}},
        {"next year",
         {{"duration", peopleI64(60 * 86400)}, {"mute", true}},
         {QStringLiteral("Chat notifications will be enabled on all your devices on ") + onDate(QDate(2024, 1, 13), false)},
         {}},
        {"forever, mute false", {{"duration", peopleI64(-1)}, {"mute", false}, {"tieCounter", true}}, {off}, {false}},
        {"forever, no mute", {{"duration", peopleI64(-1)}}, {off}, {}},
        {"unmuted", {{"duration", peopleI64(0)}, {"mute", false}, {"tieCounter", true}}, {}, {true}},
        {"tie false",
         {{"duration", peopleI64(0)}, {"mute", true}, {"tieCounter", false}},
         {QStringLiteral("Chat notifications will be enabled on all your devices today at ") + time},
         {}},
        {"error", {{"error", 5}, {"duration", peopleI64(-1)}, {"mute", true}, {"tieCounter", true}}, {}, {}},
        {"error 0", {{"error", 0}, {"duration", peopleI64(-1)}}, {off}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // a notice still showing from an earlier answer gives way to the next one
        Utils::showToastOverMainWindowNamed(QStringLiteral("earlier"), 1, QString());
        if (c.toasts.isEmpty())
            takeToasts();
        std::vector<bool> counter;
        auto connection =
            QObject::connect(dispatcher(), &Ui::core_dispatcher::enableContactCounter, [&counter](bool _on) { counter.push_back(_on); });
        deliver("contacts/mute/result", 1, c.answer);
        QObject::disconnect(connection);
        EXPECT_EQ(takeToasts(), c.toasts);
        EXPECT_EQ(counter, c.counter);
    }
}

TEST_F(PeopleTraffic, presenceStatesAndActivity)
{
    Ui::getMyInfo()->setAimId(QStringLiteral("me@example.org"));
    const std::pair<int, const char*> states[] = {{1, "online"},  {2, "dnd"},   {3, "invisible"}, {4, "away"},
                                                  {5, "offline"}, {0, nullptr}, {6, nullptr}};
    for (const auto& [state, text] : states)
    {
        core_->clear_received();
        dispatcher()->setState(state);
        const auto sent = core_->received("set_state");
        ASSERT_EQ(sent.size(), 1u) << state;
        QJsonObject expected{{"aimid", "me@example.org"}};
        if (text)
            expected.insert(QStringLiteral("state"), QString::fromLatin1(text));
        EXPECT_EQ(sent.front().collection, expected) << state;
    }

    core_->clear_received();
    dispatcher()->uiActivityState(false);
    dispatcher()->uiActivityState(true);
    const auto activity = core_->received("ui_activity_state");
    ASSERT_EQ(activity.size(), 2u);
    EXPECT_EQ(activity[0].collection, (QJsonObject{{"active", false}}));
    EXPECT_EQ(activity[1].collection, (QJsonObject{{"active", true}, {"time", peopleI64(now_ / 1000)}}));
}

TEST_F(PeopleTraffic, subscriptionsAndRequests)
{
    EXPECT_EQ(dispatcher()->subscribeUserState({}), 0);
    EXPECT_EQ(dispatcher()->unsubscribeUserState({}), 0);
    EXPECT_TRUE(core_->received().empty());
    {
        gui_testing::LogCapture log;
        EXPECT_GT(dispatcher()->unsubscribeUserState({QStringLiteral("a"), QStringLiteral("b")}), 0);
        EXPECT_TRUE(log.contains(QStringLiteral("Unsubscribe for user state for: QVector(\"a\", \"b\")")))
            << qPrintable(log.lines().join('\n'));
    }
    core_->clear_received();

    const auto seq = dispatcher()->subscribeUserState({QStringLiteral("b"), QStringLiteral("a")});
    EXPECT_GT(seq, 0);
    const auto subscribed = core_->received("subscribe/userState");
    ASSERT_EQ(subscribed.size(), 1u);
    EXPECT_EQ(subscribed.front().seq, seq);
    EXPECT_EQ(subscribed.front().collection, (QJsonObject{{"contacts", QJsonArray{"b", "a"}}}));

    // a sorted set goes out in its order
    dispatcher()->getUserLastSeen({QStringLiteral("zed"), QStringLiteral("amy")});
    EXPECT_EQ(core_->received("get_user_last_seen").front().collection, (QJsonObject{{"contacts", QJsonArray{"amy", "zed"}}}));
    dispatcher()->subscribeStatus({});
    EXPECT_EQ(core_->received("subscribe/status").front().collection, (QJsonObject{{"contacts", QJsonArray{}}}));
    dispatcher()->nicknameCheck(QStringLiteral("ann"), true);
    EXPECT_EQ(core_->received("nickname/check").front().collection, (QJsonObject{{"nick", "ann"}, {"set_nick", true}}));
    dispatcher()->getIdInfo(QStringLiteral("@ann"));
    EXPECT_EQ(core_->received("idinfo/get").front().collection, (QJsonObject{{"id", "@ann"}}));
}

TEST_F(PeopleTraffic, statusSetShowsTheOwnStatusBeforePosting)
{
    Ui::getMyInfo()->setAimId(QStringLiteral("me@example.org"));
    auto container = Logic::GetStatusContainer();
    bool postedBeforeStored = true;
    auto connection = QObject::connect(container, &Logic::StatusContainer::statusChanged,
                                       [&](const QString&) { postedBeforeStored = !core_->received("status/set").empty(); });
    dispatcher()->statusSet(QStringLiteral("🙂"), 3600, QString());
    QObject::disconnect(connection);
    EXPECT_FALSE(postedBeforeStored);

    const auto own = container->getStatus(QStringLiteral("me@example.org"));
    EXPECT_EQ(own.toString(), QStringLiteral("🙂"));
    EXPECT_EQ(own.getStartTime(), QDateTime::fromMSecsSinceEpoch(now_));
    EXPECT_EQ(own.getEndTime(), QDateTime::fromMSecsSinceEpoch(now_).addSecs(3600));
    EXPECT_EQ(core_->received("status/set").front().collection, (QJsonObject{{"status", "🙂"}, {"duration", peopleI64(3600)}}));

    core_->clear_received();
    dispatcher()->statusSet(QStringLiteral("🏖"), 0, QStringLiteral("On holiday"));
    EXPECT_FALSE(container->getStatus(QStringLiteral("me@example.org")).getEndTime().isValid()) << "no duration, no end";
    EXPECT_EQ(core_->received("status/set").front().collection,
              (QJsonObject{{"status", "🏖"}, {"duration", peopleI64(0)}, {"description", "On holiday"}}));
}

TEST_F(PeopleTraffic, friendlyUpdateTrimsAndKeepsOrder)
{
    std::vector<std::pair<QString, Data::Friendly>> updates;
    QObject::connect(dispatcher(), &Ui::core_dispatcher::friendlyUpdate,
                     [&updates](const QString& _id, const Data::Friendly& _f) { updates.emplace_back(_id, _f); });
    deliver("friendly/update", 0,
            {{"friendly_list",
              QJsonArray{QJsonObject{{"sn", "ann"}, {"friendly", "  Ann Lee \n"}, {"nick", "annlee"}}, "not a collection",
                         QJsonObject{{"sn", "ann"}, {"friendly", "Ann"}, {"official", true}}, QJsonObject{{"friendly", "Nobody"}}}}});
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_EQ(updates[0].first, QStringLiteral("ann"));
    EXPECT_EQ(updates[0].second.name, QStringLiteral("Ann Lee"));
    EXPECT_EQ(updates[0].second.nick, QStringLiteral("annlee"));
    EXPECT_FALSE(updates[0].second.official);
    EXPECT_FALSE(updates[0].second.placeholder);
    EXPECT_EQ(updates[1].second.name, QStringLiteral("Ann"));
    EXPECT_TRUE(updates[1].second.official);
    EXPECT_TRUE(updates[2].first.isEmpty());

    updates.clear();
    deliver("friendly/update", 0, {});
    EXPECT_TRUE(updates.empty());
}

TEST_F(PeopleTraffic, lastSeenAnswersAndUserStates)
{
    std::vector<std::map<QString, Data::LastSeen>> answers;
    QObject::connect(dispatcher(), &Ui::core_dispatcher::userLastSeen,
                     [&answers](int64_t _seq, const std::map<QString, Data::LastSeen>& _m)
                     {
                         EXPECT_EQ(_seq, 9);
                         answers.push_back(_m);
                     });
    deliver("get_user_last_seen/result", 9,
            {{"ids", QJsonArray{QJsonObject{{"aimid", "b"}, {"lastseen", QJsonObject{{"time", peopleI64(0)}}}},
                                QJsonObject{{"aimid", "a"}, {"lastseen", QJsonObject{{"state", "blocked"}}}},
                                QJsonObject{{"aimid", "b"}, {"lastseen", QJsonObject{{"state", "absent"}}}}}}});
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_EQ(answers[0].size(), 2u);
    EXPECT_EQ(answers[0].at(QStringLiteral("b")), Data::LastSeen::online()) << "the first state of an id holds";
    EXPECT_EQ(answers[0].at(QStringLiteral("a")).state(), Data::LastSeen::State::blocked);
    deliver("get_user_last_seen/result", 9, {{"ids", QJsonArray{}}});
    deliver("get_user_last_seen/result", 9, {});
    EXPECT_EQ(answers.size(), 1u);

    QSignalSpy states(dispatcher(), &Ui::core_dispatcher::updateUserState);
    deliver("userState", 0, {{"aimId", "a"}});
    EXPECT_EQ(states.count(), 0);
    deliver("userState", 0, {{"aimId", "a"}, {"lastseen", QJsonObject{{"time", peopleI64(0)}}}});
    ASSERT_EQ(states.count(), 1);
    EXPECT_EQ(states.at(0).at(0).toString(), QStringLiteral("a"));
    EXPECT_EQ(states.at(0).at(1).value<Data::LastSeen>(), Data::LastSeen::online());
}

TEST_F(PeopleTraffic, pbxNumbersGoToTheOwnOrTheUserSignal)
{
    Ui::getMyInfo()->setAimId(QStringLiteral("me@example.org"));
    QSignalSpy mine(dispatcher(), &Ui::core_dispatcher::myPbxInfo);
    QSignalSpy theirs(dispatcher(), &Ui::core_dispatcher::userPbxInfo);
    deliver("get_user_pbx_info/result", 4, {{"aimid", "me@example.org"}, {"pbx_numbers", QJsonArray{"101", "102"}}});
    ASSERT_EQ(mine.count(), 1);
    EXPECT_EQ(theirs.count(), 0);
    EXPECT_EQ(mine.at(0).at(1).toStringList(), (QStringList{QStringLiteral("101"), QStringLiteral("102")}));
    deliver("get_user_pbx_info/result", 5, {{"aimid", "ann"}});
    EXPECT_EQ(mine.count(), 1);
    ASSERT_EQ(theirs.count(), 1);
    EXPECT_EQ(theirs.at(0).at(1).toString(), QStringLiteral("ann"));
    EXPECT_TRUE(theirs.at(0).at(2).toStringList().isEmpty());
}

TEST_F(PeopleTraffic, ignoreListAndSmallAnswers)
{
    QSignalSpy permitDeny(dispatcher(), &Ui::core_dispatcher::recvPermitDeny);
    deliver("contacts/get_ignore/result", 0, {{"aimids", QJsonArray{" ", "", "\t"}}});
    ASSERT_EQ(permitDeny.count(), 1);
    EXPECT_TRUE(permitDeny.at(0).at(0).toBool());
    EXPECT_TRUE(Logic::GetIgnoreModel()->list().isEmpty());
    deliver("contacts/get_ignore/result", 0, {{"aimids", QJsonArray{" spam ", "bot"}}});
    EXPECT_FALSE(permitDeny.at(1).at(0).toBool());
    EXPECT_EQ(Logic::GetIgnoreModel()->list(), (QVector<QString>{QStringLiteral("spam"), QStringLiteral("bot")}));
    EXPECT_TRUE(Logic::GetIgnoreModel()->contains(QStringLiteral("spam")));
    Logic::updateIgnoredModel({});

    QSignalSpy counterError(dispatcher(), &Ui::core_dispatcher::contactCounterError);
    deliver("contacts/counter/result", 0, {{"error", 0}});
    deliver("contacts/counter/result", 0, {{"error", 3}});
    ASSERT_EQ(counterError.count(), 1);
    EXPECT_TRUE(counterError.at(0).at(0).toBool());

    QSignalSpy privacy(dispatcher(), &Ui::core_dispatcher::setPrivacyParamsResult);
    deliver("privacy_settings/set/result", 7, {{"error", 0}});
    deliver("privacy_settings/set/result", 8, {{"error", 2}});
    ASSERT_EQ(privacy.count(), 2);
    EXPECT_EQ(privacy.at(0), (QVariantList{qint64(7), true}));
    EXPECT_EQ(privacy.at(1), (QVariantList{qint64(8), false}));

    QSignalSpy avatar(&Utils::InterConnector::instance(), &Utils::InterConnector::setAvatar);
    QSignalSpy avatarId(&Utils::InterConnector::instance(), &Utils::InterConnector::setAvatarId);
    deliver("set_avatar/result", 12, {{"error", 0}, {"seq", peopleI64(33)}, {"id", "pic"}});
    ASSERT_EQ(avatar.count(), 1);
    EXPECT_EQ(avatar.at(0), (QVariantList{qlonglong(33), 0}));
    EXPECT_EQ(avatarId.at(0).at(0).toString(), QStringLiteral("pic"));

    QSignalSpy notify(dispatcher(), &Ui::core_dispatcher::suggestNotifyUser);
    deliver("suggest_to_notify_user", 0, {{"contact", "ann"}, {"smsNotifyContext", "ctx"}});
    EXPECT_EQ(notify.at(0), (QVariantList{QStringLiteral("ann"), QStringLiteral("ctx")}));

    QSignalSpy outgoing(dispatcher(), &Ui::core_dispatcher::outgoingMsgCount);
    deliver("contact/outgoing_count", 0, {{"aimid", "ann"}, {"outgoing_count", 4}});
    EXPECT_EQ(outgoing.at(0), (QVariantList{QStringLiteral("ann"), 4}));
}

TEST_F(PeopleTraffic, contactListCarriesStatusesFirst)
{
    std::vector<QString> order;
    QObject::connect(dispatcher(), &Ui::core_dispatcher::updateStatus,
                     [&order](const QString& _id, const Statuses::Status& _s) { order.push_back(_id + QLatin1Char('=') + _s.toString()); });
    std::shared_ptr<Data::ContactList> received;
    QString receivedType;
    QObject::connect(dispatcher(), &Ui::core_dispatcher::contactList,
                     [&](std::shared_ptr<Data::ContactList> _list, const QString& _type)
                     {
                         order.push_back(QStringLiteral("list"));
                         received = _list;
                         receivedType = _type;
                     });
    const QJsonArray contacts{QJsonObject{{"aimId", "ann"}, {"status", QJsonObject{{"status", "🙂"}}}}, QJsonObject{{"aimId", "bob"}}};
    deliver("contactlist/diff", 0, {{"type", "diff"}, {"groups", QJsonArray{QJsonObject{{"group_id", 1}, {"contacts", contacts}}}}});
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("ann=🙂"), QStringLiteral("list")}));
    ASSERT_TRUE(received);
    EXPECT_EQ(received->size(), 2);
    EXPECT_EQ(receivedType, QStringLiteral("diff"));

    // the ignore list's removal carries no statuses
    order.clear();
    deliver("contacts/ignore/remove", 0, {{"groups", QJsonArray{QJsonObject{{"contacts", contacts}}}}});
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("list")}));

    order.clear();
    deliver("status", 0, {{"aimId", "bob"}});
    EXPECT_TRUE(order.empty()) << "no status value, nothing to say";
    deliver("status", 0, {{"aimId", "bob"}, {"status", QJsonObject{{"status", "🚀"}, {"description", "Flying"}}}});
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("bob=🚀")}));

    std::shared_ptr<Data::Buddy> presence;
    QObject::connect(dispatcher(), &Ui::core_dispatcher::presense, [&presence](std::shared_ptr<Data::Buddy> _b) { presence = _b; });
    deliver("contact/presence", 0, {{"aimid", "ann"}, {"friendly", "Ann"}});
    ASSERT_TRUE(presence);
    EXPECT_EQ(presence->aimId, QStringLiteral("ann"));
}

TEST_F(PeopleTraffic, ownInfoCarriesTheOwnStatus)
{
    std::vector<QString> order;
    QObject::connect(dispatcher(), &Ui::core_dispatcher::updateStatus,
                     [&order](const QString& _id, const Statuses::Status&) { order.push_back(_id); });
    QObject::connect(dispatcher(), &Ui::core_dispatcher::myInfo, [&order] { order.push_back(QStringLiteral("myInfo")); });
    deliver("my_info", 0, {{"aimId", "me@example.org"}, {"status", QJsonObject{{"status", "🙂"}}}});
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("me@example.org"), QStringLiteral("myInfo")}));
}
