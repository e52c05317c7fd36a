#pragma once

#include <QMap>
#include <QSize>
#include <QUrlQuery>
#include <QWidget>

#include "gui/main_window/FrameManager.h"
#include "gui/main_window/MessengerTabs.h"
#include "gui/types/gallery.h"

class QVBoxLayout;

namespace Ui
{
    class ContactDialog;
    class ContextMenu;
    class EmptyConnectionInfoPage;
    class MyProfilePage;
    class RecentsPage;
    class SearchWidget;
    class SettingsPage;
    class SidebarManager;
    class Splitter;
    class VideoManager;
    class WidgetsNavigator;
    struct SidebarParams;

    namespace Stickers
    {
        class Store;
    }

    // What the sidebar manager needs to know of the page's frames.
    struct MainPageFrameState
    {
        bool contactListVisible = false;
        int pageContainerWidth = 0;
        bool sidebarInSplitter = false;
        bool oneFrameMode = false;
        int oneFrameModeValue = 0;
        int frameCountMode = 0;
        bool dialogCurrent = false;
    };

    // The messenger page: the contact-list column, the page container and the sidebar side by
    // side in a splitter, one frame at a time when the page is narrow.
    class MainPage : public QWidget
    {
        Q_OBJECT
        Q_PROPERTY(int clWidth READ getClWidth WRITE setClWidth)

    public:
        enum class Action
        {
            Add = 0,
            Remove = 1,
        };

        explicit MainPage(QWidget* _parent = nullptr);
        ~MainPage() override;

        // The single messenger page, made on first use; a page made while none exists is it.
        static MainPage* instance(QWidget* _parent = nullptr);
        static bool hasInstance();
        // Releases the single page (deleted later).
        static void reset();
        static VideoManager* getVideoManager();

        ContactDialog* contactDialog() const { return contactDialog_; }
        QWidget* getContactDialog() const;
        Logic::FrameManager* getFrameManager() const { return frameManager_; }
        MessengerTabs* getMessengerTabs() const { return tabs_; }
        SidebarManager* getSidebarManager() const { return sidebar_; }
        Splitter* getSplitter() const { return splitter_; }
        QWidget* getPageContainer() const { return pageContainer_; }
        WidgetsNavigator* getPages() const { return pages_; }
        RecentsPage* getRecentsPage() const { return recentsPage_; }
        SettingsPage* getSettingsPage() const { return settingsPage_; }
        EmptyConnectionInfoPage* getCallsPlaceholder() const { return callsPlaceholder_; }
        Stickers::Store* getStickersStore() const { return store_; }
        MyProfilePage* getProfilePage() const { return profilePage_; }
        FrameCountMode getFrameCountMode() const;
        MainPageFrameState getFrameState() const;

        bool isSidebarVisible() const;
        bool isSidebarWithThreadPage() const;
        bool isSidebarInSplitter() const { return false; }
        bool isSidebarContentVisible() const;
        bool isSidebarInFocus(bool _checkSearchFocus) const;
        QString getSidebarPageId(bool _threadIdOnly = false) const;
        QString getSidebarAimId() const;
        QString getSidebarSelectedText() const;
        int getSidebarWidth() const;
        SearchWidget* getSearchWidget() const;
        bool isSearchActive() const;
        bool isArchiveShown() const;
        bool isDialogCurrent() const;
        bool isRecentsTabActive() const;
        bool isRecentsRegimeSet() const;
        int getContactListColumnWidth() const;
        int getClWidth() const;
        void setClWidth(int _width);
        TabType currentTab() const;

        static int getTwoFramesMinWidth();
        static int getThreeFramesMinWidth();
        static int getPageMinWidth();
        static int getSplitterHandleWidth();

