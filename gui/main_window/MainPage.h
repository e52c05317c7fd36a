#pragma once

#include <QMap>
#include <QUrlQuery>
#include <QWidget>

#include "gui/main_window/FrameManager.h"
#include "gui/main_window/MessengerTabs.h"

namespace Ui
{
    class SidebarManager;
    struct SidebarParams;

    // The messenger page: the chat area and the sidebar beside it. What it shows comes later;
    // the event hub reaches its sidebar and chat area through it.
    class MainPage : public QWidget
    {
        Q_OBJECT

    public:
        explicit MainPage(QWidget* _parent = nullptr);
        ~MainPage() override;

        // The single messenger page, made on first use; a page made while none exists is it.
        static MainPage* instance(QWidget* _parent = nullptr);
        static bool hasInstance();
        // Releases the single page (deleted later).
        static void reset();

        Logic::FrameManager* getFrameManager() const { return frameManager_; }
        void setFrameCountMode(FrameCountMode _mode);

        // The apps bar's click on a messenger app; _same when its tab was already current.
        void onTabClicked(TabType _tab, bool _same);
        void selectTab(TabType _tab, bool _fromApps = true);
        TabType currentTab() const { return currentTab_; }
        bool isDialogCurrent() const { return false; }
        void updateUnreads() {}

        QWidget* getContactDialog() const { return contactDialog_; }
        SidebarManager* getSidebarManager() const { return sidebar_; }

        bool isSidebarVisible() const;
        QString getSidebarPageId() const;
        QString getSidebarSelectedText() const;
        void showThreadInSidebar(const QString& _threadId);
        void showSurvey(const QString& _surveyId, const QUrlQuery& _query);
        // The result of adding, removing or blocking members of a chat, for the page to report.
        void showMembersOperationResult(int _error, const QString& _contact, const QMap<QString, int>& _results);

    public Q_SLOTS:
        void switchToContentFrame();
        void switchToTabFrame();

    Q_SIGNALS:
        void membersOperationResult(int _error, const QString& _contact, const QMap<QString, int>& _results);

    private:
        QWidget* contactDialog_;
        SidebarManager* sidebar_;
        Logic::FrameManager* frameManager_;
        TabType currentTab_ = TabType::Recents;
    };
} // namespace Ui
