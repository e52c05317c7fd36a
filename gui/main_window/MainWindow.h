#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QAction>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include "common.shared/message_processing/text_formatting.h"
#include "gui/main_window/WindowGeometry.h"
#include "gui/main_window/contact_list/AddContactDialogs.h"

class QApplication;
class QKeyEvent;
class QHBoxLayout;
class QLabel;
class QMenu;
class QStackedWidget;

namespace platform
{
    class logind_watcher;
}

namespace Utils
{
    struct GalleryData;
}

namespace Ui
{
    class MainPage;
    class AppsPage;
    class LoginPage;
    class TermsPrivacyWidget;
    class TitleBarButton;
    class TitleWidgetEventFilter;
    class NativeEventFilter;
    class TextEditEx;
    class ConnectionStateWatcher;
    class LocalPINWidget;
    class TrayIcon;
    class CallQualityStatsMgr;
    class OldVersionsForbiddenWidget;

    // The installed version is no longer supported; never so until start-up checks exist.
    bool isOutdatedVersion();

    // The one top-level window: a title bar of its own above the stack of pages.
    class MainWindow : public QMainWindow
    {
        Q_OBJECT

    Q_SIGNALS:
        void needActivate();
        void windowHide();
        void windowClose();
        void windowHiddenToTray();
        void windowUnhiddenFromTray();
        void miniAppPageAdded(const QString& _pageId);
        void mousePressed();
        void mouseMoved(const QPoint& _pos);
        void mouseReleased();
        void anyKeyPressed();
        void copyShortcutPressed();
        void enterKeyPressed();
        void upKeyPressed();
        void downKeyPressed();
        void sleep();
        void wakeUp();

    public Q_SLOTS:
        void showLoginPage(bool _isAuthError);
        void showAppsPage();
        void showMessengerPage();
        void showGDPRPage();
        void maximize();
        void moveRequest(QPoint _pos);
        void minimize();
        void hideWindow();
        void unhideWindow();
        void checkPosition() {}
        void updateCurrentScreen();
        void showNormalWindow();
        void showMaximizedWindow();
        void showIconInTaskbar(bool _show);
        // Menu, shortcut and edit commands (MainWindowKeys.cpp).
        void copy();
        void cut();
        void paste();
        void undo();
        void redo();
        void activateAbout();
        void activateSettings();
        void activateShortcuts();
        void activateShortcutsClose();
        void closeCurrent();
        void activateNextUnread();
        void activateNextChat();
        void activatePrevChat();
        void pasteEmoji();
        // Ends the program once the calls are reset.
        void exit();
        void onVoipResetComplete();
        void onMiniAppsUpdated();
        void onShowAddContactDialog(Utils::AddContactDialogs::Initiator _initiator);
        // The stand-in window of an unsupported version; with _blockApp the messenger hides.
        void showOldVersionsForbiddenPage(bool _blockApp = true);
        void userActivityTimer();
        void gotoSleep();
        void gotoWakeup();
        void prepareVoipForSystemIdle();

    public:
        // The screens as the window sees them; tests put their own in place.
        struct ScreenState
        {
            std::vector<WindowGeometry::Screen> screens;
            QRect currentAvailable;
            QRect primaryAvailableVirtual;
        };
        static void setScreenStateForTests(std::function<ScreenState()> _seam);

        MainWindow(QApplication* _app, bool _hasValidLogin, bool _locked, const QString& _validOrFirstLogin = QString());
        ~MainWindow() override;

        // Restores the geometry and shows the window unless _show is false.
        void initWindow(bool _show);
        void activate();
        void prepareForExit();

        // Available geometry of the window's screen; empty without a screen.
        QRect screenAvailableGeometry() const;
        // Geometry of the screen that holds the centre of the native window; empty without one.
        QRect getScreenGeometry() const;

        bool isMessengerPageCurrent() const;
        bool isAppsPageCurrent() const;
        MainPage* getMessengerPage() const;
        AppsPage* getAppsPage() const { return appsPage_; }
        LoginPage* getLoginPage() const { return loginPage_; }
        TermsPrivacyWidget* getGDPRPage() const { return gdprPage_; }
        QWidget* getMainWidget() const { return mainWidget_; }
        QWidget* currentPage() const;
        int getTitleHeight() const;
        bool isMaximizedByUs() const { return maximized_; }

        void setCurrentPage(QWidget* _page, bool _force = false);
        void resetAccountState();

        // At most one gallery at a time: a request while one is open is ignored.
        void openGallery(const Utils::GalleryData& _data);
        void openGallery(const QString& _aimId);
        void closeGallery();
        bool isGalleryVisible() const;
        TrayIcon* getTrayIcon() const { return trayIcon_; }
        CallQualityStatsMgr* getCallQualityStatsMgr() const { return callQualityStatsMgr_; }

        void restoreWindowGeometry(bool _show);
        void saveWindowGeometry();
        QRect normalWindowGeometry() const;
        int minimumWindowWidth() const;
        int minimumWindowHeight() const;
        void updateWindowTitle();
        void updateMaximizeButton(bool _maximized);

        TitleWidgetEventFilter* titleFilter() const { return titleFilter_; }
        NativeEventFilter* nativeEventFilter() const { return nativeFilter_; }
        // The last window menu opened from the title bar, while it lives.
        QMenu* lastSystemMenu() const;
        void systemMenuShown(QMenu* _menu);

