#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVector>

#include "gui/statuses/Status.h"
#include "gui/types/contact.h"
#include "gui/types/friendly.h"
#include "gui/types/gallery_state.h"
#include "gui/types/chat_heads.h"
#include "gui/types/idinfo.h"

#include "gui/types/chat_info.h"
#include "gui/types/chat_info_errors.h"
#include "gui/types/close_page.h"
#include "gui/types/contact_key.h"
#include "gui/types/dlg_state.h"

#include "gui/types/link_metadata.h"
#include "gui/types/fstring.h"
#include "gui/types/message.h"
#include "gui/types/media_type.h"
#include "gui/types/message_key.h"
#include "gui/types/messages_answer.h"
#include "gui/types/poll.h"
#include "gui/types/quote.h"
#include "gui/types/smartreply_suggest.h"
#include "gui/types/task.h"
#include "gui/types/session_info.h"
#include "gui/types/typing.h"
#include "gui/types/user_info.h"
#include "gui/voip/VoipProxy.h"

class QTimer;
class QUrl;
class RecentsManager;

namespace Logic
{
    class InfoStorage;
}

namespace Memory_Stats
{
    struct RequestHandle;
    struct MemoryStatsReport;
    using ReportsList = std::vector<MemoryStatsReport>;
} // namespace Memory_Stats

namespace core
{
    class icollection;
    class iconnector;
    class icore_interface;
    class coll_helper;
} // namespace core

namespace Ui
{
    class ArchiveManager;
    class FolderManager;

    enum class ConnectionState
    {
        stateUnknown = 0,
        stateConnecting = 1,
        stateUpdating = 2,
        stateOnline = 3,
    };

    // Why a batch of a chat's messages arrives.
    enum class MessagesBuddiesOpt
    {
        Requested = 1,
        Updated = 2,
        RequestedByIds = 3,
        FromServer = 4,
        DlgState = 5,
        Intro = 6,
        Pending = 7,
        Init = 8,
        MessageStatus = 9,
        Search = 10,
        Context = 11,
    };
    // The text traces print for an option; "invalid option" for any other value.
    QString messagesBuddiesOptText(MessagesBuddiesOpt _option);

    enum class MessagesNetworkError
    {
        No = 0,
        Yes = 1,
    };

    // The window of "archive/messages/get" around an anchor message.
    struct GetMessagesParams
    {
        int32_t countEarly = 0;
        int32_t countLater = 0;
        int64_t from = -1;
        bool needPrefetch = false;
        bool isFirstRequest = false;
        bool afterSearch = false;
    };

    struct DeleteMessageInfo
    {
        DeleteMessageInfo() = default;
        DeleteMessageInfo(int64_t _id, const QString& _internalId, bool _forAll) : id(_id), internalId(_internalId), forAll(_forAll) {}

        int64_t id = -1;
        QString internalId;
        bool forAll = false;
    };

    struct SendMessageParams
    {
        QString contact;
        Data::FString text;
        Data::QuotesVec quotes;
        Data::MentionMap mentions;
        std::optional<Data::PollData> poll;
        std::optional<Data::TaskData> task;
        // seconds since the epoch; 0 sends at once
        int64_t scheduledTime = 0;
    };

    // The GUI's side of the link to the core: the core's messages reach the GUI through its
    // signals, and every request of the GUI is posted through it.
    class core_dispatcher : public QObject
    {
        Q_OBJECT

    public:
        using MessageCallback = std::function<void(core::icollection*)>;
        // Makes a core instance; false or a null instance when there is none.
        using CoreFactory = std::function<bool(core::icore_interface**)>;
        // Milliseconds since the epoch.
        using Clock = std::function<int64_t()>;

        struct Seams
        {
            CoreFactory factory;
            Clock clock;
        };

        // The real core and the system clock; tests pass their own.
        explicit core_dispatcher(Seams _seams = {});
        ~core_dispatcher() override;

        // Creates and links the core; false when no core or connector could be had.
        bool init();

