#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <memory>
#include <QJsonArray>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include "common.shared/config/config.h"
#include "core/configuration/api_version.h"
#include "gui/cache/FriendlyContainer.h"
#include "gui/controls/ContextMenu.h"
#include "gui/controls/DialogButton.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/controls/LabelEx.h"
#include "gui/controls/TextWidget.h"
#include "gui/controls/Toast.h"
#include "gui/controls/WidgetsNavigator.h"
#include "gui/folders/FolderManager.h"
#include "gui/gui_settings.h"
#include "gui/main_window/ContactDialog.h"
#include "gui/main_window/MainPage.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/MessengerAppTabs.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/InfoStorage.h"
#include "gui/main_window/contact_list/SearchWidget.h"
#include "gui/main_window/contact_list/ServiceContacts.h"
#include "gui/main_window/history_control/EmptyConnectionInfoPage.h"
#include "gui/main_window/history_control/HistoryControlPage.h"
#include "gui/main_window/history_control/MessagesScrollArea.h"
#include "gui/main_window/history_control/MessagesScrollAreaLayout.h"
#include "gui/main_window/settings/MyProfilePage.h"
#include "gui/main_window/sidebar/SidebarManager.h"
#include "gui/main_window/tests/sign_in_fixture.h"
#include "gui/tests/log_capture.h"
#include "gui/types/chat_info.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/gui_test_support.h"

using Ui::FrameCountMode;
using Ui::OneFrameMode;
using Ui::TabType;

// named, so that the unity build cannot mix these helpers with another test file's
namespace main_page_detail_test
{
    // The single messenger page over the fake core, with the features of a case.
    class MainPageTest : public gui_testing::SignInTest
    {
    protected:
        void SetUp() override
        {
            SignInTest::SetUp();
            clearSplitterSettings();
        }
        void TearDown() override
        {
            Ui::MainPage::reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            host_.reset();
            if (auto folders = dispatcher()->getFolderManager())
                folders->setFolderModel(nullptr);
            Logic::ResetContactListModel();
            clearSplitterSettings();
            config::reset_external_configuration();
            core::get_api_version_info().update();
            SignInTest::TearDown();
        }

        static void clearSplitterSettings()
        {
            auto s = Ui::getGuiSettings();
            s->setRawValue(QStringLiteral("splitter_state"), nullptr, 0, false);
            s->setDoubleValue(QStringLiteral("splitter_state_scale"), 0.0);
            s->setDoubleValue(QStringLiteral("scale_coefficient"), Utils::getBasicScaleCoefficient());
        }

        static void override(const std::vector<std::pair<config::features, bool>>& _features, int64_t _apiVersion = 0)
        {
            auto o = std::make_shared<config::external_configuration>();
            o->feature_overrides.emplace_back(config::features::statistics, true);
            for (const auto& [f, on] : _features)
                o->feature_overrides.emplace_back(f, on);
            if (_apiVersion)
                o->value_overrides.emplace_back(config::values::server_api_version, _apiVersion);
            o->value_overrides.emplace_back(config::values::custom_folders_limit, int64_t(20));
            config::set_external_configuration(o, false);
            core::get_api_version_info().update();
        }

        // Inside a host, as in the window: only a window takes its layout's minimum size.
        Ui::MainPage* shownPage(int _width)
        {
            host_ = std::make_unique<QWidget>();
            host_->resize(1600, 600);
            auto page = Ui::MainPage::instance(host_.get());
            page->resize(_width, 500);
            host_->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
            return page;
        }

        std::unique_ptr<QWidget> host_;
    };
} // namespace main_page_detail_test

using namespace main_page_detail_test;

