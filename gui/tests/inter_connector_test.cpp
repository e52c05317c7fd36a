#include <gtest/gtest.h>

#include <QSet>
#include <QSignalSpy>

#include "common.shared/config/config.h"
#include "gui/main_window/AppsPage.h"
#include "gui/main_window/MainPage.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/history_control/HistoryControlPage.h"
#include "gui/main_window/mini_apps/MiniAppWebViewPage.h"
#include "gui/main_window/sidebar/SidebarManager.h"
#include "gui/tests/dispatcher_fixture.h"
#include "gui/tests/log_capture.h"
#include "gui/types/session_info.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/WebUtils.h"
#include "gui/utils/application/meta_types.h"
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
    auto model = Logic::GetContactListModel();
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

TEST_F(EventHub, providerEditAnswerGoesToTheCore)
{
    hub().sendProviderEditCallback(QStringLiteral("c0de"), QStringLiteral("st"), QStringLiteral("linked"), QStringLiteral("google"));
    flush();
    const auto sent = core_->received("glenta/auth/provider_edit/callback");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].collection.value("code").toString(), "c0de");
    EXPECT_EQ(sent[0].collection.value("state").toString(), "st");
    EXPECT_EQ(sent[0].collection.value("action").toString(), "linked");
    EXPECT_EQ(sent[0].collection.value("type").toString(), "google");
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
    Ui::MainWindow window(nullptr, true, false, QString());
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

TEST(EventHubThreads, showThreadFollowsTheCurrentPage)
{
    Ui::MainWindow window(nullptr, true, false, QString());
    auto apps = window.getAppsPage();
    ASSERT_NE(apps, nullptr);
    Logic::GetContactListModel()->setThreadParentChat(QStringLiteral("thread-1"), QStringLiteral("parent-chat"));
    Ui::HistoryControlPage parentPage(QStringLiteral("parent-chat"));

    QStringList emitted;
    auto& h = hub();
    const auto c1 = QObject::connect(&h, &Utils::InterConnector::openThread,
                                     [&emitted](const QString& _id, qint64 _msg, const QString& _from)
                                     { emitted.push_back(QStringLiteral("open %1 %2 %3").arg(_id).arg(_msg).arg(_from)); });
    const auto c2 = QObject::connect(&h, &Utils::InterConnector::scrollThreadToMsg,
                                     [&emitted](const QString& _id, qint64 _msg, const Ui::highlightsV& _highlights)
                                     {
                                         QStringList words(_highlights.begin(), _highlights.end());
                                         emitted.push_back(QStringLiteral("scroll %1 %2 [%3]").arg(_id).arg(_msg).arg(words.join(',')));
                                     });

    // the messenger is shown: the parent chat's page drops its highlights, the thread opens
    parentPage.setMessageHighlights({QStringLiteral("old")});
    h.showThread(QStringLiteral("thread-1"), 5, {QStringLiteral("hi")});
    EXPECT_EQ(emitted, (QStringList{"open thread-1 5 parent-chat", "scroll thread-1 5 [hi]"}));
    EXPECT_TRUE(parentPage.messageHighlights().empty());

    emitted.clear();
    h.showThread(QStringLiteral("thread-unknown"), 6);
    EXPECT_EQ(emitted, (QStringList{"open thread-unknown 6 ", "scroll thread-unknown 6 []"}));

    // the tasks mini app is shown: it gets the thread, nothing opens in the messenger
    auto tasks = new Ui::MiniAppWebViewPage(QStringLiteral("tasks"));
    apps->setWebPage(tasks);
    EXPECT_EQ(h.getMiniAppWebViewPage(), tasks);
    apps->showWebPage();
    EXPECT_FALSE(window.isMessengerPageCurrent());
    emitted.clear();
    h.showThread(QStringLiteral("thread-1"), 7);
    EXPECT_EQ(emitted, (QStringList{"scroll thread-1 7 []"}));
    EXPECT_EQ(tasks->requestedThread(), "thread-1");

    // another mini app is shown: the thread only scrolls
    auto mail = new Ui::MiniAppWebViewPage(QStringLiteral("mail"));
    apps->setWebPage(mail);
    apps->showWebPage();
    emitted.clear();
    h.showThread(QStringLiteral("thread-2"), 8);
    EXPECT_EQ(emitted, (QStringList{"scroll thread-2 8 []"}));
    EXPECT_TRUE(mail->requestedThread().isEmpty());

    // opening a chat brings the messenger back
    h.openDialog(QStringLiteral("friend"));
    EXPECT_TRUE(window.isMessengerPageCurrent());

    QObject::disconnect(c1);
    QObject::disconnect(c2);
}

