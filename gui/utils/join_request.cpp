#include "gui/utils/join_request.h"

#include <QCoreApplication>

#include "gui/core_dispatcher.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/utils/dialog_utils.h"
#include "gui/utils/gui_coll_helper.h"

namespace Utils
{
    bool cancelJoinRequest(const QString& _chatId)
    {
        if (_chatId.isEmpty())
            return false;
        const bool channel = Logic::GetContactListModel()->isChannel(_chatId);
        const QString text =
            channel
                ? QCoreApplication::translate("popup_window", "After canceling the request, the channel will disappear from the chat list")
                : QCoreApplication::translate("popup_window", "After canceling the request, the group will disappear from the chat list");
        const bool confirmed =
            getConfirmation(QCoreApplication::translate("popup_window", "Cancel"), QCoreApplication::translate("popup_window", "Yes"), text,
                            QCoreApplication::translate("popup_window", "Cancel request?"));
        if (!confirmed)
            return false;
        if (auto dispatcher = Ui::getDispatcher())
        {
            Ui::gui_coll_helper collection(dispatcher->createCollection(), true);
            collection.set_value_as_qstring("sn", _chatId);
            dispatcher->postMessageToCore("livechat/join/cancel", collection.get());
        }
        return true;
    }
} // namespace Utils
