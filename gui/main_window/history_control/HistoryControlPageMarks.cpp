// The delivery and read marks of the chat page's messages: after every dialog state of the chat
// each row learns whether its message is pending, sent, delivered or read by the peer.
#include "gui/main_window/history_control/HistoryControlPage.h"

#include "common.shared/utils/chat_id.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/history_control/ChatEventItem.h"
#include "gui/main_window/history_control/HeadContainer.h"
#include "gui/main_window/history_control/HistoryControlPageItem.h"
#include "gui/main_window/history_control/MessagesScrollArea.h"
#include "gui/main_window/history_control/VoipEventItem.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"

namespace history_page_marks_detail
{
    // The rows that carry a mark: chat events count, date plates and the new-messages plate do
    // not, and neither do the widgets inside a row.
    Ui::HistoryControlPageItem* markableItem(QWidget* _widget)
    {
        auto item = qobject_cast<Ui::HistoryControlPageItem*>(_widget);
        if (!item)
            return nullptr;
        if (item->isServiceItem() && !qobject_cast<Ui::ChatEventItem*>(item))
            return nullptr;
        return item;
    }

    bool isMessageOrCall(const Ui::HistoryControlPageItem* _item)
    {
        return qobject_cast<const Ui::ComplexMessage::ComplexMessageItem*>(_item) || qobject_cast<const Ui::VoipEventItem*>(_item);
    }
} // namespace history_page_marks_detail

namespace Ui
{
    void HistoryControlPage::changeDlgState(const Data::DlgState& _state)
    {
        if (!_state.aimId.isEmpty() && _state.aimId != aimId())
            return;

        dlgState_ = _state;
        if (common::utils::isChat(aimId()))
        {
            setGroupReadMarks();
            updateChatPlaceholder();
        }
        else
        {
            setReadMarks();
        }
    }

    void HistoryControlPage::setReadMarks()
    {
        using namespace history_page_marks_detail;
        const auto theirsRead = dlgState_.theirsLastRead;
        const auto theirsDelivered = dlgState_.theirsLastDelivered;
        // the newest message the peer has read, or the newest incoming one, shows the read mark
        HistoryControlPageItem* remembered = nullptr;
        messagesArea_->enumerateWidgets(
            [&](QWidget* _widget, bool)
            {
                auto item = markableItem(_widget);
                if (!item)
                    return true;
                const bool outgoing = isMessageOrCall(item) && item->isOutgoing();
                const auto id = item->getId();
                const bool hasId = id != -1;
                const bool read = hasId && id <= theirsRead;
                const bool delivered = hasId && id <= theirsDelivered;

                if (!remembered && ((outgoing && read) || (!outgoing && !qobject_cast<ChatEventItem*>(item))))
                {
                    remembered = item;
                    return true;
                }
                if (!outgoing)
                    item->setLastStatus(LastStatus::None);
                else if (!hasId)
                    item->setLastStatus(LastStatus::Pending);
                else if (read)
                    item->setLastStatus(LastStatus::None);
                else if (delivered)
                    item->setLastStatus(LastStatus::DeliveredToPeer);
                else
                    item->setLastStatus(remembered ? LastStatus::None : LastStatus::DeliveredToServer);
                return true;
            },
            false);
        if (remembered)
            remembered->setLastStatus(LastStatus::Read);
    }

    void HistoryControlPage::setGroupReadMarks()
    {
        using namespace history_page_marks_detail;
        // the newest message any member has reached
        const auto& heads = heads_->getHeads();
        const std::optional<qint64> readPosition = heads.isEmpty() ? std::nullopt : std::optional<qint64>(heads.lastKey());
        const bool channel = Logic::GetContactListModel()->isChannel(aimId());
        bool stopped = false;
        messagesArea_->enumerateWidgets(
            [&](QWidget* _widget, bool)
            {
                auto item = markableItem(_widget);
                if (!item)
                    return true;
                if (qobject_cast<ChatEventItem*>(item))
                {
                    item->setLastStatus(LastStatus::None);
                    return true;
                }
                const auto& record = item->buddy();
                // a channel's posts are everyone's; only the user's scheduled ones are theirs
                const bool outgoing = isMessageOrCall(item) && record.isOutgoing() && (!channel || record.scheduled);
                stopped = stopped || !outgoing;
                if (stopped)
                {
                    item->setLastStatus(LastStatus::None);
                    return true;
                }
                const auto id = item->getId();
                if (id == -1)
                    item->setLastStatus(LastStatus::Pending);
                else if (!readPosition || id > *readPosition)
                    item->setLastStatus(LastStatus::DeliveredToPeer);
                else if (qobject_cast<ComplexMessage::ComplexMessageItem*>(item) && record.scheduled && record.isFailed())
                    item->setLastStatus(LastStatus::Failed);
                else
                    item->setLastStatus(LastStatus::None);
                return true;
            },
            false);
    }
} // namespace Ui
