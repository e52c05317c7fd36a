#pragma once

#include <functional>

#include <QMetaType>
#include <QString>

namespace Utils::AddContactDialogs
{
    // Where the add-contact action started.
    enum Initiator : int
    {
        From_Recents = 0,
        From_ContactList = 1,
        From_Chat = 2,
    };
} // namespace Utils::AddContactDialogs

Q_DECLARE_METATYPE(Utils::AddContactDialogs::Initiator)

namespace Ui
{
    // Asks whether to add a contact by phone or by nickname (e-mail) and opens what was chosen.
    void showAddContactPrompt(const Utils::AddContactDialogs::Initiator& _initiator);
    // The statistics event of the opened add-contact screen; none for an unknown initiator.
    void sendAddContactStats(const Utils::AddContactDialogs::Initiator& _initiator);
} // namespace Ui

namespace Utils
{
    // The modal "New contact" form; returns once it has closed. _callback (may be empty) runs
    // after the contact has gone to the address book and the form has closed.
    void showAddNewContactDialog(const QString& _name, const QString& _phone, std::function<void()> _callback,
                                 AddContactDialogs::Initiator _initiator);
} // namespace Utils
