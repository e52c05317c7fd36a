#include <gtest/gtest.h>

#include <QSignalSpy>

#include "common.shared/config/config.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/history_control/HistoryControlPage.h"
#include "gui/tests/dispatcher_fixture.h"
#include "gui/tests/log_capture.h"
#include "gui/types/session_info.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/WebUtils.h"
#include "gui/remote_config.h"
#include "gui/utils/features.h"
#include "tests/gui_support/collection_json.h"

using gui_testing::DispatcherTest;
using gui_testing::LogCapture;

namespace
{
    Utils::InterConnector& hub()
    {
        return Utils::InterConnector::instance();
    }

    using EventHub = DispatcherTest;
} // namespace

TEST_F(EventHub, authParamsChangeOnlyWhenTheIdsDo)
{
    hub().clearAuthParams();
    hub().connectToDispatcher(dispatcher());
    hub().connectToDispatcher(dispatcher()); // connected once all the same
    EXPECT_TRUE(hub().getAimsid().isEmpty());
    EXPECT_FALSE(hub().hasAuthParams());

    QSignalSpy spy(&hub(), &Utils::InterConnector::authParamsChanged);
    LogCapture log;
    const QJsonObject ids{{"aimsid", "001.123:abc"}, {"tasks_aimsid", "t1"}};
    deliver("auth_data", 0, ids);
    deliver("auth_data", 0, ids);
    deliver("auth_data", 0, QJsonObject{{"aimsid", "001.123:abc"}, {"tasks_aimsid", "t2"}});
    ASSERT_EQ(spy.count(), 3);
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    EXPECT_FALSE(spy.at(1).at(0).toBool());
    EXPECT_TRUE(spy.at(2).at(0).toBool());
    EXPECT_EQ(log.count(QStringLiteral("[GUI]: auth params not changed")), 1);
    EXPECT_EQ(log.count(QStringLiteral("[GUI]: auth params changed")), 2);
    EXPECT_EQ(hub().getAimsid(), "001.123:abc");
    EXPECT_EQ(hub().getTasksAimsid(), "t2");
    EXPECT_TRUE(hub().hasAuthParams());

    hub().clearAuthParams();
    EXPECT_TRUE(hub().getAimsid().isEmpty());
    EXPECT_TRUE(hub().getTasksAimsid().isEmpty());
    deliver("auth_data", 0, ids);
    EXPECT_TRUE(spy.last().at(0).toBool()) << "after clearing, the next report is a change";

    deliver("auth_data", 0, QJsonObject{{"tasks_aimsid", "t"}});
    EXPECT_FALSE(hub().hasAuthParams()) << "an empty session id";
    hub().clearAuthParams();
}

TEST_F(EventHub, openDialogPostsOrClears)
{
    auto model = Logic::getContactListModel();
    model->setKind(QStringLiteral("thread-7"), {false, false, true});
    model->setCurrent(QStringLiteral("someone"), -1, true);

    hub().openDialog(QStringLiteral("thread-7"), 55);
    flush();
    const auto sent = core_->received("archive/messages/get");
    ASSERT_EQ(sent.size(), 1u);
    const auto& c = sent[0].collection;
    EXPECT_EQ(c.value("contact").toString(), "thread-7");
    EXPECT_EQ(c.value("from").toObject().value("$i64").toInt(), 55);
    EXPECT_EQ(c.value("count_early").toObject().value("$i64").toInt(), 30);
    EXPECT_EQ(c.value("count_later").toObject().value("$i64").toInt(), 30);
    EXPECT_EQ(c.value("need_prefetch"), QJsonValue(false));
    EXPECT_EQ(c.value("is_first_request"), QJsonValue(true));
    EXPECT_EQ(c.value("after_search"), QJsonValue(false));
    EXPECT_EQ(model->selectedContact(), "someone") << "a thread without an open page opens nothing";

    core_->clear_received();
    hub().openDialog(QString());
    flush();
    EXPECT_TRUE(core_->received().empty());
    EXPECT_TRUE(model->selectedContact().isEmpty());

    hub().openDialog(QStringLiteral("friend"), 9);
    EXPECT_EQ(model->selectedContact(), "friend");
}

