#pragma once

#include <QLabel>
#include <QStackedWidget>
#include <QWidget>

#include "gui/main_window/EscapeCancellable.h"
#include "gui/types/contact_key.h"
#include "gui/types/fstring.h"
#include "gui/types/message.h"
#include "gui/types/quote.h"

// The chat page's smaller neighbours as far as the page itself needs them: each keeps the calls
// the page makes, and shows nothing or only the chat's name until it is built for real.
namespace Ui
{
    class TypingWidget : public QWidget
    {
        Q_OBJECT

    public:
        TypingWidget(QWidget* _parent, const QString& _aimId, bool _scheduled);
    };

    class PinnedMessageWidget : public QWidget
    {
        Q_OBJECT

    public:
        PinnedMessageWidget(QWidget* _parent, const QString& _aimId);
        void clear() { message_.reset(); }
        // False: nothing is shown for a pinned message yet.
        bool setMessage(Data::MessageBuddySptr _message);
        bool isBannerVisible() const { return false; }

    private:
        Data::MessageBuddySptr message_;
    };

    class ActiveCallPlate : public QWidget
    {
        Q_OBJECT

    public:
        ActiveCallPlate(const QString& _aimId, QWidget* _parent);
    };

    class ChatPlaceholder : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void resized();

    public:
        ChatPlaceholder(QWidget* _parent, const QString& _aimId, bool _scheduled);

    protected:
        void resizeEvent(QResizeEvent* _event) override;
    };

    // A header line with the chat's display name.
    class ChatNameHeader : public QLabel
    {
        Q_OBJECT

    Q_SIGNALS:
        void switchToPrevDialog(bool _byKeyboard);

    public:
        ChatNameHeader(const QString& _aimId, QWidget* _parent);
        void setUnreadBadgeText(const QString& _text) { badgeText_ = _text; }
        const QString& unreadBadgeText() const { return badgeText_; }
        void setPrevChatButtonVisible(bool _visible) { prevChatButtonVisible_ = _visible; }
        bool isPrevChatButtonVisible() const { return prevChatButtonVisible_; }
        const QString& aimId() const { return aimId_; }

    private:
        QString aimId_;
        QString badgeText_;
        bool prevChatButtonVisible_ = false;
    };

    class DialogHeaderPanel : public ChatNameHeader
    {
        Q_OBJECT

    public:
        DialogHeaderPanel(const QString& _aimId, QWidget* _parent) : ChatNameHeader(_aimId, _parent) {}
    };

    class ScheduledHeaderPanel : public ChatNameHeader
    {
        Q_OBJECT

    public:
        ScheduledHeaderPanel(const QString& _aimId, QWidget* _parent) : ChatNameHeader(_aimId, _parent) {}
    };

    class ThreadHeaderPanel : public ChatNameHeader
    {
        Q_OBJECT

    public:
        ThreadHeaderPanel(const QString& _aimId, QWidget* _parent, const QString& _threadContext, qint64 _threadMessageId);
        const QString& threadContext() const { return threadContext_; }
        qint64 threadMessageId() const { return threadMessageId_; }

    private:
        QString threadContext_;
        qint64 threadMessageId_ = -1;
    };

    class SelectionPanel : public QWidget
    {
        Q_OBJECT

    public:
        SelectionPanel(const QString& _aimId, QWidget* _parent);
    };

    // The page's header and, while messages are selected, the selection panel in its place.
    class TopWidget : public QStackedWidget
    {
        Q_OBJECT

    public:
        enum Widgets
        {
            Main = 0,
            Selection = 1,
        };

        explicit TopWidget(QWidget* _parent);
    };

    // The message composer's place under the messages: 52 high, keeping what the page gives it.
    class PageComposer : public QWidget, public IEscapeCancellable
    {
        Q_OBJECT

    Q_SIGNALS:
        void startPttRecording();
        void inputTyped();
        void needSuggets(const QString& _text, const QPoint& _pos);
        void hideSuggets();
        void sendMessage(const QString& _contact);
        void viewChanged(int _view, bool _animated);
        void smilesMenuSignal(bool _fromKeyboard);
        void quotesCountChanged(int _count);
        void editFocusOut(Qt::FocusReason _reason);

    public:
        static constexpr int fixedHeight = 52;

        PageComposer(const QString& _aimId, bool _scheduled, QWidget* _parent, int _features, QWidget* _host, int _mode);

        const QString& aimId() const { return aimId_; }
        bool isScheduled() const { return scheduled_; }
        int features() const { return features_; }
        int mode() const { return mode_; }
        QWidget* host() const { return host_; }

        void setThreadParentChat(const QString& _parent) { threadParentChat_ = _parent; }
        const QString& threadParentChat() const { return threadParentChat_; }
        void setHistoryPage(QWidget* _page) { page_ = _page; }
        QWidget* historyPage() const { return page_; }
        void setMentionCompleter(QWidget* _completer) { completer_ = _completer; }
        QWidget* mentionCompleter() const { return completer_; }
        void addQuotes(const Data::QuotesVec& _quotes) { quotes_ += _quotes; }
        const Data::QuotesVec& quotes() const { return quotes_; }
        void createTask(const Data::FString& _text, const Data::MentionMap& _mentions, const QString& _assignee, bool _isThreadFeedMessage);
        int createdTasks() const { return createdTasks_; }
        void setFocusOnInput() { setFocus(Qt::OtherFocusReason); }
        // The point over which popups of the composer (mentions) end.
        QPoint tooltipArrowPosition() const { return mapToGlobal(QPoint(width() / 2, 0)); }

    private:
        QString aimId_;
        bool scheduled_ = false;
        int features_ = 0;
        int mode_ = 0;
        QWidget* host_ = nullptr;
        QString threadParentChat_;
        QWidget* page_ = nullptr;
        QWidget* completer_ = nullptr;
        Data::QuotesVec quotes_;
        int createdTasks_ = 0;
    };
} // namespace Ui
