#include "gui/main_window/contact_list/ServiceContacts.h"

#include <QStringList>

namespace Logic
{
    namespace ServiceContacts
    {
        bool isServiceContact(const QString& _aimId)
        {
            static const QStringList ids = {
                QStringLiteral("~threads~"),
                QStringLiteral("~tasks~"),
            };
            return ids.contains(_aimId);
        }
    } // namespace ServiceContacts
} // namespace Logic
