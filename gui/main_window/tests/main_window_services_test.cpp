#include <QAbstractButton>
#include <QAbstractItemView>
#include <QJsonArray>
#include <QTest>
#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include "gui/controls/ConnectionSettingsWidget.h"
#include "gui/cache/FriendlyContainer.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/AppsPage.h"
#include "gui/main_window/ContactDialog.h"
#include "gui/main_window/MainPage.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/RecentsModel.h"
#include "gui/main_window/mini_apps/MiniAppsContainer.h"
#include "gui/main_window/tests/sign_in_fixture.h"
#include "gui/main_window/tray/TrayIcon.h"
#include "gui/voip/CallQualityStatsMgr.h"
#include "tests/gui_support/collection_json.h"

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

TEST_F(MainWindowServices, signedInWindowListsTheChatsAndOpensAClickedOne)
{
    // the models live once per program; an earlier test's are tied to its core connection
    Logic::ResetRecentsModel();
    Logic::ResetContactListModel();
    Logic::ResetFriendlyContainer();
    Ui::MainWindow window(nullptr, true, false);
    window.resize(1000, 700);
    window.show();
    auto view = qobject_cast<QAbstractItemView*>(named(&window, "AS RecentsTab recentsView"));
    ASSERT_NE(view, nullptr);

    QJsonArray states;
    QJsonArray names;
    for (int i = 1; i <= 3; ++i)
    {
        names.push_back(QJsonObject{{"sn", QStringLiteral("chat%1@example.org").arg(i)}, {"friendly", QStringLiteral("Chat %1").arg(i)}});
        const auto id = QStringLiteral("chat%1@example.org").arg(i);
        states.push_back(QJsonObject{{"contact", id},
                                     {"friendly", QStringLiteral("Chat %1").arg(i)},
                                     {"last_msg_id", testing_support::i64(100 + i)},
                                     {"message", QJsonObject{{"id", testing_support::i64(100 + i)},
                                                             {"time", 1700000000 - i * 60},
                                                             {"text", QStringLiteral("hello %1").arg(i)}}}});
    }
    deliver("friendly/update", 0, QJsonObject{{"friendly_list", names}});
    deliver("dlg_states", 0, QJsonObject{{"my_aimid", "me@example.org"}, {"dlg_states", states}});
    ASSERT_TRUE(testing_support::wait_until([view] { return view->model() && view->model()->rowCount() == 3; }))
        << (view->model() ? view->model()->metaObject()->className() : "no model") << " "
        << (view->model() ? view->model()->rowCount() : -1) << " " << Logic::GetRecentsModel()->rowCount();
    const auto first = view->model()->index(0, 0);
    EXPECT_EQ(first.data(257).toString(), QStringLiteral("chat1@example.org")) << "the newest chat leads";

    // a click opens the chat on the page beside the list
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
    EXPECT_EQ(Logic::GetContactListModel()->selectedContact(), QStringLiteral("chat1@example.org"));
    auto dialog = Ui::MainPage::instance()->contactDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(testing_support::wait_until([dialog] { return dialog->shownName() == QStringLiteral("Chat 1"); }))
        << dialog->shownName().toStdString();
    window.hide();
    Logic::ResetRecentsModel();
    Logic::ResetContactListModel();
    Logic::ResetFriendlyContainer();
}
