#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "gui/cache/FriendlyContainer.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/controls/LabelEx.h"
#include "gui/main_window/GroupChatOperations.h"
#include "gui/main_window/MessengerTabs.h"
#include "gui/main_window/VideoManager.h"
#include "gui/main_window/contact_list/SelectContactsWidget.h"
#include "gui/main_window/settings/GeneralSettingsWidget.h"
#include "gui/main_window/settings/SettingsHeader.h"
#include "gui/main_window/settings/SettingsTab.h"
#include "gui/main_window/sidebar/SidebarManager.h"
#include "gui/utils/InterConnector.h"
#include "tests/gui_support/gui_test_support.h"

// named, so that the unity build cannot mix these helpers and tests with another test file's
namespace messenger_parts_detail
{
    QStringList& capturedLog()
    {
        static QStringList lines;
        return lines;
    }

    void captureLog(QtMsgType, const QMessageLogContext&, const QString& _message)
    {
        capturedLog().push_back(_message);
    }

    // Collects the log of what _act does.
    QStringList logOf(const std::function<void()>& _act)
    {
        capturedLog().clear();
        const auto previous = qInstallMessageHandler(captureLog);
        _act();
        qInstallMessageHandler(previous);
        return capturedLog();
    }

    TEST(MessengerTabs, tabStackIndexedByTabType)
    {
        QWidget page;
        Ui::MessengerTabs tabs(&page);
        auto recents = new QWidget(&page);
        tabs.initTabs(recents);
        auto stack = tabs.getTabStack();
        ASSERT_EQ(stack->count(), 4);
        struct Case
        {
            Ui::TabType tab;
            const char* name;
        };
        for (const auto& c : {Case{Ui::TabType::Calls, "AS CallsTab"}, Case{Ui::TabType::Contacts, "AS ContactsTab"},
                              Case{Ui::TabType::Recents, "AS RecentsTab"}, Case{Ui::TabType::Settings, "AS SettingsTab"}})
        {
            EXPECT_EQ(stack->widget(int(c.tab))->property("automationName").toString(), c.name);
        }
        EXPECT_EQ(stack->widget(int(Ui::TabType::Recents)), recents);
        EXPECT_EQ(stack->widget(int(Ui::TabType::Settings)), tabs.getSettingsTab());
        EXPECT_EQ(testing_support::find_one_by_automation_name(tabs.getColumnWidget(), "AS Tab widget"), stack);

        tabs.setCurrentIndex(int(Ui::TabType::Settings));
        EXPECT_TRUE(tabs.isSettingsTabCurrent());
        EXPECT_FALSE(tabs.isRecentsTabCurrent());
        tabs.setCurrentIndex(int(Ui::TabType::Recents));
        EXPECT_TRUE(tabs.isRecentsTabCurrent());
    }

    TEST(MessengerTabs, hooksAndWidths)
    {
        QWidget page;
        Ui::MessengerTabs tabs(&page);
        tabs.initTabs(new QWidget(&page));
        // no chat list tab plugged in yet: nothing to run
        tabs.showRecents();
        int switched = 0;
        int itemWidth = -1;
        tabs.setSwitchToRecents([&switched] { ++switched; });
        tabs.setRecentsItemWidth([&itemWidth](int _w) { itemWidth = _w; });
        tabs.showRecents();
        EXPECT_EQ(switched, 1);

        tabs.setClWidth(333);
        EXPECT_EQ(itemWidth, 333);
        EXPECT_EQ(tabs.getColumnWidget()->width(), 333);
        EXPECT_EQ(tabs.getRecentsPage()->width(), 333);

        tabs.rememberClWidth();
        EXPECT_EQ(tabs.rememberedClWidth(), 333);
        // a remembered width is brought back within the column's limits
        struct Case
        {
            int remembered;
            int restored;
        };
        for (const auto& c : {Case{100, 280}, Case{350, 350}, Case{900, 400}})
        {
            tabs.resizeClColumn(c.remembered);
            tabs.rememberClWidth();
            tabs.resizeClColumn(300);
            tabs.restoreClWidth();
            EXPECT_EQ(tabs.getColumnWidget()->width(), c.restored) << c.remembered;
        }

        tabs.selectSettings("appearance");
        EXPECT_EQ(tabs.getSettingsTab()->currentSettingsId(), "appearance");
    }

    TEST(SettingsTab, rowsByIdAndTheCurrentOne)
    {
        Ui::SettingsTab tab;
        EXPECT_TRUE(tab.insertRow("plugin", "Plug-in", ":/icon"));
        const auto log = logOf([&tab] { EXPECT_FALSE(tab.insertRow("plugin", "Again", ":/icon")); });
        EXPECT_TRUE(log.contains("settings \"plugin\" already exists")) << log.join('\n').toStdString();
        EXPECT_TRUE(tab.removeRow("plugin"));
        EXPECT_FALSE(tab.removeRow("plugin"));

        tab.selectCurrent();
        EXPECT_EQ(tab.currentSettingsId(), "general");
        tab.select("messenger");
        tab.selectCurrent();
        EXPECT_EQ(tab.currentSettingsId(), "messenger");

        tab.setCompactMode(true);
        EXPECT_TRUE(tab.isCompactMode());
    }

