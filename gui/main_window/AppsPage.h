#pragma once

#include <map>
#include <memory>

#include <QPointer>
#include <QWidget>

#include "gui/main_window/AppsNavigationBar.h"
#include "gui/main_window/MailApp.h"
#include "gui/main_window/mini_apps/MiniAppsContainer.h"

class QStackedWidget;
class QTimer;
class QloPluginManager;

namespace SuperApp
{
    class History;
}

namespace Ui
{
    class AppBarItem;
    class MainPage;
    class MiniAppWebViewPage;
    class SemitransparentWindowAnimated;

    // The signed-in application's frame: the bar of app tabs on the left and, beside it, the page
    // of the chosen app: the messenger page, the web page of the mini apps, or an empty page.
    class AppsPage : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void pageAdded(const QString& _id);

    public Q_SLOTS:
        void closeCustomMiniApp();
        void openApp(const QString& _appId, const Utils::MiniApps::OpenParameters& _parameters = {});
        void selectTab(const QString& _appType, OpenTabType _openType = OpenTabType::plain);
        void onTabChanged(const QString& _pageType, OpenTabType _openType);
        void onTabClicked(const QString& _pageType, const QString& _oldTab, OpenTabType _openType);
        void loggedIn();
        void chatUnreadChanged();
        void reloadWebAppPage(const QString& _pageType);
        void onComposeEmail(const Utils::MiniApps::MailtoParameters& _param);
        void searchTaskHashtag(const QString& _hashtag);
        void processCalendarEvent(const Utils::MiniApps::CalendarEventParameters& _parameters);
        void onAppsUpdate(const QString& _selectedId);
        void onRemoveTab(const QString& _id);
        void onRemoveApp(const QString& _id, Logic::KeepWebPage _keepAppPage);
        void onUpdateAppFields(const QString& _id);
        void onRemoveHiddenPage(const QString& id);
        void onRemoveAppsFromGlobalHistory(const QStringList& _appsId);
        void goToPrevHistoryPage();

    public:
        explicit AppsPage(QWidget* _parent = nullptr);
        ~AppsPage() override;

        void addPage(const QString& _id, QWidget* _widget);
        void setCurrentPage(const QString& _id);
        // The id the stack's current page is registered under.
        QString currentPageId() const;
        AppBarItem* addTab(QWidget* _page, const AppMetadata& _app, const QString& _title, bool _select);
        void setBadgeText(const QString& _appId, const QString& _text);

        MainPage* messengerPage() const;
        bool isMessengerPageCurrent() const;
        bool isChatDialogCurrent() const;
        bool isTasksAppCurrent() const;
        bool isWebAppShown() const;
        MiniAppWebViewPage* webViewPage() const;

        void ensureMessengerPage();
        void showMessengerTab();
        void showSettingsTab();
        void selectSettingsTab();
        void resetApps();
        void showSemiWindow();
        void hideSemiWindow();
        QString currentAppId() const;
        MiniApp sharedMiniApp() const { return {}; }

        // The messenger page's tab for an app id.
        static int tabIndexForApp(const QString& _id);

        const QStringList& tabsOrder() const { return tabsOrder_; }
        AppsNavigationBar* navigationBar() const { return navigationBar_; }
        AppBarItem* chatsTab() const { return chatsTab_; }
        SuperApp::History* history() const { return history_.get(); }
        Logic::MailApp& mailApp() { return mailApp_; }

        // What the main window and the event hub call.
        MainPage* getMessengerPage() const { return messengerPage(); }
        MiniAppWebViewPage* getWebPage() const { return webViewPage(); }
        // Puts another messenger page, or web page, in place of the present one.
        void setMessengerPage(MainPage* _page);
        void setWebPage(MiniAppWebViewPage* _page);
        void showWebPage();
        void showMessengerPage();
        bool isTasksPageCurrent() const { return isTasksAppCurrent(); }

    protected:
        void resizeEvent(QResizeEvent* _e) override;

    private:
        void setupNavigationBar();
        void addMessengerPage();
        void addSharedMiniAppTab();
        AppBarItem* addNavigationTab(const AppMetadata& _app);
        void addCallsTab();
        void addContactsTab();
        void addSettingsTab();
        void updateCallsTab();
        void updateMessengerTab();
        void removeAppCompletely(const QString& _id);
        void setGoBackVisible(const QString& _id, bool _visible);
        void removePageEntry(const QString& _id);
        // Whether the container holds a valid, enabled "voip" app, and the calls tab's id.
        static std::pair<bool, QString> callsTabInfo();

        QStackedWidget* stack_;
        std::map<QString, QPointer<QWidget>> pages_;
        QStringList tabsOrder_;
        std::map<QString, QPointer<AppBarItem>> tabs_;
        QPointer<MainPage> messengerPage_;
        AppsNavigationBar* navigationBar_;
        QPointer<AppBarItem> chatsTab_;
        QPointer<SemitransparentWindowAnimated> semiWindow_;
        Logic::MailApp mailApp_;
        std::unique_ptr<SuperApp::History> history_;
        QTimer* messengerRetryTimer_;
        std::unique_ptr<QloPluginManager> pluginManager_;
    };
} // namespace Ui
