#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QElapsedTimer>

#include <QDate>
#include <QDebug>
#include <QPoint>
#include <QStringList>
#include <QWidget>

#include "gui/main_window/EscapeCancellable.h"
#include "gui/main_window/history_control/PageKey.h"
#include "gui/main_window/history_control/history/History.h"
#include "gui/styles/ThemeColorKey.h"
#include "gui/types/contact_key.h"
#include "gui/types/dlg_state.h"
#include "gui/types/fstring.h"
#include "gui/types/message.h"
#include "gui/types/quote.h"
#include "gui/types/gallery.h"

class QTimer;

namespace Heads
{
    class HeadContainer;
}

namespace hist
{
    class MessageReader;
}

namespace Ui
{
    // A page of the chat area. The history control drives every page through these operations; a
    // chat's history page (not its scheduled view) registers itself with the event hub while it lives.
    class PageBase : public QWidget, public IEscapeCancellable
    {
        Q_OBJECT

    Q_SIGNALS:
        void switchToPrevDialog(bool _byKeyboard);

    public:
        enum class FirstInit
        {
            No,
            Yes,
        };

        explicit PageBase(const QString& _aimId, QWidget* _parent = nullptr);
        PageBase(const Utils::ContactKey& _key, int _pageType, QWidget* _parent = nullptr);
        ~PageBase() override;

        const QString& aimId() const { return key_.aimId_; }
        const Utils::ContactKey& getContactKey() const { return key_; }
        PageKey getPageKey() const { return PageKey(key_.aimId_, key_.isScheduled_, pageType_); }

        virtual void clearSelecting() {}
        virtual void suspendVisibleItems() {}
        virtual void pageLeave() {}
        virtual void pageHidden() { pageLeave(); }
        virtual void setUnreadBadgeText(const QString&) {}
        virtual void resetMessageHighlights() {}
        virtual void setHighlights(const highlightsV&) {}
        virtual void updateWidgetsTheme() {}
        virtual void setPrevChatButtonVisible(bool) {}
        virtual void setHeaderVisible(bool) {}
        virtual void initFor(qint64, hist::scroll_mode_type, FirstInit) {}
        virtual void open() {}
        virtual QWidget* getTopWidget() const { return nullptr; }
        virtual void pageOpen() {}
        virtual void notifyVisibleItemsRead() {}
        virtual void feedSelected() {}

    private:
        Utils::ContactKey key_;
        int pageType_ = PageKey::History;
    };

    class ActiveCallPlate;
    class ChatNameHeader;
    class ChatPlaceholder;
    class HistoryButton;
    class MentionCompleter;
    class MessagesScrollArea;
    class InputWidget;
    class PinnedMessageWidget;
    class ServiceMessageItem;
    class TopWidget;
    class TypingWidget;
    struct WidgetsInsertion;

    // Keeps the floating date plate and the overlay buttons over the messages area when it resizes.
    class MessagesWidgetEventFilter : public QObject
    {
        Q_OBJECT

    public:
        MessagesWidgetEventFilter(QWidget* _messagesArea, ServiceMessageItem* _dateItem, QWidget* _page);
        // A new plate is about to replace the shown one.
        void resetNewPlateShowed() { newPlateShowed_ = false; }

    protected:
        bool eventFilter(QObject* _object, QEvent* _event) override;

    private:
        QWidget* messagesArea_;
        bool newPlateShowed_ = false;
        QWidget* page_;
        QDate date_;
        int32_t prevWidth_ = 0;
        int32_t prevHeight_ = 0;
        ServiceMessageItem* dateItem_;
    };

    // One chat: its header, the messages over the chat's wallpaper with the date plate and the
    // round overlay buttons, and the composer below. It also keeps what the chat area tells it, in
    // order, so that the chat area's behaviour can be checked.
    class HistoryControlPage : public PageBase
    {
        Q_OBJECT

    Q_SIGNALS:
        void postponeFetch(hist::FetchDirection _direction);
        void needRemove(const Logic::MessageKey& _key);
        void quote(const Data::QuotesVec& _quotes);
        void messageIdsFetched(const QString& _aimId, const Data::MessageBuddies& _buddies);
        void createTask(const Data::FString& _text, const Data::MentionMap& _mentions, const QString& _assignee, bool _isThreadFeedMessage);

    public:
        enum class State
        {
            IDLE = 1,
            FETCHING = 2,
            INSERTING = 3,
        };
        // Whether an unload follows the insertion of pushed messages (Yes) or a fetch (No).
        enum class FromInserting
        {
            No = 0,
            Yes = 1,
        };
        enum class UnloadDirection
        {
            Top = 0,
            Bottom = 1,
        };
        using Clock = std::function<qint64()>;
        // Sees every insertion record as it goes to the messages area.
        using InsertionObserver = std::function<void(const WidgetsInsertion&)>;
        struct TopRow
        {
            qint64 id = -1;
            int y = 0;
        };
        using Widgets = std::vector<std::pair<Logic::MessageKey, QWidget*>>;