        // The request's sequence number; -1 while no core is linked (nothing is posted).
        int64_t postMessageToCore(std::string_view _message, core::icollection* _collection, const QObject* _owner = nullptr,
                                  MessageCallback _callback = {});
        // An empty collection with one reference for the caller; one of the container's own while no
        // core is linked.
        core::icollection* createCollection() const;

        ConnectionState getConnectionState() const { return connectionState_; }
        bool isImCreated() const { return isImCreated_; }
        bool isInstallBetaUpdatesEnabled() const;
        bool isLinked() const { return guiConnector_ != nullptr; }

        voip_proxy::VoipController& getVoipController() { return voipController_; }
        FolderManager* getFolderManager() const { return folderManager_; }
        ArchiveManager* getArchiveManager() const { return archiveManager_; }
        Logic::InfoStorage* getInfoStorage() const { return infoStorage_; }

        // requests
        int64_t glentaAuthCallback(const QString& _code, const QString& _state);
        int64_t glentaAuthProviderEditCallback(const QString& _code, const QString& _state, const QString& _action, const QString& _type);
        int64_t glentaProviders();
        int64_t getCodeByPhoneCall(const QString& _ivrUrl);
        int64_t localpinSet(const QString& _password);
        int64_t localpinEntered(const QString& _password);
        int64_t localpinDisable();
        int64_t sessionsGet();
        void initUpdatesManager();
        // A usage-statistics event with its (name, value) pairs in order; -1 while statistics are off.
        int64_t sendStatsEvent(int32_t _event, const std::vector<std::pair<std::string, std::string>>& _props);
        int64_t setInstallBetaUpdates(bool _enabled);
        void reportMemoryUsage(const Memory_Stats::RequestHandle& _req_handle, const Memory_Stats::ReportsList& _reports_list);

        // Asks the core to reset calls ("voip_call" of type "voip_reset") before the session ends.
        void voipReset();
        bool isVoipResetComplete() const { return voipResetComplete_; }

        // Starts the typing expiry when it is not running (the typing handler's part).
        void startTypingTimer();

        // The process-wide sequence counter starts again from 0 (tests of numbering only).
        static void resetSequenceForTests();

        // people: contacts, presence, statuses and user information
        int64_t getUserInfo(const QString& _aimId);
        int64_t getUserLastSeen(const std::set<QString>& _aimIds);
        int64_t getUserPbxInfo(const QString& _aimId);
        int64_t getIdInfo(const QString& _id);
        int64_t nicknameCheck(const QString& _nick, bool _setNick);
        int64_t contactSwitched(const QString& _aimId);
        // Shows the new own status at once, then asks the core to set it.
        int64_t statusSet(const QString& _status, int64_t _duration, const QString& _description);
        void setState(int _state);
        int64_t uiActivityState(bool _active);
        int64_t subscribeStatus(const std::vector<QString>& _contacts);
        int64_t unsubscribeStatus(const std::vector<QString>& _contacts);
        // 0 and nothing posted for an empty list.
        int64_t subscribeUserState(const QVector<QString>& _contacts);
        int64_t unsubscribeUserState(const QVector<QString>& _contacts);
        // Events of the call room of a group chat (its id is the room id).
        int64_t subscribeCallRoomInfo(const QString& _roomId);
        // A chat's information by its id or public stamp, with up to _limit members.
        int64_t getChatInfo(const QString& _aimId, const QString& _stamp, int _limit);

        // chat-list traffic: read positions, unread counters, bot buttons
        // _readAllMode 1 marks the whole chat read.
        int64_t dlgStateSetLastRead(const QString& _contact, int64_t _messageId, int _readAllMode);
        int64_t unreadsGet(const QString& _contact);
        int64_t getBotCallbackAnswer(const QString& _chatId, const QString& _callbackData, int64_t _msgId);

