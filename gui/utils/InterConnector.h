#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include "gui/utils/CloseWindowInfo.h"

class QWebEngineProfile;

namespace Data
{
    class AuthParams;
}

namespace Qml
{
    class Engine;
    class RootModel;
} // namespace Qml

namespace Ui
{
    class MainWindow;
    class MainPage;
    class AppsPage;
    class PageBase;
    class HistoryControlPage;
    class core_dispatcher;
} // namespace Ui

namespace Utils
{
    // The GUI's event hub: distant GUI parts talk through its signals, and it holds the few objects
    // and flags the whole GUI needs. GUI thread only.
    class InterConnector : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        // settings, profile and page navigation
        void profileSettingsShow(const QString& uin);
        void sharedProfileShow(const QString& uin);
        void profileSettingsBack();
        void generalSettingsShow(const QString& settingId);
        void generalSettingsContactUsShown();
        void attachPhoneBack();
        void attachUinBack();
        void popPagesToRoot();
        void myProfileBack();
        void showSettingsHeader(const QString& _text, const QString& _rightText = QString());
        void setSettingsHeaderRightText(const QString& text);
        void hideSettingsHeader();
        void setSettingsHeaderRightTextEnabled(bool value);
        void headerBack();
        void currentPageChanged();
        void leaveFoldersSettings();
        void showDebugSettings();
        void changeContactUsWidgetCheckState();
        void compactModeChanged();
        void showHeads();
        void hideHeads();
        void downloadPathUpdated();
        void chatFontParamsChanged();
        void emojiSizeChanged();
        void themesListChanged();
        void foldersViewChanged();
        void foldersOrderChanged(const QVector<int>& idList);

        // contact list, search and history
        void showContactListPlaceholder();
        void hideContactListPlaceholder();
        void showRecentsPlaceholder();
        void hideRecentsPlaceholder();
        void disableSearchInDialog();
        void startSearchInDialog(const QString& _aimId, const QString& _pattern);
        void startSearchHashtag(const QString&);
        void setSearchFocus();
        void setContactSearchFocus();
        void searchEnd();
        void fastDropSearch();
        void searchClosed();
        void startSearchInThread(const QString& _aimId, const QString& _pattern);
        void threadSearchClosed();
        void threadCloseClicked(bool _searchActive);
        void threadSearchButtonDeactivate();
        void hideSearchDropdown();
        void showSearchDropdownAddContact();
        void showSearchDropdownFull();
        void unknownsGoSeeThem();
        void unknownsGoBack();
        void unknownsDeleteThemAll();
        void switchToArchive();
        void addByNick();
        void showAddToDisallowedInvitersDialog();
        void searchTaskHashtag(const QString& _hashtag);
        void dialogClosed(const QString& _aimid, bool _isCurrent);
        void historyControlPageFocusIn(const QString&);
        void logHistory(const QString&);
        void addPageToDialogHistory(const QString& _aimid);
        void clearDialogHistory();
        void pageAddedToDialogHistory();
        void noPagesInDialogHistory();
        void clearInputText();
        void sendBotCommand(const QString& _command);
        void startBot();
        void updateActiveChatMembersModel(const QString& _aimId);
        void addReactionPlateActivityChanged(const QString& _contact, bool _active);
        void startPttRecord();
        void stopPttRecord();
        void setFocusOnInput(const QString& _contact = QString());
        void clearInputQuotes(const QString& _contact);
        void messageSent(const QString& _contact);
        void inputTextUpdated(const QString& _contact);
        void reloadDraft(const QString& _contact);
        void filesWidgetOpened(const QString& _contact);
        void openThread(const QString& _aimid, qint64 _msgId, const QString& _fromPage = QString());
        void openDialogScheduled(const QString& aimid);
        void scrollThreadFeedToMsg(const QString& _threadId, qint64 _msgId);
        void scrollThreadToMsg(const QString& _threadId, qint64 _msgId);
        void botCommandsDisabledChatsUpdated();
        void stopTooltipTimer();
        void refreshGroupInfo();
        void showPendingMembers();
        void hideMentionCompleter();
        void showStickersStore();
        void showStickersPicker();

        // windows, pop-ups and application state
        void rejectVideoWindowConfirmHangup();
        void closeSidebar();
        void closeWebViewOverlaySidebar();
        void closeAnyPopupMenu();
        void acceptGeneralDialog();
        void closeAnySemitransparentWindow(const Utils::CloseWindowInfo& _info);
        void closeAnyPopupWindow(const Utils::CloseWindowInfo& _info);
        void mainWindowResized();
        void imageCropDialogIsShown(QWidget*);
        void imageCropDialogIsHidden(QWidget*);
        void imageCropDialogMoved(QWidget*);
        void imageCropDialogResized(QWidget*);
        void activationChanged(bool _isActiveNow);
        void applicationDeactivated();
        void applicationActivated();
        void applicationLocked();
        void loaderOverlayShow();
        void loaderOverlayHide();
        void loaderOverlayCancelled();
        void updateWhenUserInactive();
        void sidebarVisibilityChanged(bool _visible);
        void selectContactsWidgetClosedByEscape();
        void openStatusPicker();
        void mailBoxOpened();
        void goToPrevAppFromDialogs();

