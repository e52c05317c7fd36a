#include <gtest/gtest.h>

#include <QSignalSpy>

#include "gui/gui_settings.h"
#include "gui/main_window/LocalPIN.h"
#include "gui/my_info.h"
#include "gui/remote_config.h"
#include "gui/tests/dispatcher_fixture.h"
#include "gui/utils/InterConnector.h"

using gui_testing::DispatcherTest;

namespace
{
    using SessionTraffic = DispatcherTest;

    const QStringList clearedOnNeedLogin = {QStringLiteral("login_page_last_entered_phone"), QStringLiteral("login_page_last_entered_uin"),
                                            QStringLiteral("recents_fs_stickers"), QStringLiteral("recents_stickers")};

    void fillSettingsThatNeedLoginClears()
    {
        auto s = Ui::getGuiSettings();
        s->setStringValue(QStringLiteral("login_page_last_entered_phone"), QStringLiteral("+71234567890"));
        s->setStringValue(QStringLiteral("login_page_last_entered_uin"), QStringLiteral("user@example.org"));
        s->setStringValue(QStringLiteral("recents_fs_stickers"), QStringLiteral("abc"));
        s->setIntVectorValue(QStringLiteral("recents_stickers"), {1, 2});
    }
} // namespace

TEST_F(SessionTraffic, coreLoginsReportsTheLoginsAndKeepsTheBetaFlag)
{
    QSignalSpy logins(dispatcher(), &Ui::core_dispatcher::coreLogins);
    deliver("core/logins", 0, {{"has_valid_login", true}, {"locked", true}, {"login", "user@example.org"}, {"install_beta_updates", true}});
    ASSERT_EQ(logins.count(), 1);
    EXPECT_EQ(logins.at(0), (QVariantList{true, true, QStringLiteral("user@example.org")}));
    EXPECT_TRUE(Ui::LocalPIN::instance()->enabled());

    // the beta flag counts once updates and beta updates are allowed
    deliver("app_config", 0, {{"updateble", true}});
    Logic::updateRemoteConfigText(R"({"beta_update": true})");
    EXPECT_TRUE(dispatcher()->isInstallBetaUpdatesEnabled());
    deliver("core/logins", 0, {});
    EXPECT_FALSE(dispatcher()->isInstallBetaUpdatesEnabled());
    Logic::updateRemoteConfigText("{}");
    EXPECT_EQ(logins.at(1), (QVariantList{false, false, QString()}));
    EXPECT_FALSE(Ui::LocalPIN::instance()->enabled());
}

TEST_F(SessionTraffic, lockedLoginStartsThePasscodeTimer)
{
    Ui::getGuiSettings()->setIntValue(QStringLiteral("local_pin_timeout"), 5);
    deliver("core/logins", 0, {{"locked", true}});
    EXPECT_TRUE(Ui::LocalPIN::instance()->isTimerActive());
    Ui::getGuiSettings()->setIntValue(QStringLiteral("local_pin_timeout"), 0);
    deliver("core/logins", 0, {{"locked", true}});
    EXPECT_FALSE(Ui::LocalPIN::instance()->isTimerActive());
}