TEST(EventHubSignals, recordsCrossQueuedConnections)
{
    Utils::registerCustomMetaTypes();
    auto& h = hub();
    QObject receiver;
    QStringList got;
    std::vector<QMetaObject::Connection> connections;
    const auto on = [&](auto _signal, auto _slot)
    { connections.push_back(QObject::connect(&h, _signal, &receiver, _slot, Qt::QueuedConnection)); };

    on(&Utils::InterConnector::pttProgressChanged, [&got](qlonglong _seq, const Utils::FileSharingId& _id, int _progress)
       { got.push_back(QStringLiteral("ptt %1 %2 %3 %4").arg(_seq).arg(_id.fileId_, _id.sourceId_.value_or("-")).arg(_progress)); });
    on(&Utils::InterConnector::historyReady,
       [&got](const Utils::ContactKey& _key) { got.push_back(QStringLiteral("ready %1 %2").arg(_key.aimId_).arg(_key.isScheduled_)); });
    on(&Utils::InterConnector::historyControlReady,
       [&got](const QString& _id, qlonglong _msg, const Data::DlgState& _state, qlonglong, bool)
       { got.push_back(QStringLiteral("control %1 %2 %3").arg(_id).arg(_msg).arg(_state.aimId)); });
    on(&Utils::InterConnector::chatEvents, [&got](const QString& _id, const QVector<HistoryControl::ChatEventInfoSptr>& _events)
       { got.push_back(QStringLiteral("events %1 %2").arg(_id).arg(_events.size())); });
    on(&Utils::InterConnector::openDialogGallery,
       [&got](const QString& _id, Ui::MediaContentType _type) { got.push_back(QStringLiteral("gallery %1 %2").arg(_id).arg(int(_type))); });
    on(&Utils::InterConnector::closeAnySemitransparentWindow, [&got](const Utils::CloseWindowInfo& _info)
       { got.push_back(QStringLiteral("close %1 %2").arg(_info.initiator_).arg(_info.reason_)); });
    on(&Utils::InterConnector::openDialogOrProfileById, [&got](const QString& _id, bool _force, std::optional<QString> _bot)
       { got.push_back(QStringLiteral("open %1 %2 %3").arg(_id).arg(_force).arg(_bot.value_or("-"))); });
    on(&Utils::InterConnector::composeEmail,
       [&got](const Utils::MiniApps::MailtoParameters& _p) { got.push_back(QStringLiteral("mail %1").arg(_p.value("to"))); });
    on(&Utils::InterConnector::processCalendarEvent, [&got](const Utils::MiniApps::CalendarEventParameters& _p)
       { got.push_back(QStringLiteral("calendar %1 %2").arg(_p.emails_, _p.title_)); });
    on(&Utils::InterConnector::requestApp, [&got](const QString& _app, const Utils::MiniApps::OpenParameters& _p)
       { got.push_back(QStringLiteral("app %1 %2 %3 %4").arg(_app, _p.path_, _p.query_, _p.fragment_)); });

    LogCapture log;
    Q_EMIT h.pttProgressChanged(3, Utils::FileSharingId(QStringLiteral("f"), QStringLiteral("s")), 40);
    Q_EMIT h.historyReady(Utils::ContactKey(QStringLiteral("c"), true));
    Q_EMIT h.historyControlReady(
        QStringLiteral("c"), 9,
        []
        {
            Data::DlgState s;
            s.aimId = QStringLiteral("c");
            return s;
        }(),
        8, true);
    Q_EMIT h.chatEvents(QStringLiteral("c"), {nullptr});
    Q_EMIT h.openDialogGallery(QStringLiteral("c"), Ui::MediaContentType::Files);
    Q_EMIT h.closeAnySemitransparentWindow({-1, 1});
    Q_EMIT h.openDialogOrProfileById(QStringLiteral("c"));
    Q_EMIT h.composeEmail({{QStringLiteral("to"), QStringLiteral("a@b.c")}});
    Q_EMIT h.processCalendarEvent({QStringLiteral("a@b.c"), QStringLiteral("Meet")});
    Q_EMIT h.requestApp(QStringLiteral("tasks"), {QStringLiteral("/list"), QStringLiteral("x=1"), QStringLiteral("top")});
    EXPECT_TRUE(got.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(got, (QStringList{"ptt 3 f s 40", "ready c 1", "control c 9 c", "events c 1", "gallery c 3", "close -1 1", "open c 0 -",
                                "mail a@b.c", "calendar a@b.c Meet", "app tasks /list x=1 top"}));
    EXPECT_FALSE(log.contains(QStringLiteral("Cannot queue arguments"))) << log.lines().join('\n').toStdString();
    for (const auto& c : connections)
        QObject::disconnect(c);
}

TEST(GuiKeys, fileSharingIdsAndContactKeys)
{
    using Utils::FileSharingId;
    const FileSharingId plain(QStringLiteral("f1"));
    const FileSharingId sourced(QStringLiteral("f1"), QStringLiteral("s"));
    EXPECT_EQ(plain, FileSharingId(QStringLiteral("f1")));
    EXPECT_NE(plain, sourced) << "an absent source differs from a present one";
    EXPECT_NE(sourced, FileSharingId(QStringLiteral("f1"), QStringLiteral("t")));
    EXPECT_NE(sourced, FileSharingId(QStringLiteral("f1"), QString()));
    EXPECT_EQ(qHash(sourced), qHash(FileSharingId(QStringLiteral("f1"), QStringLiteral("s"))));
    QSet<FileSharingId> set{plain, sourced, plain};
    EXPECT_EQ(set.size(), 2);

    using Utils::ContactKey;
    EXPECT_LT(ContactKey(QStringLiteral("a"), true), ContactKey(QStringLiteral("b"), false)) << "the id first";
    EXPECT_LT(ContactKey(QStringLiteral("a"), false), ContactKey(QStringLiteral("a"), true));
    EXPECT_NE(ContactKey(QStringLiteral("a"), false), ContactKey(QStringLiteral("a"), true));
    EXPECT_EQ(ContactKey(QStringLiteral("a")), ContactKey(QStringLiteral("a"), false));
}

TEST(EventHubNavigation, sidebarFollowsTheCurrentPage)
{
    auto& h = hub();
    Ui::MainWindow window(nullptr, true, false, QString());
    auto apps = window.getAppsPage();
    QSignalSpy visibility(&h, &Utils::InterConnector::sidebarVisibilityChanged);
    QSignalSpy focus(&h, &Utils::InterConnector::setFocusOnInput);

    // the messenger page released: nothing to show in
    apps->resetApps();
    h.showSidebar(QStringLiteral("c0"));
    EXPECT_FALSE(h.isSidebarVisible());
    EXPECT_EQ(h.getContactDialog(), nullptr);
    EXPECT_TRUE(h.getSidebarPageId().isEmpty());
    EXPECT_EQ(visibility.count(), 0);

    auto page = new Ui::MainPage();
    apps->setMessengerPage(page);
    EXPECT_EQ(h.getMessengerPage(), page);
    EXPECT_NE(h.getContactDialog(), nullptr);

    const struct
    {
        const char* name;
        std::function<void()> call;
        const char* pageId;
    } cases[] = {
        {"contact", [&h] { h.showSidebar(QStringLiteral("c1")); }, "c1"},
        {"contact with parameters",
         [&h] {
             h.showSidebarWithParams(QStringLiteral("c2"), {true, 1, 42, QStringLiteral("o"), QString()});
         },
         "c2"},
        {"thread", [&h] { h.openThreadInSidebar(QStringLiteral("t1")); }, "thread/t1"},
        {"survey", [&h] { h.showSurvey(QStringLiteral("s1"), QUrlQuery(QStringLiteral("a=b"))); }, "survey/s1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        visibility.clear();
        c.call();
        EXPECT_EQ(h.getSidebarPageId(), c.pageId);
        EXPECT_TRUE(h.isSidebarVisible());
        ASSERT_EQ(visibility.count(), 1);
        EXPECT_TRUE(visibility.at(0).at(0).toBool());
    }
    EXPECT_EQ(page->getSidebarManager()->currentParams().query_, "a=b");

    visibility.clear();
    focus.clear();
    h.refreshSidebar(QStringLiteral("c3"));
    EXPECT_EQ(h.getSidebarPageId(), "c3");
    EXPECT_EQ(visibility.count(), 0);
    ASSERT_EQ(focus.count(), 1);
    EXPECT_TRUE(focus.at(0).at(0).toString().isEmpty());

    // the tasks app is shown: it gets profiles and threads; the sidebar stays as it was
    auto tasks = new Ui::MiniAppWebViewPage(QStringLiteral("tasks"));
    apps->setWebPage(tasks);
    apps->showWebPage();
    h.showSidebar(QStringLiteral("c4"));
    h.openThreadInSidebar(QStringLiteral("t2"));
    h.refreshSidebar(QStringLiteral("c5"));
    h.showSurvey(QStringLiteral("s2"), {});
    EXPECT_EQ(tasks->requestedProfile(), "c4");
    EXPECT_EQ(tasks->requestedThread(), "t2");
    EXPECT_EQ(h.getSidebarPageId(), "c3");
}
