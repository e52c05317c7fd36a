#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrlQuery>
#include <QVector>

#include "gui/main_window/mini_apps/MiniAppParameters.h"
#include "gui/types/contact_key.h"
#include "gui/types/filesharing_id.h"
#include "gui/types/gallery.h"
#include "gui/types/dlg_state.h"
#include "gui/utils/CloseWindowInfo.h"

class QWebEngineProfile;

namespace HistoryControl
{
    class ChatEventInfo;
    using ChatEventInfoSptr = std::shared_ptr<ChatEventInfo>;
} // namespace HistoryControl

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
    class MiniAppWebViewPage;
    struct SidebarParams;
    class core_dispatcher;
} // namespace Ui

namespace Utils
{
    struct GalleryData;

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
        void historyControlReady(const QString&, qlonglong _message_id, const Data::DlgState&, qlonglong _last_read_msg,
                                 bool _isFirstRequest);
        void logHistory(const QString&);
        void chatEvents(const QString&, const QVector<HistoryControl::ChatEventInfoSptr>&);
        void addPageToDialogHistory(const QString& _aimid);
        void clearDialogHistory();
        void pageAddedToDialogHistory();
        void noPagesInDialogHistory();
        void openDialogOrProfileById(const QString& _id, bool _forceDialogOpen = false, std::optional<QString> _botParams = std::nullopt);
        void clearInputText();
        void sendBotCommand(const QString& _command);
        void startBot();
        void historyInsertedMessages(const Utils::ContactKey& contactKey);
        void historyCleared(const Utils::ContactKey& contactKey);
        void historyReady(const Utils::ContactKey& contactKey);
        void updateActiveChatMembersModel(const QString& _aimId);
        void addReactionPlateActivityChanged(const QString& _contact, bool _active);
        void pttProgressChanged(qlonglong, const Utils::FileSharingId&, int);
        void startPttRecord();
        void stopPttRecord();
        void setFocusOnInput(const QString& _contact = QString());
        void clearInputQuotes(const QString& _contact);
        void messageSent(const QString& _contact);
        void inputTextUpdated(const QString& _contact);
        void reloadDraft(const QString& _contact);
        void filesWidgetOpened(const QString& _contact);
        void openThread(const QString& _aimid, qint64 _msgId, const QString& _fromPage = QString());
        void openDialogGallery(const QString& _aimid, Ui::MediaContentType _contentType);
        void openDialogScheduled(const QString& aimid);
        void scrollThreadFeedToMsg(const QString& _threadId, qint64 _msgId);
        void scrollThreadToMsg(const QString& _threadId, qint64 _msgId, const Ui::highlightsV& _highlights = {});
        void botCommandsDisabledChatsUpdated();
        void stopTooltipTimer();
        void refreshGroupInfo();
        void showPendingMembers();
        void hideMentionCompleter();
        void showStickersStore();
        void showStickersPicker();

        // windows, pop-ups and application state
        void closeAnyPopupWindow(const Utils::CloseWindowInfo& _info = {});
        void closeAnySemitransparentWindow(const Utils::CloseWindowInfo& _info = {});
        void rejectVideoWindowConfirmHangup();
        void closeSidebar();
        void closeWebViewOverlaySidebar();
        void closeAnyPopupMenu();
        void acceptGeneralDialog();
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
        void composeEmail(const Utils::MiniApps::MailtoParameters& _param);
        void processCalendarEvent(const Utils::MiniApps::CalendarEventParameters& _parameters);
        void requestApp(const QString& _appId, const Utils::MiniApps::OpenParameters& _parameters);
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
        // The chats that have a page now.
        QStringList pageContacts() const;
        bool isHistoryPageActive(const QString& _contact) const;
        bool isRecordingPtt(const QString& _contact) const;
        bool isRecordingPtt() const;

        Ui::AppsPage* getAppsPage() const;
        Ui::MainPage* getMessengerPage() const;
        // The apps page's "WebPage" (a Ui::MiniAppWebViewPage), or null.
        QObject* getMiniAppWebViewPage() const;
        QWidget* getContactDialog() const;
        void openDialog(const QString& _contact, qint64 _messageId = -1, bool _select = true, PageCallback _onPage = {}, int _flags = 0);
        void closeDialog();
        void showThread(const QString& _threadId, qint64 _messageId, const Ui::highlightsV& _highlights = {});
        // The provider-edit answer of the web browser, handed to the core unchanged.
        void sendProviderEditCallback(const QString& _code, const QString& _state, const QString& _action, const QString& _type);
        bool isSidebarVisible() const;
        void setSidebarVisible(bool _visible);
        // Shown in the messenger's sidebar, or by the tasks app when that is shown instead.
        void showSidebar(const QString& _aimId);
        void showSidebarWithParams(const QString& _aimId, const Ui::SidebarParams& _params);
        void refreshSidebar(const QString& _aimId);
        void openThreadInSidebar(const QString& _threadId);
        void showSurvey(const QString& _surveyId, const QUrlQuery& _query);
        QString getSidebarPageId() const;
        QString getSidebarSelectedText() const;
        // Opens the full-window gallery through the main window; nothing without one.
        void openGallery(const Utils::GalleryData& _data);
        // Hands a members operation's result to the messenger page; nothing without one.
        void showMembersOperationResult(int _error, const QString& _contact, const QMap<QString, int>& _results);

    private:
        InterConnector();
        // The messenger page when the main window shows it; null otherwise.
        Ui::MainPage* currentMessengerPage() const;
        // The tasks app's page when the main window shows it; null otherwise.
        Ui::MiniAppWebViewPage* currentTasksPage() const;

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