TEST_F(MainPageTest, framesFollowThePageWidth)
{
    const struct
    {
        int width;
        FrameCountMode mode;
        int columnMin;
        int columnMax;
    } cases[] = {
        {1000, FrameCountMode::Two, 280, 400},
        {660, FrameCountMode::Two, 280, 400},
        {659, FrameCountMode::One, 380, 659},
        {500, FrameCountMode::One, 380, 659},
        // three frames need a sidebar, which does not exist yet
        {1400, FrameCountMode::Two, 280, 400},
    };
    auto page = shownPage(800);
    auto column = page->getMessengerTabs()->getColumnWidget();
    EXPECT_EQ(page->getPageContainer()->minimumWidth(), 380);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.width);
        page->resize(c.width, 500);
        EXPECT_EQ(page->getFrameCountMode(), c.mode);
        EXPECT_EQ(column->minimumWidth(), c.columnMin);
        EXPECT_EQ(column->maximumWidth(), c.columnMax);
    }
}

TEST_F(MainPageTest, threeFramesNeedRoomForTheSidebar)
{
    for (const auto& [threads, width] : {std::pair{true, 660 + 380}, std::pair{false, 660 + 328}})
    {
        override({{config::features::threads_enabled, threads}});
        EXPECT_EQ(Ui::MainPage::getThreeFramesMinWidth(), width) << threads;
    }
    EXPECT_EQ(Ui::MainPage::getTwoFramesMinWidth(), 660);
    EXPECT_EQ(Ui::MainPage::getPageMinWidth(), 380);
}

TEST_F(MainPageTest, oneFrameShowsTheChatOrTheColumn)
{
    auto page = shownPage(500);
    auto column = page->getMessengerTabs()->getColumnWidget();
    auto fm = page->getFrameManager();
    ASSERT_TRUE(fm->isOneFrameMode());
    EXPECT_TRUE(column->isVisible());
    EXPECT_FALSE(page->getPageContainer()->isVisible());

    page->onContactSelected(QStringLiteral("a@chat"));
    EXPECT_EQ(fm->getOneFrameMode(), OneFrameMode::Content);
    EXPECT_TRUE(page->getPageContainer()->isVisible());
    EXPECT_FALSE(column->isVisible());

    // the chat list lost its selection: back to the list
    Q_EMIT Logic::GetContactListModel()->selectedContactChanged(QString(), QStringLiteral("a@chat"));
    EXPECT_EQ(fm->getOneFrameMode(), OneFrameMode::Tab);
    EXPECT_TRUE(column->isVisible());
    EXPECT_FALSE(page->getPageContainer()->isVisible());

    // widening shows both again
    page->resize(900, 500);
    EXPECT_TRUE(column->isVisible());
    EXPECT_TRUE(page->getPageContainer()->isVisible());
}

// A chat chosen in the chat list opens its page, which reads the chat and shows its messages.
TEST_F(MainPageTest, selectedChatShowsItsMessagesOnItsPage)
{
    auto page = shownPage(1000);
    const QString chat = QStringLiteral("reader@example.org");
    core_->clear_received();
    // as the chat list reports a click on the chat
    page->onItemSelected(chat, -1, -1, {}, false);
    page->onContactSelected(chat);
    Ui::HistoryControlPage* history = nullptr;
    for (auto candidate : page->findChildren<Ui::HistoryControlPage*>())
    {
        if (candidate->aimId() == chat)
            history = candidate;
    }
    ASSERT_TRUE(history);
    EXPECT_TRUE(history->isVisibleTo(page));
    core_->wait_posted();
    const auto gets = core_->received("archive/messages/get");
    ASSERT_FALSE(gets.empty());

    Data::MessageBuddies records;
    for (int64_t id = 1; id <= 5; ++id)
    {
        auto m = std::make_shared<Data::MessageBuddy>();
        m->aimId = chat;
        m->id = id;
        m->prev = id - 1;
        m->setTime(int32_t(QDateTime::currentSecsSinceEpoch() - (5 - id) * 60));
        m->date = QDateTime::fromSecsSinceEpoch(m->time).date();
        m->setText(QStringLiteral("line %1").arg(id));
        records.push_back(m);
    }
    history->history()->messageBuddies(records, chat, Ui::MessagesBuddiesOpt::Requested, false, gets.back().seq, 5);
    int messages = 0;
    for (const auto& key : history->messagesArea()->messagesLayout()->getKeys())
        messages += key.isDateItem() ? 0 : 1;
    EXPECT_EQ(messages, 5);
    EXPECT_TRUE(history->messagesArea()->messagesLayout()->isViewportAtBottom());
}