TEST_F(SessionTraffic, needLoginClearsTheSignInSettingsOnlyWithoutKeepLoggedIn)
{
    struct Case
    {
        bool keepLoggedIn;
        bool cleared;
    };
    for (const auto& c : {Case{false, true}, Case{true, false}})
    {
        SCOPED_TRACE(c.keepLoggedIn);
        auto settings = Ui::getGuiSettings();
        settings->setBoolValue(QStringLiteral("keep_logged_in"), c.keepLoggedIn);
        fillSettingsThatNeedLoginClears();
        Ui::LocalPIN::instance()->setEnabled(true);
        Ui::LocalPIN::instance()->setLocked(true);
        core_->clear_received();

        bool clearedBeforeSignal = false;
        auto connection =
            QObject::connect(dispatcher(), &Ui::core_dispatcher::needLogin,
                             [&]
                             {
                                 clearedBeforeSignal =
                                     settings->getStringValue("login_page_last_entered_phone", QStringLiteral("x")).isEmpty() &&
                                     settings->getIntVectorValue("recents_stickers", {9}) == std::vector<int32_t>{9};
                             });
        QSignalSpy needLogin(dispatcher(), &Ui::core_dispatcher::needLogin);
        deliver("need_login", 0, {{"is_auth_error", true}});
        QObject::disconnect(connection);

        ASSERT_EQ(needLogin.count(), 1);
        EXPECT_TRUE(needLogin.at(0).at(0).toBool());
        EXPECT_EQ(clearedBeforeSignal, c.cleared);
        EXPECT_FALSE(Ui::LocalPIN::instance()->enabled());
        EXPECT_FALSE(Ui::LocalPIN::instance()->locked());
        const auto posted = core_->received("settings/value/set");
        QStringList names;
        for (const auto& m : posted)
            names.append(m.collection.value(QLatin1String("name")).toString());
        if (c.cleared)
            EXPECT_EQ(names.mid(names.size() - 4), clearedOnNeedLogin);
        else
            EXPECT_FALSE(names.contains(QStringLiteral("login_page_last_entered_phone")));
    }
}

