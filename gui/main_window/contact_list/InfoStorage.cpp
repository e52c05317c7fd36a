#include "gui/main_window/contact_list/InfoStorage.h"

namespace Logic
{
    InfoStorage::InfoStorage(QObject* _parent) : QObject(_parent) {}

    void InfoStorage::setContactDeleted(const QString& _aimId, bool _deleted)
    {
        if (_deleted)
            deletedContacts_.insert(_aimId);
        else
            deletedContacts_.remove(_aimId);
    }
} // namespace Logic
