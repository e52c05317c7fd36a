#include <QCoreApplication>
#include <QLoggingCategory>

#include "gui/cache/FriendlyContainer.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/utils/dialog_utils.h"
#include "gui/utils/gui_coll_helper.h"

namespace contact_list_actions_detail
{
    Q_LOGGING_CATEGORY(contactListActionsLog, "contact_list")
}

namespace Logic
{
    void ContactListModel::joinLiveChat(const QString& _stamp, bool _silent)
    {
        if (_stamp.isEmpty())
            return;
        qCInfo(contact_list_actions_detail::contactListActionsLog).noquote()
            << QStringLiteral("join live chat %1, silent: %2").arg(_stamp, _silent ? QStringLiteral("true") : QStringLiteral("false"));
        auto dispatcher = Ui::getDispatcher();
        if (!dispatcher)
            return;
        Ui::gui_coll_helper collection(dispatcher->createCollection(), true);
        collection.set_value_as_qstring("stamp", _stamp);
        dispatcher->postMessageToCore("livechat/join", collection.get());
    }

    void ContactListModel::ignoreContact(const QString& _aimId, bool _ignore)
    {
        auto dispatcher = Ui::getDispatcher();
        if (_aimId.isEmpty() || !dispatcher)
            return;
        Ui::gui_coll_helper collection(dispatcher->createCollection(), true);
        collection.set_value_as_qstring("contact", _aimId);
        collection.set_value_as_bool("ignore", _ignore);
        dispatcher->postMessageToCore("contacts/ignore", collection.get());
    }

    bool ContactListModel::unblockContact(const QString& _aimId)
    {
        const bool confirmed = Utils::getConfirmation(
            QCoreApplication::translate("popup_window", "Cancel"), QCoreApplication::translate("popup_window", "Yes"),
            QCoreApplication::translate("popup_window", "Are you sure you want to delete user from ignore list?"),
            GetFriendlyContainer()->getFriendly(_aimId));
        if (confirmed)
            ignoreContact(_aimId, false);
        return confirmed;
    }
} // namespace Logic