        // A page of an ordinary chat, as the chat area opens one.
        explicit HistoryControlPage(const QString& _aimId, QWidget* _parent = nullptr);
        HistoryControlPage(int _features, const Utils::ContactKey& _contact, const QString& _threadContext, qint64 _threadMessageId,
                           QWidget* _parent, QWidget* _host, int _mode);
        ~HistoryControlPage() override;

        bool isPageOpen() const { return open_; }
        void setPageOpen(bool _open) { open_ = _open; }
        void scrollTo(qint64 _id) { scrolledTo_ = _id; }
        qint64 scrolledTo() const { return scrolledTo_; }
        // The terms highlighted in the page's messages.
        void setMessageHighlights(const highlightsV& _highlights) { highlights_ = _highlights; }
        const highlightsV& messageHighlights() const { return highlights_; }
        bool isRecordingPtt() const { return false; }

        void clearSelecting() override { record(QStringLiteral("clearSelecting")); }
        void suspendVisibleItems() override { record(QStringLiteral("suspendVisibleItems")); }
        void pageLeave() override;
        void pageHidden() override;
        void setPinnedMessage(Data::MessageBuddySptr _message);
        void setUnreadBadgeText(const QString& _text) override;
        void resetMessageHighlights() override;
        void setHighlights(const highlightsV& _highlights) override;
        void setPrevChatButtonVisible(bool _visible) override;
        void setHeaderVisible(bool _visible) override;
        void initFor(qint64 _id, hist::scroll_mode_type _mode, FirstInit _firstInit) override;
        void open() override;
        QWidget* getTopWidget() const override;
        void pageOpen() override;
        void notifyVisibleItemsRead() override { record(QStringLiteral("notifyVisibleItemsRead")); }
        void updateWidgetsTheme() override;

        // What the messages area and its layout are asked to do by the chat area.
        void updateItemsVisibility() { record(QStringLiteral("updateItemsVisibility")); }
        void resetShiftingParams() { record(QStringLiteral("resetShiftingParams")); }
        // The application became active or inactive while this page is shown.
        void setUIActive(bool _active) { record(_active ? QStringLiteral("uiActive") : QStringLiteral("uiInactive")); }
        void setBotParameters(const std::optional<QString>& _params) { botParameters_ = _params; }
        const std::optional<QString>& botParameters() const { return botParameters_; }
        // The bot chat's history is empty, so the user has to start the bot first.
        bool needsBotStart() const { return needsBotStart_; }
        void setNeedsBotStart(bool _needed) { needsBotStart_ = _needed; }

        int features() const { return features_; }
        int mode() const { return mode_; }
        const QString& unreadBadgeText() const { return badgeText_; }
        bool isPrevChatButtonVisible() const { return prevChatButtonVisible_; }
        bool isHeaderVisible() const { return headerVisible_; }
        const QStringList& callsForTests() const { return calls_; }
        void clearCallsForTests() { calls_.clear(); }

        MessagesScrollArea* messagesArea() const { return messagesArea_; }
        HistoryButton* buttonDown() const { return buttonDown_; }
        // None on a scheduled page.
        HistoryButton* buttonMentions() const { return buttonMentions_; }
        QPoint buttonDownRestingPosition() const { return buttonDownCurrentPosition_; }
        QPoint buttonDownHiddenPosition() const { return buttonDownHidePosition_; }
        ChatNameHeader* header() const { return header_; }
        InputWidget* composer() const { return input_; }
        PinnedMessageWidget* pinnedWidget() const { return pinnedWidget_; }
        hist::MessageReader* messageReader() const { return reader_; }
        hist::History* history() const { return history_; }
        const Data::DlgState& dlgState() const { return dlgState_; }
        const QString& typingId() const { return typingId_; }

        State state() const { return state_; }
        bool isState(State _state) const { return state_ == _state; }
        bool isStateIdle() const { return isState(State::IDLE); }
        const std::optional<qint64>& newMessagesMarker() const { return newPlateId_; }
        void resetNewMessagesMarker() { newPlateId_.reset(); }
        // Opens the chat on a message, or only highlights it when it is on screen already.
        void scrollToMessage(qint64 _id);
        // The message row at the top of the viewport (partly hidden or not) and its top in the viewport.
        std::optional<TopRow> topVisibleRow() const;
        // How many rows the messages area holds, date plates included.
        int rowCount() const;
        void setInsertionObserverForTests(InsertionObserver _observer) { insertionObserver_ = std::move(_observer); }
        // Milliseconds since the epoch; the to-bottom button's slide steps by it.
        void setClockForTests(Clock _clock) { clock_ = std::move(_clock); }
        int buttonDownSlideState() const { return slideState_; }
        bool isButtonDownSliding() const;

        // Places the floating date plate and the round buttons over the messages area.
        void updateOverlaysGeometry();
        void positionPlaceholder();

    public Q_SLOTS:
        void scrollToBottom();
        void scrollToBottomByButton();
        void scrollMovedToBottom();
        void downPressed();
        void autoScroll(bool _enabled);
        void onUpdateHistoryPosition(int32_t _position, int32_t _offset);
        void onButtonDownMove();
        void onWallpaperChanged(const Utils::ContactKey& _key);