        // picture traffic: images, link previews, emoji and avatars
        int64_t downloadImage(const QUrl& _uri, const QString& _destination, bool _isPreview, int _previewWidth, int _previewHeight,
                              bool _externalResource, bool _raisePriority, bool _withData);
        // _previewMode 1 asks for the preview picture too.
        int64_t downloadLinkMetainfo(const QString& _uri, int _previewMode, int _previewWidth, int _previewHeight, const QString& _logStr);
        int64_t miniAppsDownloadIcon(const QString& _appId, const QString& _url, const QString& _fileName);
        int64_t emojiGet(const QString& _code, int _size);
        // The avatar size of a chat-list row, for the core to fetch pictures at.
        int64_t recentAvatarsSizeUpdate();

        // chat information, drafts, scheduled counts, threads and gallery counters
        int64_t draftGet(const QString& _contact);
        void scheduledMessagesGet(const QString& _contact, bool _onlyCount);
        int64_t chatsThreadAdd(const QString& _chatId, int64_t _msgId, const QString& _threadId);
        int64_t chatsThreadRemove(const QString& _chatId, int64_t _msgId, const QString& _threadId);
        // -1 and nothing posted for an empty id.
        int64_t requestGalleryState(const QString& _aimId);

        // history windows
        int64_t getMessages(const QString& _contact, const GetMessagesParams& _params);
        int64_t deleteMessages(const QString& _contact, const std::vector<DeleteMessageInfo>& _messages);
        int64_t archiveMessagesDeleteFrom(const QString& _contact, int64_t _fromId);
        int64_t archiveMessagesDeleteAll(const QString& _contact);

        // sending and editing messages, drafts, scheduled messages and smart replies
        int64_t sendMessage(const Data::MessageBuddy& _buddy, std::optional<int64_t> _draftDeleteTime = std::nullopt);
        void sendMessageRequest(const SendMessageParams& _params);
        void sendMessageToContact(const QString& _contact, const Data::FString& _text, const Data::QuotesVec& _quotes = {},
                                  const Data::MentionMap& _mentions = {}, int64_t _scheduledTime = 0);
        void sendSmartreplyToContact(const QString& _contact, const Data::SmartreplySuggest& _smartreply,
                                     const Data::QuotesVec& _quotes = {});
        int64_t updateMessage(const Data::MessageBuddy& _buddy);
        int64_t draftSet(const Data::MessageBuddy& _draft, int64_t _timestamp, bool _sync);
        void scheduledMessagesFlush(const QString& _contact, const std::vector<int64_t>& _ids);
        void scheduledMessagesCancel(const QString& _contact, bool _cancelAll, const std::vector<int64_t>& _ids);

        // The history page that is open, as the scheduled-message handlers see it; tests stand in for
        // the history control, nullopt gives the empty key again.
        static void setCurrentPageKeyForTests(std::optional<Utils::ContactKey> _key);

    Q_SIGNALS:
        void needLogin(bool _is_auth_error);
        void needExternalUserAgreement(QString terms_of_use_url, QString privacy_policy_url);
        void coreLogins(bool _has_valid_login, bool _locked, QString _validOrFirstLogin);
        void oauthRequired(QString _auth_url, QString _login);
        void providerAuthRequired(QString login);
        void getSmsResult(int64_t _seq, int _errCode, int _codeLength, QString _ivrUrl, QString _checks);
        void loginResult(int64_t _seq, int code, bool fill);
        void loginResultAttachPhone(int64_t _seq, int _code);
        void login_new_user();
        void loginComplete();
        void im_created();
        void sessionStarted(QString _aimId);
        void myInfo();
        void sessionFinished();
        void authParamsChanged(Data::AuthParams _params);
        void receivedProvidersList(QVector<Data::ProviderInfo> providers);
        void activeSessionsList(std::vector<Data::SessionInfo> _sessions);
        void sessionResetResult(QString _hash, bool _success);
        void localPINChecked(int64_t _seq, bool _result);

