#include <QAbstractButton>
#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include "gui/controls/ConnectionSettingsWidget.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/AppsPage.h"
#include "gui/main_window/MainPage.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/mini_apps/MiniAppsContainer.h"
#include "gui/main_window/tests/sign_in_fixture.h"
#include "gui/main_window/tray/TrayIcon.h"
#include "gui/voip/CallQualityStatsMgr.h"

using gui_testing::SignInTest;

namespace
{
    using MainWindowServices = SignInTest;

    void setCallQualityStat(bool _on)
    {
        auto o = std::make_shared<config::external_configuration>();
        o->feature_overrides.emplace_back(config::features::call_quality_stat, _on);
        config::set_external_configuration(o, false);
    }
} // namespace

TEST_F(MainWindowServices, trayAlwaysAndCallQualityOnlyWithItsFeature)
{
    for (bool on : {false, true})
    {
        setCallQualityStat(on);
        Ui::MainWindow window(nullptr, false, false);
        ASSERT_NE(window.getTrayIcon(), nullptr);
        EXPECT_FALSE(window.getTrayIcon()->isVisible()) << "there is no tray";
        EXPECT_EQ(window.getCallQualityStatsMgr() != nullptr, on);
    }
}

TEST_F(MainWindowServices, miniAppsUpdateFollowsTheContainerOfTheCurrentAccount)
{
    Ui::MainWindow window(nullptr, true, false);
    ASSERT_NE(window.getAppsPage(), nullptr);
    core_->clear_received();
    Q_EMIT Logic::getMiniAppsContainer()->updateApps();
    // no app is enabled: both counters are unsubscribed
    EXPECT_EQ(sent("unsubscribe/tasks_counter").size(), 1u);
    EXPECT_EQ(sent("unsubscribe/mails_counter").size(), 1u);
    EXPECT_TRUE(sent("subscribe/tasks_counter").empty());

    // signing out releases the container; the next account's one is followed again
    QPointer<Logic::MiniAppsContainer> old(Logic::getMiniAppsContainer());
    deliver("need_login", 0, {});
    EXPECT_TRUE(testing_support::wait_until([&old] { return old.isNull(); }));
    Q_EMIT window.getLoginPage()->loggedIn();
    core_->clear_received();
    Q_EMIT Logic::getMiniAppsContainer()->updateApps();
    EXPECT_EQ(sent("unsubscribe/mails_counter").size(), 1u);
}

TEST_F(MainWindowServices, callResetCompletesAtOnceAndEndsNothingUnasked)
{
    Ui::MainWindow window(nullptr, true, false);
    auto& voip = dispatcher()->getVoipController();
    QSignalSpy complete(&voip, &voip_proxy::VoipController::onVoipResetComplete);
    core_->clear_received();
    voip.voipReset();
    EXPECT_EQ(complete.count(), 1);
    const auto posted = sent("voip_call");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted.front().collection.value(QStringLiteral("type")).toString(), QStringLiteral("voip_reset"));

    // a reset the window did not ask for must not end the program
    QEventLoop loop;
    voip.voipReset();
    // queued after the window's handler of that reset
    QTimer::singleShot(0, &loop, [&loop] { loop.exit(7); });
    EXPECT_EQ(loop.exec(), 7);
}

TEST_F(MainWindowServices, proxySettingsOpenFromTheSignInPages)
{
    Ui::MainWindow window(nullptr, false, false);
    auto login = window.getLoginPage();
    ASSERT_NE(login, nullptr);
    window.show();
    auto proxy = qobject_cast<QAbstractButton*>(named(login, "AS LoginPage proxyButton"));
    ASSERT_NE(proxy, nullptr);
    EXPECT_TRUE(proxy->isVisibleTo(login)) << "on the password page";

    core_->clear_received();
    // the dialog shows once the events before it are done: look until it is there, and close it
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout,
                     [&]
                     {
                         if (auto dialog = Ui::GeneralDialog::getVisibleDialog())
                         {
                             look.stop();
                             dialog->rejectDialog();
                         }
                     });
    look.start();
    proxy->click();
    // the form outlives its dialog until the next turn of the event loop
    EXPECT_NE(login->findChild<Ui::ConnectionSettingsWidget*>(), nullptr);
    EXPECT_EQ(stats(26001).size(), 1u);
    EXPECT_TRUE(sent("set_user_proxy_settings").empty()) << "a cancelled form stores nothing";
}

TEST_F(MainWindowServices, signedInWindowShowsTheAppsPageWithTheMessengerPage)
{
    Ui::MainWindow window(nullptr, true, false);
    auto apps = window.getAppsPage();
    ASSERT_NE(apps, nullptr);
    EXPECT_TRUE(window.isAppsPageCurrent());
    for (const char* name : {"AS AppsPage AppsNavigationBar", "AS AppsPage AppsPages", "AS MessengerPage", "AS AppTab AS MessengerPage"})
        EXPECT_NE(named(&window, name), nullptr) << name;
    EXPECT_TRUE(window.isMessengerPageCurrent());
    EXPECT_EQ(window.getMessengerPage(), Ui::MainPage::instance());
    EXPECT_EQ(apps->currentAppId(), "messenger");

    // settings live on the messenger page; the window brings the chats back
    apps->showSettingsTab();
    EXPECT_EQ(apps->currentAppId(), "settings");
    EXPECT_EQ(window.getMessengerPage()->currentTab(), Ui::TabType::Settings);
    window.showMessengerPage();
    EXPECT_EQ(apps->currentAppId(), "messenger");
    EXPECT_EQ(window.getMessengerPage()->currentTab(), Ui::TabType::Recents);

    // signing out releases the messenger page with the apps page
    deliver("need_login", 0, {});
    EXPECT_TRUE(testing_support::wait_until([] { return !Ui::MainPage::hasInstance(); }));
}
