#include "gui/main_window/contact_list/ServiceContacts.h"

#include <QCoreApplication>
#include <QStringList>

namespace Logic
{
    namespace ServiceContacts
    {
        bool isServiceContact(const QString& _aimId)
        {
            return _aimId == threadsId() || _aimId == tasksId();
        }

        QString getServiceName(ContactType _type)
        {
            switch (_type)
            {
            case ContactType::ThreadsFeed:
                return QCoreApplication::translate("contact_list", "Threads");
            case ContactType::Tasks:
                return QCoreApplication::translate("contact_list", "Tasks");
            }
            return QString();
        }
    } // namespace ServiceContacts
} // namespace Logic