    TEST(GeneralSettings, pagesById)
    {
        Ui::GeneralSettingsWidget settings;
        auto page = new QWidget();
        EXPECT_TRUE(settings.addSettingsWidget("plugin", page));
        EXPECT_FALSE(settings.addSettingsWidget("plugin", new QWidget(&settings)));
        EXPECT_FALSE(settings.addSettingsWidget("other", nullptr));

        settings.setSettings("plugin");
        EXPECT_EQ(settings.currentWidget(), page);
        settings.setSettings("unknown");
        EXPECT_NE(settings.currentWidget(), page);
        EXPECT_EQ(settings.currentSettingsId(), "unknown");

        settings.setSettings("plugin");
        EXPECT_TRUE(settings.removeSettingsWidget("plugin"));
        EXPECT_FALSE(settings.removeSettingsWidget("plugin"));
        EXPECT_NE(settings.currentWidget(), nullptr);
        EXPECT_FALSE(settings.goBack());
    }

    TEST(SettingsHeader, rightButtonShowsWithItsText)
    {
        Ui::SettingsHeader header;
        header.show();
        EXPECT_FALSE(header.hasText());
        header.setText("Folders");
        EXPECT_TRUE(header.hasText());
        EXPECT_FALSE(header.rightButton()->isVisible());
        header.setRightText("Done");
        EXPECT_TRUE(header.rightButton()->isVisible());
        QSignalSpy right(&header, &Ui::SettingsHeader::rightButtonClicked);
        header.setRightTextEnabled(false);
        header.rightButton()->click();
        EXPECT_EQ(right.count(), 0);
        header.setRightTextEnabled(true);
        header.rightButton()->click();
        EXPECT_EQ(right.count(), 1);
        header.setRightText(QString());
        EXPECT_FALSE(header.rightButton()->isVisible());
    }

    TEST(SidebarManager, withoutASidebar)
    {
        Ui::SidebarManager manager;
        manager.showSidebarPage("thread/t1", {true, 1, 5, "origin@chat", {}});
        EXPECT_EQ(manager.currentPageId(), "thread/t1");
        EXPECT_EQ(manager.currentPageId(true), "t1");
        // a thread page of the newly selected chat stays
        manager.updateSidebarContact("origin@chat");
        EXPECT_EQ(manager.currentPageId(), "thread/t1");
        manager.updateSidebarContact("other@chat");
        EXPECT_EQ(manager.currentPageId(), "other@chat");

        manager.suppressSidebar(true);
        EXPECT_TRUE(manager.rememberedVisibility());
        EXPECT_FALSE(manager.isVisible());
        EXPECT_FALSE(manager.isSidebarContentVisible());
        EXPECT_FALSE(manager.isSidebarInFocus(true));

        manager.toggleSidebarPage("x@chat");
        EXPECT_TRUE(manager.isVisible());
        manager.toggleSidebarPage("x@chat");
        EXPECT_FALSE(manager.isVisible());
    }

    TEST(Pickers, contactsPickerIsAnEmptyModalDialog)
    {
        QWidget parent;
        parent.resize(600, 400);
        parent.show();
        QString title;
        bool modal = false;
        testing_support::while_dialog_runs(
            [&](Ui::GeneralDialog* _dialog)
            {
                title = _dialog->windowTitle();
                modal = _dialog->isModal();
                Q_EMIT Utils::InterConnector::instance().closeAnyPopupWindow(Utils::CloseWindowInfo());
            });
        Ui::SelectContactsWidget picker(Ui::SelectContactsWidget::Contacts, QStringLiteral("Contacts"), &parent);
        EXPECT_FALSE(picker.show());
        EXPECT_EQ(title, "Contacts");
        EXPECT_TRUE(modal);
    }

    TEST(NotYetBuiltFlows, onlyLog)
    {
        auto log = logOf([] { Ui::createGroupChat({}, QString(), 1); });
        EXPECT_EQ(log, QStringList{"group chat creation asked: kind 1, 0 members"});
        log = logOf([] { Ui::createChannel(1); });
        EXPECT_EQ(log, QStringList{"channel creation asked: kind 1"});
        EXPECT_EQ(Ui::getVideoManager(), Ui::getVideoManager());
        EXPECT_FALSE(Ui::getVideoManager()->isVideoWindowShown());
    }
} // namespace messenger_parts_detail