        // session, account and service
        void setAvatar(qlonglong _seq, int error);
        void setAvatarId(const QString&);
        void logout();
        void authError(int _error);
        void contacts();
        void gotServiceUrls(const QVector<QString>& _urlsVector);
        void phoneAttached(bool);
        void phoneAttachmentCancelled();
        void fullPhoneNumber(const QString& _code, const QString& _number);
        void quorixUpdated();
        void authParamsChanged(bool aimsidChanged);
        void loginCompleted();
        void onOpenAuthModalResponse(const QString& _requestId, const QString& _redirectUrlQuery);
        void onAuthBrowserResponse(qlonglong _code, const QString& _token, const QString& _reason);
        void onProviderAuthBrowserResponse(const QString& code, const QString& state);
        void appSelfAuthorized(const QString& _type);
        void schemeUrlClicked(const QString&);

        // mini apps
        void updateMiniAppCounter(const QString& _miniAppId, int _counter);
        void openDialogFromMiniApp(const QString& _aimId, qlonglong _id = -1);
        void createGroupChat();
        void createChannel();

        // calls
        void inviteVCSUrl(const QString& _url);
        void addUserToCall();
        void videoVindowActiveChanged(bool _active);
        void incomingCallAlert();

    public:
        using PageCallback = std::function<void(Ui::HistoryControlPage*)>;

        static InterConnector& instance();
        ~InterConnector() override;

        void setMainWindow(Ui::MainWindow* _window);
        Ui::MainWindow* getMainWindow(bool _checkExiting = false) const;
        void setExiting() { exiting_ = true; }
        bool isExiting() const { return exiting_; }
        void setQmlEngine(Qml::Engine* _engine) { qmlEngine_ = _engine; }
        Qml::Engine* getQmlEngine() const { return qmlEngine_; }
        void setQmlRootModel(Qml::RootModel* _model) { qmlRootModel_ = _model; }
        Qml::RootModel* getQmlRootModel() const { return qmlRootModel_; }
        void setDragOverlay(bool _on) { dragOverlay_ = _on; }
        bool isDragOverlay() const { return dragOverlay_; }
        void setLoginCompleted(bool _completed) { loginCompleted_ = _completed; }
        bool isLoginCompleted() const { return loginCompleted_; }

        void connectToDispatcher(Ui::core_dispatcher* _dispatcher);
        void onAuthParamsChanged(const Data::AuthParams& _params);
        bool hasAuthParams() const;
        QString getAimsid() const;
        QString getTasksAimsid() const;
        void clearAuthParams();
        void onConfigChanged();
        bool isBotCommandsDisabled(const QString& _contact) const;
        QWebEngineProfile* getLocalWebProfile();

        void addPage(Ui::PageBase* _page);
        void removePage(Ui::PageBase* _page);
        void clearPages();
        QWidget* getPage(const QString& _contact) const;
        Ui::HistoryControlPage* getHistoryPage(const QString& _contact) const;
        QVector<QPointer<Ui::HistoryControlPage>> getActiveHistoryPages() const;
        bool isHistoryPageActive(const QString& _contact) const;
        bool isRecordingPtt(const QString& _contact) const;
        bool isRecordingPtt() const;

        Ui::AppsPage* getAppsPage() const;
        Ui::MainPage* getMessengerPage() const;
        void openDialog(const QString& _contact, qint64 _messageId = -1, bool _select = true, PageCallback _onPage = {}, int _flags = 0);
        void closeDialog();
        void showThread(const QString& _threadId, qint64 _messageId);
        bool isSidebarVisible() const;
        void setSidebarVisible(bool _visible);

    private:
        InterConnector();

        QPointer<Ui::MainWindow> mainWindow_;
        Qml::Engine* qmlEngine_ = nullptr;
        Qml::RootModel* qmlRootModel_ = nullptr;
        bool dragOverlay_ = false;
        bool exiting_ = false;
        bool loginCompleted_ = false;
        std::unique_ptr<Data::AuthParams> authParams_;
        std::unordered_map<QString, QPointer<Ui::PageBase>> pages_;
        // owned by the main window: gone with it
        QPointer<QWebEngineProfile> localWebProfile_;
        QStringList botCommandsDisabledChats_;
    };
} // namespace Utils
