#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QHash>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include "gui/main_window/EscapeCancellable.h"
#include "gui/main_window/input_widget/InputWidgetFeatures.h"
#include "gui/main_window/input_widget/InputWidgetState.h"
#include "gui/main_window/input_widget/InputWidgetUtils.h"
#include "gui/types/fstring.h"
#include "gui/types/message.h"

class QGraphicsOpacityEffect;
class QLabel;
class QStackedWidget;

namespace Utils
{
    struct ContactKey;
}

namespace Ui
{
    class TextEditEx;
    class HistoryTextEdit;
    class InputPanelMain;
    class InputPanelDisabled;
    class InputPanelReadonly;
    class InputPanelPtt;
    class InputPanelMultiselect;
    class QuotesWidget;
    class SubmitButton;
    class HistoryControlPage;
    class MentionCompleter;
    enum class DisabledReason;
    enum class ReadonlyPanelState;
    enum class ClickType;

    enum class UpdateMode
    {
        Force = 0,
        IfChanged = 1,
    };

    // Fades the old panel's picture out while the height moves to the new panel's.
    class TransitionAnimation : public QVariantAnimation
    {
        Q_OBJECT

    public:
        explicit TransitionAnimation(QObject* _parent);

        int fromHeight_ = 0;
        int toHeight_ = 0;
        QGraphicsOpacityEffect* effect_ = nullptr;
    };

    // The composer below a chat: a stack of panels chosen from the chat's conditions, the submit
    // button floating over them, and the chat's unsent work kept in a state that outlives it.
    class InputWidget : public QWidget, public IEscapeCancellable
    {
        Q_OBJECT

    Q_SIGNALS:
        void editFocusIn();
        void editFocusOut(Qt::FocusReason _reason);
        void heightChanged();
        void viewChanged(Ui::InputView _view);
        void startPttRecording();
        void sendMessage(const QString& _contact);
        void inputTyped();
        void quotesCountChanged(int _count);

    public:
        enum class SetHistoryPolicy
        {
            AddToHistory = 0,
            DontAddToHistory = 1,
        };

        InputWidget(const QString& _contact, bool _scheduled, QWidget* _parent, int _features, QWidget* _backdropSource,
                    InputWidgetMode _mode);
        // A plain chat composer without features.
        InputWidget(QWidget* _parent, const QString& _contact);
        ~InputWidget() override;

        const QString& contact() const { return contact_; }
        bool isScheduled() const { return scheduled_; }
        int features() const { return features_; }
        InputWidgetMode mode() const { return mode_; }

        InputWidgetState& state();
        const InputWidgetState& state() const;

        // Lets a bare text edit stand for the main panel's.
        void setTextEdit(TextEditEx* _edit);
        Data::FString getInputText() const;
        bool isInputEmpty() const;
        bool hasText() const;
        bool isInputFocused() const;
        bool isQuotesVisible() const;
        int quotesCount() const;
        bool isEditing() const;
        bool canInput() const;
        bool hasChatWallpaper() const;
        bool isActive() const { return active_; }
        // 0 for no limit; the Edit view limits an edit to what one message takes
        int maxInputLength() const { return maxInputLength_; }

        void updateStyle();
        void setActive(bool _active);
        void focusInput();
        void enableInput();
        void setInputEnabled(bool _enabled);
        void setChildrenFocusEnabled(QWidget* _widget, bool _enable);
        int savedFocusPolicyCount() const { return savedFocus_.size(); }
        void focusCurrentPanel();
        QWidget* mainPanelFocusWidget() const;
        QWidget* pttFocusWidget() const;
        void updateTabOrder();
        void setAttachPopupParent(QWidget* _parent);
        void setHistoryControlPage(HistoryControlPage* _page);
        HistoryControlPage* historyControlPage() const;
        void setMentionCompleter(MentionCompleter* _completer);
        void setThreadParentChat(const QString& _chatId);
        const QString& threadParentChat() const { return threadParentChat_; }

        void updateSubmitState(bool _animated = true);
        void setInputHeight(int _height);
        void updateInputHeight();

        // the view state machine
        void setView(InputView _view, UpdateMode _mode = UpdateMode::IfChanged, SetHistoryPolicy _policy = SetHistoryPolicy::AddToHistory);
        void restorePreviousView();
        void loadInputState();
        QWidget* currentPanel() const;
        void showMainPanel(bool _immediate = true);
        // Kept for callers that built the panel on demand; the composer's own features hold.
        InputPanelMain* showMainPanel(int _features, int _mode);
        void showDisabledPanel(DisabledReason _reason);
        void showReadonlyPanel(ReadonlyPanelState _state);
        void showPttPanel(bool _immediate);
        void showMultiselectPanel();
        void setCurrentPanel(QWidget* _panel);
        void setPttState(std::optional<int> _recordingMode);
        void closePttPanel();
        // Enters the voice view and starts recording; _recordingMode: 0 held by the mouse, 1 by
        // the keyboard, 2 hands-free. Without a microphone the user is told so instead.
        void beginPttRecording(int _recordingMode);
        void stopPttRecording();

