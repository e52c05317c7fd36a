#pragma once

#include <QString>

namespace Logic
{
    namespace ServiceContacts
    {
        // The kinds of built-in pseudo chats.
        enum class ContactType
        {
            ThreadsFeed = 0,
            Tasks = 1,
        };

        // The id of the threads feed row.
        inline QString threadsId()
        {
            return QStringLiteral("~threads~");
        }
        inline QString tasksId()
        {
            return QStringLiteral("~tasks~");
        }

        // The built-in pseudo chats of the chat list ("~threads~" and the like).
        bool isServiceContact(const QString& _aimId);
        // The translated name of a service row; empty for an unknown kind.
        QString getServiceName(ContactType _type);
    } // namespace ServiceContacts
} // namespace Logic