TEST_F(EventHub, openDialogScrollsAnOpenPage)
{
    Ui::HistoryControlPage page(QStringLiteral("friend2"));
    page.setPageOpen(true);
    QSignalSpy focus(&hub(), &Utils::InterConnector::setFocusOnInput);
    Ui::HistoryControlPage* handed = nullptr;
    hub().openDialog(QStringLiteral("friend2"), 77, true, [&handed](Ui::HistoryControlPage* _p) { handed = _p; });
    EXPECT_EQ(page.scrolledTo(), 77);
    EXPECT_EQ(handed, &page);
    ASSERT_EQ(focus.count(), 1);
    EXPECT_EQ(focus.at(0).at(0).toString(), "friend2");
    EXPECT_TRUE(hub().isHistoryPageActive(QStringLiteral("friend2")));
    EXPECT_FALSE(hub().isHistoryPageActive(QString()));
}

TEST(EventHubPages, removingAnOldPageKeepsTheNewerOne)
{
    auto older = std::make_unique<Ui::HistoryControlPage>(QStringLiteral("c1"));
    Ui::HistoryControlPage newer(QStringLiteral("c1"));
    EXPECT_EQ(hub().getPage(QStringLiteral("c1")), &newer);
    older.reset();
    EXPECT_EQ(hub().getPage(QStringLiteral("c1")), &newer);
    EXPECT_EQ(hub().getHistoryPage(QStringLiteral("c1")), &newer);
    EXPECT_EQ(hub().getPage(QString()), nullptr);
    EXPECT_EQ(hub().getPage(QStringLiteral("unknown")), nullptr);
    hub().clearPages();
    EXPECT_EQ(hub().getPage(QStringLiteral("c1")), nullptr);
}

TEST(EventHubState, mainWindowWhileExiting)
{
    Ui::MainWindow window(nullptr, false, false, QString());
    // the flag is never cleared: another test's shut-down may have set it already
    if (!hub().isExiting())
        EXPECT_EQ(hub().getMainWindow(true), &window);
    window.prepareForExit();
    EXPECT_EQ(hub().getMainWindow(true), nullptr);
    EXPECT_EQ(hub().getMainWindow(), &window);
}

TEST(EventHubState, botCommandsDisabledListsEachChatOnce)
{
    auto overrides = std::make_shared<config::external_configuration>();
    overrides->value_overrides.emplace_back(config::values::bots_commands_disabled, std::string("a@chat.agent,,b@chat.agent"));
    config::set_external_configuration(overrides, false);
    Logic::updateRemoteConfigText(R"({"bots_commands_disabled": "b@chat.agent,c@chat.agent"})");
    QSignalSpy spy(&hub(), &Utils::InterConnector::botCommandsDisabledChatsUpdated);
    Q_EMIT hub().quorixUpdated();
    Q_EMIT hub().quorixUpdated();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(Utils::getDisabledBotCommands().count(QStringLiteral("b@chat.agent")), 1);
    for (const auto* chat : {"a@chat.agent", "b@chat.agent", "c@chat.agent"})
        EXPECT_TRUE(hub().isBotCommandsDisabled(QString::fromLatin1(chat))) << chat;
    EXPECT_FALSE(hub().isBotCommandsDisabled(QStringLiteral("B@chat.agent")));
    EXPECT_FALSE(hub().isBotCommandsDisabled(QString()));
    config::reset_external_configuration();
    Logic::updateRemoteConfigText("{}");
    Q_EMIT hub().quorixUpdated();
}

TEST(WebPaths, editToProductPathAndLog)
{
    LogCapture log;
    const auto moved = WebUtils::editToProductPath(QStringLiteral("/home/u/AppData/Local/palvex/QtWebEngine/Default/Cache"));
    EXPECT_EQ(moved, QStringLiteral("%1/Palvex/webengine/QtWebEngine/Default/Cache").arg(qEnvironmentVariable("PALVEX_DATA_DIR")));
    EXPECT_EQ(log.count(QStringLiteral("incorrect QtWebEngine storage path")), 0);
    const auto other = QStringLiteral("/home/u/.cache/palvex/QtWebEngine");
    EXPECT_EQ(WebUtils::editToProductPath(other), other);
    EXPECT_EQ(log.count(QStringLiteral("incorrect QtWebEngine storage path")), 1);

    WebUtils::writeLog(QStringLiteral("app.js:12"), QStringLiteral("hello\n   world aimsid=001.1234567890.0987654321:123456"));
    const auto line = log.lines().last();
    EXPECT_TRUE(line.startsWith(QStringLiteral("source: app.js:12; message: hello world aimsid="))) << line.toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("1234567890.0987654321:123456"))) << line.toStdString();
}