        InputPanelMain* mainPanel() const { return mainPanel_; }
        InputPanelDisabled* disabledPanel() const { return disabledPanel_; }
        InputPanelReadonly* readonlyPanel() const { return readonlyPanel_; }
        InputPanelPtt* pttPanel() const { return pttPanel_; }
        InputPanelMultiselect* multiselectPanel() const { return multiselectPanel_; }
        QuotesWidget* quotesWidget() const { return quotesWidget_; }
        SubmitButton* submitButton() const { return submit_; }
        QStackedWidget* stack() const { return stack_; }
        TransitionAnimation* transition() const { return transition_; }
        QLabel* transitionSnapshot() const { return snapshot_; }
        std::optional<int> recordingMode() const;

        // Shows or hides the quotes bar by whether the state holds quotes.
        void showQuotes();
        void hideQuotes();

        // sending
        void send();
        void onSubmitClicked(Ui::ClickType _type);
        void sendOrSchedule();
        Data::MessageBuddy makeMessage(const Data::FStringView& _text) const;
        void postSendStatistics();
        void sendPtt();
        // Puts a text into the composer from code; _cursorPos is kept when it lies inside the text.
        void setInputText(const Data::FString& _text, std::optional<int> _cursorPos = std::nullopt);
        // Where sends read the time; tests put a fake clock here (milliseconds since the epoch),
        // an empty function brings the system clock back.
        static void setClockForTests(std::function<qint64()> _msecsSinceEpoch);

    public Q_SLOTS:
        void forceUpdateView();
        void clear();
        void clearInputText();
        void clearFiles();
        void clearQuotes();
        void clearMentions();
        void clearEdit();
        void chatRoleChanged(const QString& _contact);
        void onContactChanged(const QString& _contact);
        void onRecvPermitDeny();
        void quote(const Data::QuotesVec& _quotes);
        void createTask(const Data::FString& _text, const Data::MentionMap& _mentions, const QString& _assignee, bool _isThreadFeedMessage);
        void onContactDeletedStateChanged(const QString& _aimId);
        void ignoreListChanged();
        void onScheduledMessagesCountChanged(const QString& _contact);
        void onChildWidgetClicked();
        void onChildButtonClicked();
        void onChildButtonClickedWithButtons();
        void textChanged();
        void enterPressed();
        void statsMessageEnter();
        void statsMessageSend();
        void onScheduledDialogSetTime();
        void onSubmitLongPressed();
        void onSubmitLongTapped();
        void onPttRemoved();

    protected:
        bool eventFilter(QObject* _object, QEvent* _event) override;
        void childEvent(QChildEvent* _event) override;
        void resizeEvent(QResizeEvent* _event) override;

    private:
        void createSubmitButton();
        void placeSubmitButton();
        void activateFromChild();
        void connectChild(QWidget* _widget);
        void ensureTransition();
        int panelHeight(InputView _view) const;
        QWidget* panelOf(InputView _view) const;
        bool isBotChat() const;
        bool isRoleReadonly() const;
        void clearUndoStack();
        void applyStateText();
        void setStyledMode(StyledInputElement* _element) const;

        QHash<QWidget*, Qt::FocusPolicy> savedFocus_;
        QString contact_;
        bool scheduled_ = false;
        QString threadParentChat_;
        QWidget* backdropSource_ = nullptr;
        QuotesWidget* quotesWidget_ = nullptr;
        QStackedWidget* stack_ = nullptr;
        InputPanelMain* mainPanel_ = nullptr;
        InputPanelDisabled* disabledPanel_ = nullptr;
        InputPanelReadonly* readonlyPanel_ = nullptr;
        InputPanelPtt* pttPanel_ = nullptr;
        InputPanelMultiselect* multiselectPanel_ = nullptr;
        QPointer<TextEditEx> textEdit_;
        SubmitButton* submit_ = nullptr;
        std::shared_ptr<InputWidgetState> state_;
        QLabel* snapshot_ = nullptr;
        TransitionAnimation* transition_ = nullptr;
        bool focusSubmitOnPtt_ = false;
        int recordingMode_ = 0;
        bool recordingModeSet_ = false;
        int features_ = 0;
        QPointer<HistoryControlPage> page_;
        QPointer<MentionCompleter> mentionCompleter_;
        bool active_ = false;
        InputWidgetMode mode_ = InputWidgetMode::Chat;
        bool inputEnabledMark_ = false;
        int maxInputLength_ = 0;
    };

    // The state-container key of a composer: the scheduled-messages page keeps a record of its own.
    std::uint8_t inputStateKind(InputWidgetMode _mode, bool _scheduled);

    const std::vector<InputWidget*>& getInputWidgets();
    InputWidget* findInputWidgetInMode();
    InputWidget* findVisibleChatInputWidget();
    void updateInputWidgetsTabOrder();
    // "chat", "group" or "channel", for statistics
    QString getChatTypeString(const QString& _contact);
} // namespace Ui

Q_DECLARE_METATYPE(Ui::InputView)
