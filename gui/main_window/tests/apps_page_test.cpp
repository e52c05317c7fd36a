#include <gtest/gtest.h>

#include <memory>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include "common.shared/config/config.h"
#include "core/coll_helper.h"
#include "gui/app_config.h"
#include "gui/main_window/AppsHistory.h"
#include "gui/main_window/AppsPage.h"
#include "gui/main_window/MainPage.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/RecentsModel.h"
#include "gui/my_info.h"
#include "gui/tests/dispatcher_fixture.h"
#include "gui/tests/log_capture.h"
#include "gui/utils/InterConnector.h"
#include "tests/gui_support/collection_json.h"
#include "tests/gui_support/gui_test_support.h"

// named, so that the unity build cannot mix these helpers with another test file's
namespace apps_page_detail_test
{
    // An apps page over the fake core, with the product switches and the tovrik option of a case.
    class AppsPageTest : public gui_testing::DispatcherTest
    {
    protected:
        void SetUp() override
        {
            DispatcherTest::SetUp();
            configure(false, true, false);
        }
        void TearDown() override
        {
            page_.reset();
            Logic::getMiniAppsContainer()->setAppIds({});
            Logic::ResetRecentsModel();
            Logic::ResetContactListModel();
            Ui::resetMyInfo();
            config::reset_external_configuration();
            setTovrik(false);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            DispatcherTest::TearDown();
        }

        void configure(bool _groupPolicy, bool _contactsTab, bool _tovrik)
        {
            auto o = std::make_shared<config::external_configuration>();
            o->feature_overrides.emplace_back(config::features::group_policy_enabled, _groupPolicy);
            o->feature_overrides.emplace_back(config::features::need_contacts_tab, _contactsTab);
            o->feature_overrides.emplace_back(config::features::statistics, true);
            config::set_external_configuration(o, false);
            setTovrik(_tovrik);
        }
        static void setTovrik(bool _on)
        {
            core::coll_helper c(testing_support::collection_from_json(QJsonObject{{"gui/tovrik_plugin_enabled", _on}}), true);
            Ui::setAppConfig(std::make_unique<Ui::AppConfig>(c));
        }

        Ui::AppsPage* make()
        {
            page_.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            page_ = std::make_unique<Ui::AppsPage>();
            return page_.get();
        }

        // The tab types of the upper group, then "|" and those of the lower group.
        static QStringList barTypes(Ui::AppsPage* _page)
        {
            QStringList out;
            for (auto bar : {_page->navigationBar()->appsBar(), _page->navigationBar()->bottomBar()})
            {
                if (!out.isEmpty())
                    out.push_back(QStringLiteral("|"));
                for (int i = 0; i < bar->count(); ++i)
                {
                    if (auto item = qobject_cast<Ui::AppBarItem*>(bar->itemAt(i)))
                        out.push_back(item->getType());
                }
            }
            return out;
        }

        static Ui::AppBarItem* tab(Ui::AppsPage* _page, const QString& _type)
        {
            for (auto bar : {_page->navigationBar()->appsBar(), _page->navigationBar()->bottomBar()})
            {
                for (int i = 0; i < bar->count(); ++i)
                {
                    if (auto item = qobject_cast<Ui::AppBarItem*>(bar->itemAt(i)); item && item->getType() == _type)
                        return item;
                }
            }
            return nullptr;
        }

        int statsCount(int _event) const
        {
            int n = 0;
            for (const auto& m : core_->received("stats"))
                n += m.collection.value(QStringLiteral("event")).toInt() == _event ? 1 : 0;
            return n;
        }

        std::unique_ptr<Ui::AppsPage> page_;
    };

    struct OrderCase
    {
        const char* name;
        bool groupPolicy;
        bool contactsTab;
        bool tovrik;
        QStringList order;
        QStringList bar;
        QString currentPage;
    };

    struct ClickCase
    {
        const char* name;
        const char* tab;
        int stats;
        Ui::TabType messengerTab;
        int history;
    };
} // namespace apps_page_detail_test

