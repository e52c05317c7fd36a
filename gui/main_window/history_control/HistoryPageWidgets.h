#pragma once

#include <QLabel>
#include <QStackedWidget>
#include <QWidget>

#include "gui/types/contact_key.h"
#include "gui/types/fstring.h"
#include "gui/types/message.h"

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
} // namespace Ui
