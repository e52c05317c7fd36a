#include <QCoreApplication>

#include "common.shared/config/config.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/controls/MultipleOptionsWidget.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/contact_list/AddContactDialogs.h"
#include "gui/utils/InterConnector.h"

namespace Ui
{
    void sendAddContactStats(const Utils::AddContactDialogs::Initiator& _initiator)
    {
        auto dispatcher = getDispatcher();
        if (!dispatcher)
            return;
        switch (_initiator)
        {
        case Utils::AddContactDialogs::From_Recents:
            dispatcher->sendStatsEvent(54000, {});
            break;
        case Utils::AddContactDialogs::From_ContactList:
            dispatcher->sendStatsEvent(54001, {{"from", "contacts"}});
            break;
        case Utils::AddContactDialogs::From_Chat:
            dispatcher->sendStatsEvent(54001, {{"from", "chats"}});
            break;
        default:
            break;
        }
    }

    void showAddContactPrompt(const Utils::AddContactDialogs::Initiator& _initiator)
    {
        const bool nicknames = config::get().is_on(config::features::has_nicknames);
        auto options = new MultipleOptionsWidget(
            nullptr, {{QStringLiteral(":/add_by_phone"), QCoreApplication::translate("add_widget", "Phone number")},
                      {QStringLiteral(":/add_by_nick"), nicknames ? QCoreApplication::translate("add_widget", "Nickname")
                                                                  : QCoreApplication::translate("add_widget", "Email")}});
        GeneralDialog dialog(options, Utils::InterConnector::instance().getMainWindow());
        dialog.addLabel(nicknames ? QCoreApplication::translate("add_widget", "Add contact by phone or nickname?")
                                  : QCoreApplication::translate("add_widget", "Add contact by phone or email?"),
                        Qt::AlignLeft | Qt::AlignTop, -1);
        dialog.addCancelButton(QCoreApplication::translate("report_widget", "Cancel"), true);
        if (!dialog.execute())
            return;

        if (options->selectedIndex() == 1)
            Q_EMIT Utils::InterConnector::instance().addByNick();
        else if (options->selectedIndex() == 0)
            Utils::showAddNewContactDialog(QString(), QString(), {}, _initiator);
    }
} // namespace Ui