using namespace apps_page_detail_test;

TEST_F(AppsPageTest, tabOrderAndBarFollowGroupPolicyAndOptions)
{
    const OrderCase cases[] = {
        {"group policy off",
         false,
         true,
         false,
         {"messenger", "calls", "amail", "contacts", "settings"},
         {"messenger", "calls", "contacts", "sharedMiniApp", "|", "settings"},
         "MessengerPage"},
        {"the tovrik option adds the plug-in before settings",
         false,
         true,
         true,
         {"messenger", "calls", "amail", "contacts", "orvane.ws.mail", "settings"},
         {"messenger", "calls", "contacts", "sharedMiniApp", "|", "settings"},
         "MessengerPage"},
        {"no contacts tab without its feature",
         false,
         false,
         false,
         {"messenger", "calls", "amail", "contacts", "settings"},
         {"messenger", "calls", "sharedMiniApp", "|", "settings"},
         "MessengerPage"},
        {"group policy on and no apps", true, true, true, {"settings"}, {"sharedMiniApp", "|", "settings"}, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        configure(c.groupPolicy, c.contactsTab, c.tovrik);
        auto page = make();
        EXPECT_EQ(page->tabsOrder(), c.order);
        EXPECT_EQ(barTypes(page), c.bar);
        EXPECT_EQ(page->currentPageId(), c.currentPage);
        EXPECT_EQ(page->isMessengerPageCurrent(), !c.groupPolicy);
        // the queued container update rebuilds the same tabs
        Q_EMIT Logic::getMiniAppsContainer()->updateApps(QString());
        QCoreApplication::sendPostedEvents(page, QEvent::MetaCall);
        if (!c.groupPolicy)
            EXPECT_EQ(page->tabsOrder(), c.order);
        else
            EXPECT_TRUE(page->tabsOrder().isEmpty()) << "the container lists no app";
        EXPECT_EQ(barTypes(page), c.bar);
        EXPECT_EQ(page->currentPageId(), c.currentPage);
        ASSERT_NE(tab(page, QStringLiteral("sharedMiniApp")), nullptr);
        EXPECT_TRUE(tab(page, QStringLiteral("sharedMiniApp"))->isHidden());
    }
}

TEST_F(AppsPageTest, repeatedNeighbouringIdsGiveOneTab)
{
    auto page = make();
    Logic::getMiniAppsContainer()->setAppIds({QStringLiteral("calls"), QStringLiteral("calls"), QStringLiteral("contacts"),
                                              QStringLiteral("contacts"), QStringLiteral("settings")});
    page->onAppsUpdate(QString());
    EXPECT_EQ(page->tabsOrder(), (QStringList{"messenger", "calls", "contacts", "settings"}));
    EXPECT_EQ(barTypes(page), (QStringList{"messenger", "calls", "contacts", "sharedMiniApp", "|", "settings"}));

    // a list without calls drops its tab; the chats tab always stays outside group policy
    Logic::getMiniAppsContainer()->setAppIds({QStringLiteral("contacts"), QStringLiteral("settings")});
    page->onAppsUpdate(QString());
    EXPECT_EQ(page->tabsOrder(), (QStringList{"messenger", "contacts", "settings"}));
    EXPECT_EQ(barTypes(page), (QStringList{"messenger", "contacts", "sharedMiniApp", "|", "settings"}));
}

TEST_F(AppsPageTest, builtInTitlesAndAutomationNames)
{
    auto page = make();
    const std::pair<const char*, QString> titles[] = {
        {"messenger", QStringLiteral("Chats")},
        {"calls", QStringLiteral("Calls")},
        {"contacts", QStringLiteral("Orgstructure") + QChar(0x1D5D)},
        {"settings", QStringLiteral("Settings")},
    };
    for (const auto& [type, title] : titles)
    {
        SCOPED_TRACE(type);
        auto item = tab(page, QString::fromLatin1(type));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getName(), title);
    }
    for (const char* name : {"AS AppsPage AppsPages", "AS AppsPage AppsNavigationBar", "AS MessengerPage", "AS AppTab AS MessengerPage",
                             "AS Tab AS CallsTab", "AS Tab AS ContactsTab", "AS Tab AS SettingsTab"})
    {
        SCOPED_TRACE(name);
        EXPECT_NE(testing_support::find_one_by_automation_name(page, QString::fromLatin1(name)), nullptr);
    }
    EXPECT_EQ(testing_support::find_one_by_automation_name(page, QStringLiteral("AS MessengerPage")), page->messengerPage());
}