        void guiSettings();
        void appConfig();
        void appConfigChanged();
        void getUserProxy();
        void connectionStateChanged(Ui::ConnectionState _state);
        void updatesReady();
        void updatesNotReady(int64_t seq, bool networkError, bool updateError);
        void updatesFailed();
        void externalUrlConfigUpdated(int _error);

        void typingStatus(Logic::TypingFires _typing, bool _isTyping);

        void userInfo(qint64 _seq, const QString& _aimid, const Data::UserInfo& _info);
        void phoneInfoResult(qint64 _seq, const Data::PhoneInfo& _info);
        // the core carried out an "addressbook/sync"
        void syncronizedAddressBook();
        void mentionsSuggestResults(const Logic::MentionsSuggests& _suggests);

        // after the themes container took the core's theme settings
        void themeSettings();
        // a wallpaper picture or preview; null when the core had none
        void onWallpaper(const QString& _id, const QPixmap& _image);
        void onWallpaperPreview(const QString& _id, const QPixmap& _image);

        // people: contacts, presence, statuses and user information
        void contactList(std::shared_ptr<Data::ContactList> _list, const QString& _type);
        void presense(std::shared_ptr<Data::Buddy> _buddy);
        void outgoingMsgCount(const QString& _aimid, int _count);
        void contactRemoved(const QString& _aimid);
        void recvPermitDeny(bool _isEmpty);
        void enableContactCounter(bool _enable);
        void contactCounterError(bool _error);
        void friendlyUpdate(const QString& _aimid, const Data::Friendly& _friendly);
        void suggestNotifyUser(const QString& _contact, const QString& _sms_notify_context);
        void updateStatus(const QString& _aimId, const Statuses::Status& _status);
        void updateUserState(const QString& _aimId, const Data::LastSeen& _lastseen);
        void userLastSeen(int64_t _seq, const std::map<QString, Data::LastSeen>& _lastseens);
        void myPbxInfo(int64_t _seq, const QStringList& _pbxNumbers);
        void userPbxInfo(int64_t _seq, const QString& _aimid, const QStringList& _pbxNumbers);
        void idInfo(int64_t _seq, const Data::IdInfo& _info);
        void nickCheckSetResult(qlonglong _seq, int _result);
        void updateProfile(int _error);
        void setPrivacyParamsResult(int64_t _seq, bool _success);

        // chat-list traffic
        void draft(QString _contact, Data::Draft _draft);
        void dlgStates(QVector<Data::DlgState> _states);
        void unreads(QString _contact, int _unreads, int _unreadMentions, bool _attention);
        void activeDialogHide(QString _contact, Ui::ClosePage _closeHistoryPage);
        void archivePinContactError(int _error, int _limit);
        void archivePinContact(int _contentVersion, QString _contact, bool _pin);
        void botCallbackAnswer(int64_t _seq, QString _reqId, QString _text, QString _url, bool _showAlert);

        // picture traffic: images, link previews, emoji and avatars
        void imageDownloadingProgress(qlonglong _seq, int64_t _bytesTotal, int64_t _bytesTransferred, int32_t _pctTransferred);
        void imageDownloaded(qlonglong _seq, QString _rawUri, QPixmap _image, QString _localPath, bool _isPreview);
        void imageDownloadError(int64_t _seq, QString _rawUri);
        void imageMetaDownloaded(qlonglong _seq, Data::LinkMetadata _meta);
        void linkMetainfoMetaDownloaded(int64_t _seq, bool _success, Data::LinkMetadata _meta);
        void linkMetainfoImageDownloaded(int64_t _seq, bool _success, QPixmap _image);
        void linkMetainfoFaviconDownloaded(int64_t _seq, bool _success, QPixmap _image);
        void getEmojiResult(int64_t _seq, QImage _emoji);
        void getEmojiFailed(int64_t _seq, bool _isNetworkError);
        // the picture is decoded already; null when the answer had none or it did not decode
        void avatarLoaded(int64_t _seq, const QString& _aimId, QPixmap& _avatar, int _size, bool _result);
        void avatarUpdated(QString _aimId);

