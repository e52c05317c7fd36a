#pragma once

#include <QString>

namespace Logic
{
    namespace ServiceContacts
    {
        // The built-in pseudo chats of the chat list ("~threads~" and the like).
        bool isServiceContact(const QString& _aimId);
    } // namespace ServiceContacts
} // namespace Logic