TEST_F(SessionTraffic, signInAnswers)
{
    QSignalSpy oauth(dispatcher(), &Ui::core_dispatcher::oauthRequired);
    deliver("login/require_oauth", 0, {{"auth_url", "https://id.example.org"}, {"login", "u"}});
    deliver("login/require_oauth_no_login", 0, {{"auth_url", "https://id.example.org"}, {"login", "ignored"}});
    ASSERT_EQ(oauth.count(), 2);
    EXPECT_EQ(oauth.at(0), (QVariantList{QStringLiteral("https://id.example.org"), QStringLiteral("u")}));
    EXPECT_EQ(oauth.at(1), (QVariantList{QStringLiteral("https://id.example.org"), QString()}));

    QSignalSpy login(dispatcher(), &Ui::core_dispatcher::loginResult);
    struct Case
    {
        QJsonObject data;
        int code;
    };
    const Case cases[] = {
        {{{"result", true}, {"error", 5}}, 0}, // success wins over a stray error
        {{{"result", false}, {"error", 5}}, 5},
        {{{"error", 6}}, 6}, // a missing result is a failure
        {{{"result", true}, {"need_fill_profile", true}}, 0},
    };
    for (const auto& c : cases)
        deliver("login_result", 3, c.data);
    ASSERT_EQ(login.count(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(login.at(i).at(0).value<qint64>(), 3);
        EXPECT_EQ(login.at(i).at(1).toInt(), cases[i].code) << i;
    }
    EXPECT_TRUE(login.at(3).at(2).toBool());

    QSignalSpy sms(dispatcher(), &Ui::core_dispatcher::getSmsResult);
    deliver("login_get_sms_code_result", 4, {{"result", true}, {"code_length", 6}, {"error", 9}});
    deliver("login_get_sms_code_result", 5, {{"result", false}, {"error", 9}, {"ivr_url", "u"}, {"checks", "c"}});
    EXPECT_EQ(sms.at(0), (QVariantList{QVariant::fromValue<qint64>(4), 0, 6, QString(), QString()}));
    EXPECT_EQ(sms.at(1), (QVariantList{QVariant::fromValue<qint64>(5), 9, 0, QStringLiteral("u"), QStringLiteral("c")}));
}

TEST_F(SessionTraffic, sessionLifeCycle)
{
    QSignalSpy complete(&Utils::InterConnector::instance(), &Utils::InterConnector::loginCompleted);
    deliver("im/created", 0);
    EXPECT_TRUE(dispatcher()->isImCreated());
    deliver("session_started", 0, {{"aimId", "me@example.org"}});
    EXPECT_EQ(Ui::getMyInfo()->aimId(), QStringLiteral("me@example.org"));
    QSignalSpy auth(dispatcher(), &Ui::core_dispatcher::authParamsChanged);
    deliver("auth_data", 0, {{"tenantId", "t1"}, {"aimsid", "s1"}, {"tasks_aimsid", "s2"}});
    EXPECT_EQ(Ui::getMyInfo()->tenantId(), QStringLiteral("t1"));
    ASSERT_EQ(auth.count(), 1);
    EXPECT_EQ(auth.at(0).at(0).value<Data::AuthParams>().getTasksAimsid(), QStringLiteral("s2"));
    deliver("login/complete", 0);
    EXPECT_EQ(complete.count(), 1);
    EXPECT_TRUE(Utils::InterConnector::instance().isLoginCompleted());
    deliver("session_finished", 0);
    EXPECT_FALSE(dispatcher()->isImCreated());
}

TEST_F(SessionTraffic, listsOfSessionsAndProviders)
{
    QSignalSpy sessions(dispatcher(), &Ui::core_dispatcher::activeSessionsList);
    const QJsonArray list = {QJsonObject{{"name", " Laptop "}, {"hash", "h1"}, {"current", true}}, QJsonObject{{"name", "Phone"}}};
    deliver("sessions/get/result", 1, {{"sessions", list}});
    deliver("sessions/get/result", 2, {{"sessions", list}, {"error", 0}});
    ASSERT_EQ(sessions.count(), 2);
    const auto got = sessions.at(0).at(0).value<std::vector<Data::SessionInfo>>();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].name, QStringLiteral("Laptop"));
    EXPECT_TRUE(got[0].current);
    EXPECT_FALSE(got[1].current);
    EXPECT_TRUE(sessions.at(1).at(0).value<std::vector<Data::SessionInfo>>().empty());

    QSignalSpy providers(dispatcher(), &Ui::core_dispatcher::receivedProvidersList);
    deliver("glenta/providers/result", 3, {{"providers", QJsonArray{QJsonObject{{"type", "idp"}, {"available", true}}}}});
    const auto p = providers.at(0).at(0).value<QVector<Data::ProviderInfo>>();
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].type, QStringLiteral("idp"));
    EXPECT_TRUE(p[0].available);

    QSignalSpy reset(dispatcher(), &Ui::core_dispatcher::sessionResetResult);
    deliver("sessions/reset/result", 4, {{"hash", "h1"}, {"error", 0}});
    deliver("sessions/reset/result", 5, {{"hash", "h2"}, {"error", 3}});
    EXPECT_EQ(reset.at(0), (QVariantList{QStringLiteral("h1"), true}));
    EXPECT_EQ(reset.at(1), (QVariantList{QStringLiteral("h2"), false}));
}

TEST_F(SessionTraffic, requestSenders)
{
    dispatcher()->glentaAuthProviderEditCallback(QStringLiteral("c0de"), QStringLiteral("st"), QStringLiteral("link"),
                                                 QStringLiteral("idp"));
    dispatcher()->glentaProviders();
    dispatcher()->sessionsGet();
    dispatcher()->localpinDisable();
    dispatcher()->localpinSet(QString::fromUtf8("пароль"));

    const auto sent = core_->received();
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].name, "glenta/auth/provider_edit/callback");
    EXPECT_EQ(sent[0].collection, (QJsonObject{{"action", "link"}, {"type", "idp"}, {"code", "c0de"}, {"state", "st"}}));
    EXPECT_EQ(sent[1].name, "glenta/providers");
    EXPECT_FALSE(sent[1].has_collection);
    EXPECT_EQ(sent[2].name, "sessions/get");
    EXPECT_FALSE(sent[2].has_collection);
    EXPECT_EQ(sent[3].name, "localpin/disable");
    EXPECT_TRUE(sent[3].has_collection);
    EXPECT_TRUE(sent[3].collection.isEmpty());
    EXPECT_EQ(sent[4].collection.value(QLatin1String("password")).toString(), QString::fromUtf8("пароль"));
}