        // chat information, drafts, scheduled counts, threads and gallery counters
        void chatInfo(qlonglong _seq, std::shared_ptr<Data::ChatInfo> _info, int _requestMembersLimit);
        void chatInfoFailed(qlonglong _seq, core::group_chat_info_errors _error, QString _aimId);
        void scheduledMessagesCount(QString _aimId, int _queuedCount);
        void threadUpdates(Data::ThreadUpdates _updates);
        void unreadThreadCount(int _unreadThreads, int _unreadMentionsInThreads);
        void dialogGalleryState(QString _aimId, Data::DialogGalleryState _state);
        void chatHeads(Data::ChatHeads _chatHeads);

        // history windows and message events; seq is the request's, 0 for the core's own events
        void messageBuddies(Data::MessageBuddies _buddies, QString _aimId, Ui::MessagesBuddiesOpt _option, bool _havePending,
                            qlonglong _seq, qlonglong last_msg_id);
        void messagesDeleted(QString _aimId, Data::MessageBuddies _buddies);
        void messagesModified(QString _aimId, Data::MessageBuddies _buddies);
        void messageAccessError(int _error);
        void messageIdsFromServer(QVector<qint64> _ids, QString _aimId, qlonglong _seq);
        void messageIdsUpdated(QVector<qint64> _ids, QString _aimId, qlonglong _seq);
        void messagesPatched(Data::MessageIds _patched);
        void messagesReceived(QString _aimId, QVector<QString> _senders);
        void messageContextError(QString _aimId, qlonglong _seq, qlonglong _id, Ui::MessagesNetworkError _error);
        void messageLoadAfterSearchError(QString _aimId, qlonglong _seq, qlonglong _from, qlonglong _countLater, qlonglong _countEarly,
                                         Ui::MessagesNetworkError _error);
        void messagesDeletedUpTo(QString _aimId, int64_t _id);
        void messagesClear(QString _aimId, qlonglong _seq);
        void messagesEmpty(QString _aimId, qlonglong _seq);
        // a mention of the user, one per message of "archive/mentions/get/result" and "mentions/me/received"
        void mentionMe(QString _contact, Data::MessageBuddySptr _mention);

        // scheduled messages and smart replies
        void scheduledMessagesBuddies(QString aimId, Data::MessageBuddies bodies, bool havePending);
        void scheduledMessagesSendFailed(QString aimId);
        void scheduledMessagesSentSuccessfully(QString aimId, QString txt, Ui::MediaType mediaType);
        void smartreplyInstantSuggests(std::vector<Data::SmartreplySuggest> _suggests);
        void smartreplyRequestedResult(std::vector<Data::SmartreplySuggest> _suggests);
        // a not-yet-sent message's item asked to drop it from the chat's windows
        void removePending(const QString& _aimId, const Logic::MessageKey& _key);
        // a join refused because the chat's admins blocked the user
        void chatJoinResultBlocked(QString _stamp);

    public Q_SLOTS:
        void received(const QString& _name, qlonglong _seq, core::icollection* _collection);

    private:
        using Handler = std::function<void(int64_t, core::coll_helper&)>;
        struct PendingEntry
        {
            MessageCallback callback;
            int64_t postedAt = 0;
            const QObject* owner = nullptr;
        };

        void registerHandlers();
        void registerSessionHandlers();
        void registerSettingsHandlers();
        void registerThemeHandlers();
        void onOwnerDestroyed(const QObject* _owner);
        void sweepPending(int64_t _now);
        void expireTyping();
        bool linkCore();

