#include "gui/main_window/history_control/HistoryPageWidgets.h"

#include "common.shared/utils/testing.h"
#include "gui/cache/FriendlyContainer.h"
#include "gui/utils/utils.h"

namespace Ui
{
    TypingWidget::TypingWidget(QWidget* _parent, const QString&, bool) : QWidget(_parent)
    {
        hide();
    }

    PinnedMessageWidget::PinnedMessageWidget(QWidget* _parent, const QString&) : QWidget(_parent)
    {
        hide();
    }

    bool PinnedMessageWidget::setMessage(Data::MessageBuddySptr _message)
    {
        message_ = std::move(_message);
        return false;
    }

    ActiveCallPlate::ActiveCallPlate(const QString&, QWidget* _parent) : QWidget(_parent)
    {
        hide();
    }

    ChatPlaceholder::ChatPlaceholder(QWidget* _parent, const QString&, bool) : QWidget(_parent)
    {
        hide();
    }

    void ChatPlaceholder::resizeEvent(QResizeEvent* _event)
    {
        QWidget::resizeEvent(_event);
        Q_EMIT resized();
    }

    ChatNameHeader::ChatNameHeader(const QString& _aimId, QWidget* _parent) : QLabel(_parent), aimId_(_aimId)
    {
        setText(Logic::GetFriendlyContainer()->getFriendly(_aimId));
        setContentsMargins(Utils::scaleValue(16), 0, Utils::scaleValue(16), 0);
        setFixedHeight(Utils::scaleValue(56));
    }

    ThreadHeaderPanel::ThreadHeaderPanel(const QString& _aimId, QWidget* _parent, const QString& _threadContext, qint64 _threadMessageId)
        : ChatNameHeader(_aimId, _parent), threadContext_(_threadContext), threadMessageId_(_threadMessageId)
    {
    }

    SelectionPanel::SelectionPanel(const QString&, QWidget* _parent) : QWidget(_parent) {}

    TopWidget::TopWidget(QWidget* _parent) : QStackedWidget(_parent) {}

    PageComposer::PageComposer(const QString& _aimId, bool _scheduled, QWidget* _parent, int _features, QWidget* _host, int _mode)
        : QWidget(_parent), IEscapeCancellable(this), aimId_(_aimId), scheduled_(_scheduled), features_(_features), mode_(_mode),
          host_(_host)
    {
        setFixedHeight(Utils::scaleValue(fixedHeight));
        setFocusPolicy(Qt::StrongFocus);
        Testing::markForAutomation(this, QStringLiteral("AS ChatInput InputWidget"));
    }

    void PageComposer::createTask(const Data::FString&, const Data::MentionMap&, const QString&, bool)
    {
        ++createdTasks_;
    }
} // namespace Ui