        void sourceReadyHist(int64_t _messId, hist::scroll_mode_type _scrollMode);
        void updatedBuddies(const Data::MessageBuddies& _buddies);
        void insertedBuddies(const Data::MessageBuddies& _buddies);
        void deleted(const Data::MessageBuddies& _buddies);
        void pendingResolves(const Data::MessageBuddies& _inView, const Data::MessageBuddies& _all);
        void clearAll();
        void emptyHistory();
        void fetch(hist::FetchDirection _direction);
        void canFetchMore(hist::FetchDirection _direction);
        void onReachedFetchingDistance(bool _isMoveToBottomIfNeed);
        void onNewMessagesReceived(const QVector<qint64>& _ids);
        void onNewMessageAdded(const QString& _aimId);
        void removeWidget(const Logic::MessageKey& _key);

    private Q_SLOTS:
        void changeDlgState(const Data::DlgState& _state);
        void updateChatPlaceholder() {}
        void onStartBot() { record(QStringLiteral("startBot")); }

    protected:
        void resizeEvent(QResizeEvent* _event) override;
        bool eventFilter(QObject* _object, QEvent* _event) override;

    private:
        void record(const QString& _call) { calls_.push_back(_call); }
        void connectMessageFlow();
        Widgets makeWidgets(const Data::MessageBuddies& _buddies, int _width);
        void insertWidgets(WidgetsInsertion& _insertion);
        void unload(FromInserting _fromInserting, UnloadDirection _direction);
        void wireItem(QWidget* _widget);
        // Whether the user cannot be looking at this page's newest messages now.
        bool isUnseen(bool _withConnectionState) const;
        int bottomScrollModeForPushed() const;
        // True when no item was shown for the key.
        bool removeItemOfKey(const Logic::MessageKey& _key);
        void removeItemsOfKeys(const QVector<Logic::MessageKey>& _keys);
        void scrollToKey(const Logic::MessageKey& _key, int _mode);
        bool isViewportAwayFromBottom() const;
        // Makes this page the one whose top row the automation query reports.
        void answerAutomationTop();
        void setState(State _state, const char* _where);
        void positionButtons();
        void connectSignals();
        // The page stops being the open one: the reader stops marking messages read.
        void leaveWorker();
        // Each row's delivery mark from the stored dialog state (one-to-one) or from the chat
        // heads (group), newest row first.
        void setReadMarks();
        void setGroupReadMarks();

        QString wallpaperId_ = QStringLiteral("-1");
        uint wallpaperHash_ = 0;
        Styling::ThemeChecker themeChecker_;
        TypingWidget* typingWidget_ = nullptr;
        MessagesScrollArea* messagesArea_ = nullptr;
        MessagesWidgetEventFilter* eventFilter_ = nullptr;
        QString threadContext_;
        qint64 threadMessageId_ = -1;
        Data::DlgState dlgState_;
        ServiceMessageItem* dateItem_ = nullptr;
        TopWidget* topWidget_ = nullptr;
        ChatNameHeader* header_ = nullptr;
        MentionCompleter* mentionCompleter_ = nullptr;
        PinnedMessageWidget* pinnedWidget_ = nullptr;
        HistoryButton* buttonDown_ = nullptr;
        HistoryButton* buttonMentions_ = nullptr;
        QPoint buttonDownCurrentPosition_;
        QPoint buttonDownHidePosition_;
        QTimer* buttonDownTimer_ = nullptr;
        QTimer* typingTimer_ = nullptr;
        QTimer* lookingTimer_ = nullptr;
        QString typingId_;
        Heads::HeadContainer* heads_ = nullptr;
        hist::MessageReader* reader_ = nullptr;
        hist::History* history_ = nullptr;
        ActiveCallPlate* callPlate_ = nullptr;
        QWidget* placeholderContainer_ = nullptr;
        ChatPlaceholder* placeholder_ = nullptr;
        QTimer* placeholderTimer_ = nullptr;
        InputWidget* input_ = nullptr;

        bool open_ = false;
        qint64 scrolledTo_ = -1;
        highlightsV highlights_;
        std::optional<QString> botParameters_;
        bool needsBotStart_ = false;
        int features_ = 0;
        int mode_ = 0;
        QString badgeText_;
        bool prevChatButtonVisible_ = false;
        bool headerVisible_ = false;
        QStringList calls_;

        State state_ = State::IDLE;
        // 0 at rest, -1 sliding in, 1 sliding out; progress 0 is the resting position, 1 the hidden one
        int slideState_ = 0;
        double slideProgress_ = 0.0;
        qint64 lastSlideTick_ = 0;
        Clock clock_;

        std::optional<qint64> newPlateId_;
        QElapsedTimer transitionTimer_;
        bool strangerActed_ = false;
        bool addReactionPlateActive_ = false;
        InsertionObserver insertionObserver_;
    };

    QDebug operator<<(QDebug _debug, HistoryControlPage::State _state);

    // The one place where the chat area makes a chat's history page.
    HistoryControlPage* makeHistoryControlPage(const Utils::ContactKey& _key, int _features, int _mode, QWidget* _parent,
                                               QWidget* _host = nullptr);
} // namespace Ui