TEST_F(MainPageTest, columnResizeIsTakenByThePage)
{
    auto page = shownPage(900);
    auto column = page->getMessengerTabs()->getColumnWidget();
    QResizeEvent resize(QSize(350, 400), column->size());
    EXPECT_TRUE(QCoreApplication::sendEvent(column, &resize)) << "consumed before the column sees it";
    EXPECT_EQ(page->getRecentsPage()->width(), 350);
    EXPECT_EQ(column->width(), 350);
}

TEST_F(MainPageTest, splitterStateIsRestoredOnlyAtItsOwnScale)
{
    QByteArray state;
    {
        auto page = shownPage(1000);
        page->getSplitter()->setSizes({390, 609});
        state = page->getSplitter()->saveState();
        Ui::MainPage::reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const double scale = Utils::getBasicScaleCoefficient();
    const struct
    {
        const char* name;
        double savedScale;
        bool restored;
    } cases[] = {{"same scale", scale, true}, {"another scale", scale + 0.25, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto s = Ui::getGuiSettings();
        s->setRawValue(QStringLiteral("splitter_state"), state.constData(), state.size(), false);
        s->setDoubleValue(QStringLiteral("splitter_state_scale"), c.savedScale);
        auto page = Ui::MainPage::instance();
        if (!c.restored)
        {
            EXPECT_EQ(page->getContactListColumnWidth(), 328);
            EXPECT_EQ(page->getMessengerTabs()->rememberedClWidth(), 328);
        }
        page->resize(1000, 500);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
        EXPECT_EQ(page->getContactListColumnWidth() == 390, c.restored);
        Ui::MainPage::reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MainPageTest, splitterStateIsSavedOnCloseOnlyAfterADrag)
{
    Ui::MainWindow window(nullptr, true, false);
    auto page = window.getMessengerPage();
    ASSERT_NE(page, nullptr);
    auto s = Ui::getGuiSettings();
    QByteArray stored;

    Q_EMIT window.windowClose();
    EXPECT_FALSE(s->getRawValue("splitter_state", stored) && !stored.isEmpty()) << "never dragged: nothing saved";

    // two drags arm the save once
    Q_EMIT page->getSplitter()->moved(300, 300, 1);
    Q_EMIT page->getSplitter()->moved(310, 310, 1);
    const auto expected = page->getSplitter()->saveState();
    Q_EMIT window.windowClose();
    ASSERT_TRUE(s->getRawValue("splitter_state", stored));
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(s->getDoubleValue("splitter_state_scale", 0.0), s->getDoubleValue("scale_coefficient", Utils::getBasicScaleCoefficient()));
}

TEST_F(MainPageTest, tabClicksPostStatistics)
{
    Ui::MainWindow window(nullptr, true, false);
    auto page = window.getMessengerPage();
    ASSERT_NE(page, nullptr);
    const struct
    {
        const char* name;
        TabType tab;
        bool same;
        int event;
        bool nextUnread;
    } cases[] = {
        {"chats again", TabType::Recents, true, 7007, true},  {"chats from another tab", TabType::Recents, false, 62000, false},
        {"settings", TabType::Settings, false, 63000, false}, {"calls", TabType::Calls, false, 0, false},
        {"contacts", TabType::Contacts, false, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        core_->clear_received();
        gui_testing::LogCapture log;
        page->onTabClicked(c.tab, c.same);
        flush();
        if (c.event)
        {
            const auto posted = stats(c.event);
            ASSERT_EQ(posted.size(), 1u);
            EXPECT_TRUE(posted.front().collection.value(QStringLiteral("props")).toArray().isEmpty());
            EXPECT_EQ(core_->received("stats").size(), 1u);
        }
        else
        {
            EXPECT_TRUE(core_->received("stats").empty());
        }
        EXPECT_EQ(log.contains(QStringLiteral("activate next unread asked")), c.nextUnread);
    }
}

TEST_F(MainPageTest, threadsOpenOnlyForMembers)
{
    Ui::MainWindow window(nullptr, true, false);
    auto page = window.getMessengerPage();
    auto& hub = Utils::InterConnector::instance();
    auto sidebar = page->getSidebarManager();

    Q_EMIT hub.openThread(QString(), 5, QStringLiteral("c@chat"));
    EXPECT_FALSE(sidebar->isVisible());
    EXPECT_TRUE(sidebar->currentPageId().isEmpty());

    auto storage = dispatcher()->getInfoStorage();
    const struct
    {
        const char* chat;
        const char* defaultRole;
        const char* toast;
    } cases[] = {
        {"ch@chat", "readonly", "Only channel subscribers can view replies"},
        {"g@chat", "member", "Only chat members can view replies"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.chat);
        Data::ChatInfo info;
        info.aimId = QString::fromLatin1(c.chat);
        info.youMember = false;
        info.defaultRole = QString::fromLatin1(c.defaultRole);
        storage->addChatInfo(info);
        Q_EMIT hub.openThread(QStringLiteral("t1"), 5, info.aimId);
        auto toast = window.findChild<Ui::Toast*>(QStringLiteral("toast"));
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(toast->text(), c.toast);
        EXPECT_FALSE(sidebar->isVisible()) << "nothing opens";
    }

    // a member's thread opens in the sidebar with its origin
    QSignalSpy focus(&hub, &Utils::InterConnector::setFocusOnInput);
    Q_EMIT hub.openThread(QStringLiteral("t2"), 7, QStringLiteral("m@chat"));
    EXPECT_EQ(sidebar->currentPageId(), "thread/t2");
    EXPECT_EQ(sidebar->currentParams().messageId_, 7);
    EXPECT_EQ(sidebar->currentParams().originChatId_, "m@chat");
    ASSERT_EQ(focus.count(), 1);
    EXPECT_EQ(focus.at(0).at(0).toString(), "t2");
}

TEST_F(MainPageTest, selectingAServiceEntryClosesOverlaysByItsReason)
{
    auto page = Ui::MainPage::instance();
    QSignalSpy closing(&Utils::InterConnector::instance(), &Utils::InterConnector::closeAnySemitransparentWindow);
    const std::pair<QString, int> cases[] = {
        {Logic::ServiceContacts::threadsId(), 1},
        {Logic::ServiceContacts::tasksId(), 0},
        {QStringLiteral("a@chat"), 0},
    };
    for (const auto& [id, reason] : cases)
    {
        SCOPED_TRACE(id.toStdString());
        closing.clear();
        page->onContactSelected(id);
        ASSERT_EQ(closing.count(), 1);
        const auto info = closing.at(0).at(0).value<Utils::CloseWindowInfo>();
        EXPECT_EQ(info.reason_, reason);
        EXPECT_EQ(info.initiator_, -1);
    }
}

TEST_F(MainPageTest, ownProfileOpensOnlyOnAShownPage)
{
    auto page = shownPage(900);
    page->hide();
    Q_EMIT Utils::InterConnector::instance().profileSettingsShow(QString());
    EXPECT_EQ(page->getProfilePage(), nullptr);

    page->show();
    Q_EMIT Utils::InterConnector::instance().profileSettingsShow(QString());
    ASSERT_NE(page->getProfilePage(), nullptr);
    EXPECT_EQ(page->getPages()->currentWidget(), page->getProfilePage());
    EXPECT_NE(testing_support::find_one_by_automation_name(page, QStringLiteral("AS ProfilePage")), nullptr);
}

TEST_F(MainPageTest, messengerAppMenuOffersFoldersByTheirCount)
{
    auto model = new Ui::FolderListModel(dispatcher());
    dispatcher()->getFolderManager()->setFolderModel(model);
    const auto setRows = [model](int _n)
    {
        QVector<int> ids;
        QHash<int, Ui::FolderInfo> infos;
        for (int i = 1; i <= _n; ++i)
        {
            ids.push_back(i);
            Ui::FolderInfo f;
            f.id = i;
            f.type = i == 1 ? Ui::FolderListModel::All : Ui::FolderListModel::Custom;
            f.title = QString::number(i);
            infos.insert(i, f);
        }
        model->setFolders(ids, infos);
    };
    const struct
    {
        bool folders;
        int rows;
        QStringList actions;
    } cases[] = {
        {false, 5, {"Mark all as read"}},
        {true, 0, {"Mark all as read", "Create folder"}},
        {true, 1, {"Mark all as read", "Create folder"}},
        {true, 2, {"Mark all as read", "Create folder", "Edit folders"}},
        {true, 20, {"Mark all as read", "Create folder", "Edit folders"}},
        {true, 21, {"Mark all as read", "Edit folders"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.folders << " " << c.rows);
        override({{config::features::folders_enabled, c.folders}}, 125);
        setRows(c.rows);
        std::unique_ptr<Ui::ContextMenu> menu(Ui::MainPage::createMessengerAppMenu(nullptr));
        QStringList texts;
        for (auto a : menu->actions())
            if (!a->isSeparator())
                texts << a->text();
        EXPECT_EQ(texts, c.actions);
        EXPECT_EQ(testing_support::find_one_by_automation_name(menu.get(), QStringLiteral("AS MessengerApp menu")), menu.get());
    }
}

TEST_F(MainPageTest, addByNickPlaceholderAndClearSearch)
{
    auto page = Ui::MainPage::instance();
    auto search = page->getSearchWidget();
    for (const auto& [nicknames, text] : {std::pair{true, "Enter nickname"}, std::pair{false, "Enter email"}})
    {
        override({{config::features::has_nicknames, nicknames}});
        Q_EMIT Utils::InterConnector::instance().addByNick();
        EXPECT_EQ(search->placeholder(), text);
        page->clearSearch(false);
        EXPECT_EQ(search->placeholder(), "Search");
    }
}

TEST_F(MainPageTest, partsAreFoundByTheirAutomationNames)
{
    auto page = Ui::MainPage::instance();
    for (const char* name : {"AS MainWindow splitView", "AS MainWindow pageContainer", "AS Pages", "AS Dialog", "AS CallsHistoryPage"})
        EXPECT_NE(testing_support::find_one_by_automation_name(page, QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(page->getCallsPlaceholder()->pageKind(), 1);
    EXPECT_EQ(page->getPages()->currentWidget(), page->contactDialog());
}

TEST_F(MainPageTest, blockedJoinTellsWhichChatIsGone)
{
    shownPage(1000);
    // the name cache lives once per program; an earlier test's is tied to its core connection
    Logic::ResetFriendlyContainer();
    Logic::GetFriendlyContainer();
    deliver("friendly/update", 0,
            QJsonObject{{"friendly_list", QJsonArray{QJsonObject{{"sn", "team@chat.example.org"}, {"friendly", "Team room"}}}}});
    auto info = std::make_shared<Data::ChatInfo>();
    info->aimId = QStringLiteral("team@chat.example.org");
    info->stamp = QStringLiteral("teamstamp");
    Ui::getDispatcher()->getInfoStorage()->onChatInfo(0, info, 0);

    QStringList texts;
    int shown = 0;
    testing_support::while_dialog_runs(
        [&](Ui::GeneralDialog* _dialog)
        {
            ++shown;
            for (auto label : _dialog->findChildren<Ui::TextUnitLabel*>())
                texts << label->unit().getText();
            for (auto unitWidget : _dialog->findChildren<Ui::TextWidget*>())
                texts << unitWidget->getSourceText().string();
            for (auto button : _dialog->findChildren<Ui::DialogButton*>())
                texts << button->text();
            _dialog->acceptDialog();
        });
    Q_EMIT Ui::getDispatcher()->chatJoinResultBlocked(QStringLiteral("teamstamp"));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(texts.contains(QStringLiteral("Team room is now unavailable"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("OK"))) << texts.join(QLatin1Char('|')).toStdString();
    Logic::ResetFriendlyContainer();
}