        // session traffic
        void onCoreLogins(int64_t _seq, core::coll_helper _params);
        void onNeedLogin(int64_t _seq, core::coll_helper _params);
        void onLoginComplete(int64_t _seq, core::coll_helper _params);
        void onProviderAlreadyLinked(int64_t _seq, core::coll_helper _params);
        void onProviderEditResult(int64_t _seq, core::coll_helper _params);
        // settings traffic
        void onGuiSettings(int64_t _seq, core::coll_helper _params);
        void onAppConfig(int64_t _seq, core::coll_helper _params);
        void onProxyChange(int64_t _seq, core::coll_helper _params);
        void onConnectionState(int64_t _seq, core::coll_helper _params);
        void onExternalUrlConfigHosts(int64_t _seq, core::coll_helper _params);
        // chat-list traffic
        void registerDlgStateHandlers();
        void onDlgStates(int64_t _seq, core::coll_helper& _c);
        void onTyping(core::coll_helper& _c, bool _isTyping);
        void onBotCallbackAnswer(int64_t _seq, core::coll_helper& _c);

        // people: contacts, presence, statuses and user information
        void registerPeopleHandlers();
        void onContactList(int64_t _seq, core::coll_helper _params);
        void onContactsMuteResult(int64_t _seq, core::coll_helper _params);
        void onFriendlyUpdate(int64_t _seq, core::coll_helper _params);
        void onUserLastSeen(int64_t _seq, core::coll_helper _params);
        void onUserPbxInfo(int64_t _seq, core::coll_helper _params);
        // Emits updateStatus for a collection that carries "status".
        void handleStatus(const core::coll_helper& _params);

        std::unordered_map<std::string, Handler> handlers_;
        core::iconnector* coreConnector_ = nullptr;
        core::icore_interface* coreFace_ = nullptr;
        voip_proxy::VoipController voipController_;
        core::iconnector* guiConnector_ = nullptr;
        std::unordered_map<int64_t, PendingEntry> pending_;
        CoreFactory factory_;
        Clock clock_;
        int64_t lastSweep_ = 0;
        bool isImCreated_ = false;
        bool installBetaUpdates_ = false;
        bool voipResetComplete_ = false;
        ConnectionState connectionState_ = ConnectionState::stateConnecting;
        QTimer* typingTimer_;
        FolderManager* folderManager_;
        ArchiveManager* archiveManager_;
        Logic::InfoStorage* infoStorage_;
        RecentsManager* recentsManager_;

        // picture traffic: images, link previews, emoji and avatars
        void registerPictureHandlers();
        // chat information, drafts, scheduled counts, threads and gallery counters
        void registerChatInfoHandlers();
        // history windows, sending, scheduled messages and smart replies
        void registerMessageHandlers();
        void onMessageBuddies(int64_t _seq, core::coll_helper& _c, MessagesBuddiesOpt _option);
        void onMessageIds(int64_t _seq, core::coll_helper& _c, bool _fromServer);
        void onScheduledMessagesData(int64_t _seq, core::coll_helper& _c);
        void onScheduledMessagesSentSuccessfully(int64_t _seq, core::coll_helper& _c);
        void imageDownloadResult(int64_t _seq, core::coll_helper _params);
    };

    class gui_coll_helper;
    // "contact", the schedule, "quotes" and "mentions" (the given names, then the quotes' others) of
    // a message going out.
    void writeCommonMessageKeys(gui_coll_helper& _c, const QString& _contact, const Data::MentionMap& _mentions,
                                const Data::QuotesVec& _quotes, int64_t _scheduledTime);
    // One suggestion per element of "suggests", in order; none when the key is missing.
    std::vector<Data::SmartreplySuggest> unserializeSmartreplySuggests(const core::coll_helper& _c);

    // Creates the process's dispatcher (replacing and deleting an earlier one).
    void createDispatcher(core_dispatcher::Seams _seams = {});
    core_dispatcher* getDispatcher();
    void destroyDispatcher();
} // namespace Ui

Q_DECLARE_METATYPE(Ui::ConnectionState)
Q_DECLARE_METATYPE(Ui::MessagesBuddiesOpt)
Q_DECLARE_METATYPE(Ui::MessagesNetworkError)
Q_DECLARE_METATYPE(std::vector<Data::SmartreplySuggest>)