        void showSettings(const QString& _id);
        void openFolderSettings(int _folderId);
        bool addPluginSettings(const QString& _id, const QString& _caption, QWidget* _widget, const QString& _icon);
        bool removePluginSettings(const QString& _id);
        void updateUnreads();
        void repaintRecentsTab();
        void notifyApplicationWindowActive(bool _active);
        void notifyUIActive(bool _active);
        void onDialogSwitchedToEmpty();
        void selectRecentsTab(bool _needUpdateFocus = true);
        void createChannel();
        void createGroupChat(int _kind = 1);
        void openSurvey(const QString& _id, const QUrlQuery& _query);
        void showSurvey(const QString& _id, const QUrlQuery& _query) { openSurvey(_id, _query); }
        void showThreadInSidebar(const QString& _threadId);
        // The result of adding, removing or blocking members of a chat, for the page to report.
        void showMembersOperationResult(int _error, const QString& _contact, const QMap<QString, int>& _results);
        void clearSearch(bool _keepFrame = false);
        void onSidebarHidden();
        void prepareSidebarFrame();
        void restorePrevOneFrameMode();
        void setFrameCountMode(FrameCountMode _mode);
        void switchToSidebarFrame();
        void showContactListColumn();
        void updateFrames(const QSize& _oldSize, bool _needUpdateFocus);

        static ContextMenu* createMessengerAppMenu(QWidget* _parent);

    public Q_SLOTS:
        void startSearchInDialog(const QString& _aimid, const QString& _pattern = QString());
        void setSearchFocus();
        void setSearchTabFocus();
        bool hasSearchFocus() const;
        void openRecents();
        void openArchive();
        void onFastDropSearch();
        void openCalls();
        void openContacts();
        void onArchiveVisibilityChanged(bool _isVisible);
        void tabBarCurrentChanged(int _index);
        void onTabClicked(Ui::TabType _tabType, bool _isSameTabClicked);
        void selectTab(Ui::TabType _tab, bool _needUpdateFocus = true);
        void closeThreadInfo(const QString& _threadId);
        void settingsHeaderBack();
        void recentsTopPanelBack();
        void onContactSelected(const QString& _contact);
        void onItemSelected(const QString& _aimId, qlonglong _messageId, qlonglong, const Ui::highlightsV& _highlights, bool _ignoreScroll);
        void setSidebarEscCancelAction(Ui::MainPage::Action _act);
        void updateFocus();
        void switchToContentFrame();
        void switchToTabFrame();

    Q_SIGNALS:
        void membersOperationResult(int _error, const QString& _contact, const QMap<QString, int>& _results);

    protected:
        bool eventFilter(QObject* _object, QEvent* _event) override;
        void resizeEvent(QResizeEvent* _event) override;

    private:
        void connectFrameAndModels();
        void connectHubCommands();
        void connectSearch();
        void connectPagesAndHub();
        void connectSettingsAndCore();
        void restoreSplitterState();
        void armSplitterSave();
        void saveSplitterState();
        void onSplitterMoved(int _desiredPos, int _resultPos, int _index);
        void resetStretchFactors();
        void searchReset();
        void leaveSearchInput();
        void onPageChanged();
        void onMessageSent();
        void onSearchEnd();
        void onThreadOpened(const QString& _aimid, qint64 _msgId, const QString& _fromPage);
        void onProfileSettingsShow(const QString& _uin);
        void onGeneralSettingsShow(const QString& _settingId);
        void onShowStickersStore();
        void onAddByNick();
        void onChatJoinBlocked(const QString& _stamp);
        void onSelectedContactChanged(const QString& _new);
        void updateLayoutIfVisible(bool _needUpdateFocus);
        bool fastDropSearchResults() const;
        bool isOneFrame() const { return frameManager_->isOneFrameMode(); }
        QWidget* column() const { return tabs_->getColumnWidget(); }

        MessengerTabs* tabs_;
        SidebarManager* sidebar_;
        Logic::FrameManager* frameManager_;
        WidgetsNavigator* pages_;
        ContactDialog* contactDialog_;
        EmptyConnectionInfoPage* callsPlaceholder_;
        QVBoxLayout* pageColumn_ = nullptr;
        Stickers::Store* store_ = nullptr;
        RecentsPage* recentsPage_;
        SettingsPage* settingsPage_;
        MyProfilePage* profilePage_ = nullptr;
        Splitter* splitter_;
        QWidget* pageContainer_ = nullptr;
        bool unknownsShown_ = false;
        QString threadOrigin_;
        bool splitterSaveArmed_ = false;
    };
} // namespace Ui

Q_DECLARE_METATYPE(Ui::MainPage::Action)