TEST_F(AppsPageTest, tabIndexForApp)
{
    const std::pair<const char*, int> cases[] = {{"calls", 0},     {"voip", 0},  {"contacts", 1}, {"settings", 3},
                                                 {"messenger", 2}, {"tasks", 2}, {"", 2}};
    for (const auto& [id, index] : cases)
        EXPECT_EQ(Ui::AppsPage::tabIndexForApp(QString::fromLatin1(id)), index) << id;
}

TEST_F(AppsPageTest, userClicksOnTabs)
{
    auto page = make();
    page->resize(800, 600);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    auto main = page->messengerPage();
    ASSERT_NE(main, nullptr);
    QSignalSpy clicked(page->navigationBar(), &Ui::AppsNavigationBar::appTabClicked);

    const ClickCase cases[] = {
        // the current tab: only the messenger page hears of it
        {"chats while current", "messenger", 7007, Ui::TabType::Recents, 0},
        {"settings", "settings", 63000, Ui::TabType::Settings, 0},
        {"calls", "calls", 0, Ui::TabType::Calls, 0},
        {"back to chats", "messenger", 62000, Ui::TabType::Recents, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        core_->clear_received();
        clicked.clear();
        const QString type = QString::fromLatin1(c.tab);
        const bool same = page->navigationBar()->currentTab() == type;
        auto item = tab(page, type);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());
        flush();
        if (c.stats)
            EXPECT_EQ(statsCount(c.stats), 1);
        else
            EXPECT_TRUE(core_->received("stats").empty());
        EXPECT_EQ(page->navigationBar()->currentTab(), type);
        EXPECT_EQ(page->currentPageId(), "MessengerPage");
        EXPECT_EQ(main->currentTab(), c.messengerTab);
        EXPECT_TRUE(page->history()->entries().isEmpty());
        // a change is reported before and after the selection moves; the current tab once
        ASSERT_EQ(clicked.count(), same ? 1 : 2);
        EXPECT_EQ(clicked.at(0).at(0).toString(), type);
        EXPECT_EQ(clicked.at(0).at(2).value<OpenTabType>(), OpenTabType::plain);
    }
}

TEST_F(AppsPageTest, openingFromAnotherAppIsRecordedAndGoesBack)
{
    auto page = make();
    page->selectTab(QStringLiteral("contacts"), OpenTabType::fromOtherApp);
    EXPECT_EQ(page->history()->entries(), (QStringList{"messenger", "contacts"}));
    EXPECT_EQ(page->currentAppId(), "contacts");

    page->goToPrevHistoryPage();
    EXPECT_EQ(page->currentAppId(), "messenger");
    EXPECT_TRUE(page->history()->entries().isEmpty());
    EXPECT_EQ(page->messengerPage()->currentTab(), Ui::TabType::Recents);

    // a plain pick clears the way back
    page->selectTab(QStringLiteral("calls"), OpenTabType::fromOtherApp);
    page->selectTab(QStringLiteral("settings"), OpenTabType::plain);
    EXPECT_TRUE(page->history()->entries().isEmpty());
}