        // One action per text format, with its shortcut; rich text edits add them to themselves.
        using FormatActions = std::map<core::data::format_type, QPointer<QAction>>;
        const FormatActions& getFormatActions() const { return formatActions_; }
        // Active: the edit becomes the target of the format actions, which follow what it can
        // apply. Inactive for the current target: no target and all actions off.
        void setFormatTarget(TextEditEx* _edit, bool _active);
        TextEditEx* focusedTextEdit() const;
        void disableFormatActions();

        // The chat the keys act on: the selected one, so far none.
        QString currentContact(bool _forInput) const;
        bool isSearchInChatShortcut(const QKeyEvent* _event) const;
        bool isWebContentFocused() const;
        // The widget that lost the keyboard focus last, while it lives.
        QWidget* lastUnfocusedWidget() const { return lastUnfocused_; }
        ConnectionStateWatcher* connectionWatcher() const { return connectionWatcher_; }

        bool eventFilter(QObject* _watched, QEvent* _event) override;

        // User activity, sleep and the passcode page.
        void setWindowActive(bool _active);
        void updateUserActivity();
        bool isUserActive() const { return userActive_; }
        bool isUserActiveWithoutCalls() const { return userActiveWithoutCalls_; }
        bool isSleeping() const { return sleeping_; }
        void setReadOnActivationPending(bool _pending) { readOnActivationPending_ = _pending; }
        QTimer* inactivityTimer() const { return inactivityTimer_; }
        void showLockPage();
        LocalPINWidget* lockPage() const;
        // Whether a call runs; until calls exist, none does.
        static void setCallActiveCheckForTests(std::function<bool()> _check);
        // The next activity check reports as the first since start.
        static void resetFirstActivityReportForTests();
        // Whether this version is no longer supported; until the update checks exist, never.
        static void setOutdatedCheckForTests(std::function<bool()> _check);
        OldVersionsForbiddenWidget* outdatedStub() const { return outdatedStub_.get(); }

    protected:
        void resizeEvent(QResizeEvent* _event) override;
        void moveEvent(QMoveEvent* _event) override;
        void changeEvent(QEvent* _event) override;
        void hideEvent(QHideEvent* _event) override;
        void showEvent(QShowEvent* _event) override;
        void closeEvent(QCloseEvent* _event) override;
        void keyPressEvent(QKeyEvent* _event) override;
        void enterEvent(QEvent* _event) override;

    private:
        // the frame reads the title bar's widgets and keeps the maximised flag in step
        friend class NativeEventFilter;

        ScreenState screenState() const;
        void saveMaximizedState();
        void updateTitleColor();
        void onThemeChanged();
        void closePopups(int _a, int _b);
        void createAppsPage();
        void applyMinimumSize();
        void updateFormatActions();
        void initFormatActions();
        bool copyFeedSelection();
        void focusInputOnTyping(QKeyEvent* _event);
        void postEditKey(Qt::Key _key, Qt::KeyboardModifiers _modifiers);
        void runCloseAction();
        void recordActivity();
        void initUserActivity();
        void removeLockPageUnless(QWidget* _page);
        // Shows a hidden stub again, maximised when the window is.
        void showOutdatedStub();
        void onApplicationStateChanged();

        AppsPage* appsPage_ = nullptr;
        LoginPage* loginPage_ = nullptr;
        TermsPrivacyWidget* gdprPage_ = nullptr;
        QWidget* mainWidget_ = nullptr;
        QWidget* titleWidget_ = nullptr;
        QHBoxLayout* titleLayout_ = nullptr;
        QLabel* logo_ = nullptr;
        QLabel* title_ = nullptr;
        TitleBarButton* hideButton_ = nullptr;
        TitleBarButton* maximizeButton_ = nullptr;
        TitleBarButton* closeButton_ = nullptr;
        QStackedWidget* stack_ = nullptr;
        TitleWidgetEventFilter* titleFilter_ = nullptr;
        NativeEventFilter* nativeFilter_ = nullptr;
        TrayIcon* trayIcon_ = nullptr;
        CallQualityStatsMgr* callQualityStatsMgr_ = nullptr;
        QPointer<QWidget> gallery_;
        bool exitRequested_ = false;
        QPointer<QMenu> lastMenu_;
        QTimer saveTimer_;
        std::unique_ptr<OldVersionsForbiddenWidget> outdatedStub_;
        bool maximized_ = false;
        bool initialising_ = true;
        bool geometryRestored_ = false;

        FormatActions formatActions_;
        // the edit while it lives
        TextEditEx* formatTarget_ = nullptr;
        QPointer<QObject> formatTargetGuard_;
        QPointer<QWidget> lastUnfocused_;
        ConnectionStateWatcher* connectionWatcher_ = nullptr;

        bool windowActive_ = false;
        bool userActive_ = false;
        bool userActiveWithoutCalls_ = false;
        bool sleeping_ = false;
        bool readOnActivationPending_ = false;
        QTimer* userActivityTimer_ = nullptr;
        QTimer* inactivityTimer_ = nullptr;
        QPointer<LocalPINWidget> lockPage_;
        platform::logind_watcher* logind_ = nullptr;
    };
} // namespace Ui
