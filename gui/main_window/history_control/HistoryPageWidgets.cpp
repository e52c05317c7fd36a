#include "gui/main_window/history_control/HistoryPageWidgets.h"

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
} // namespace Ui