TEST_F(AppsPageTest, removalKeepsSettingsAndClearsTheCurrentTab)
{
    auto page = make();
    page->onRemoveApp(QStringLiteral("settings"), Logic::KeepWebPage::no);
    EXPECT_TRUE(page->navigationBar()->hasTab(QStringLiteral("settings")));

    // removing the current tab leaves no tab selected; the page falls back to the messenger
    page->onRemoveApp(QStringLiteral("messenger"), Logic::KeepWebPage::yes);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(page->navigationBar()->hasTab(QStringLiteral("messenger")));
    EXPECT_EQ(page->navigationBar()->currentTab(), "");
    EXPECT_EQ(page->currentAppId(), "messenger");

    page->onRemoveApp(QStringLiteral("calls"), Logic::KeepWebPage::no);
    EXPECT_FALSE(page->navigationBar()->hasTab(QStringLiteral("calls")));

    // reset releases the messenger page; the next one is made on demand
    page->resetApps();
    EXPECT_EQ(page->messengerPage(), nullptr);
    EXPECT_FALSE(Ui::MainPage::hasInstance());
    EXPECT_TRUE(page->navigationBar()->hasTab(QStringLiteral("settings")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    page->ensureMessengerPage();
    ASSERT_NE(page->messengerPage(), nullptr);
    EXPECT_TRUE(page->isMessengerPageCurrent());
}

TEST_F(AppsPageTest, failuresAreOnlyLogged)
{
    auto page = make();
    gui_testing::LogCapture log;
    QWidget extra;
    QSignalSpy added(page, &Ui::AppsPage::pageAdded);
    page->addPage(QStringLiteral("MessengerPage"), &extra);
    EXPECT_TRUE(log.contains(QStringLiteral("page [MessengerPage] already added")));
    EXPECT_EQ(added.count(), 0);

    page->setCurrentPage(QStringLiteral("nowhere"));
    EXPECT_TRUE(log.contains(QStringLiteral("unknown page [nowhere]")));
    EXPECT_EQ(page->currentPageId(), "MessengerPage");

    page->setBadgeText(QStringLiteral("nothing"), QStringLiteral("3"));
    EXPECT_TRUE(log.contains(QStringLiteral("unknown app \"nothing\"")));

    auto other = new QWidget;
    page->addPage(QStringLiteral("other"), other);
    EXPECT_EQ(added.count(), 1);
    page->setCurrentPage(QStringLiteral("other"));
    EXPECT_EQ(page->currentPageId(), "other");
    EXPECT_FALSE(page->isMessengerPageCurrent());
    EXPECT_EQ(page->currentAppId(), "messenger") << "the bar still holds the chats tab";
}

TEST_F(AppsPageTest, chatsBadgeFollowsUnreads)
{
    Ui::getMyInfo()->setAimId(QStringLiteral("me@example.org"));
    auto page = make();
    auto chats = page->chatsTab();
    ASSERT_NE(chats, nullptr);
    EXPECT_EQ(chats->badgeText(), "");

    auto state = [](const char* _id, qint64 _unreads, int _time)
    {
        const auto i64 = [](qint64 _v) { return QJsonObject{{"$i64", QString::number(_v)}}; };
        return QJsonObject{{"contact", _id},
                           {"last_msg_id", i64(_time)},
                           {"serialize_message", true},
                           {"unreads", i64(_unreads)},
                           {"yours_last_read", i64(1)},
                           {"message", QJsonObject{{"id", i64(_time)}, {"time", _time}, {"server_time", _time}, {"text", "hi"}}}};
    };
    deliver("dlg_states", 0, QJsonObject{{"my_aimid", "me@example.org"}, {"dlg_states", QJsonArray{state("a@x", 1000, 100)}}});
    EXPECT_TRUE(testing_support::wait_until([chats] { return chats->badgeText() == QLatin1String("1k"); }))
        << chats->badgeText().toStdString();

    // the mini apps' counters reach their tabs through the hub
    Q_EMIT Utils::InterConnector::instance().updateMiniAppCounter(QStringLiteral("messenger"), 7);
    EXPECT_EQ(chats->badgeText(), "7");
}
