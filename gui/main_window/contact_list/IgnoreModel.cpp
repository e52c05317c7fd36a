#include "gui/main_window/contact_list/IgnoreModel.h"

#include "gui/main_window/contact_list/ContactListModel.h"

namespace Logic
{
    void IgnoreModel::setIgnored(const QString& _aimId, bool _ignored)
    {
        const bool was = ignored_.contains(_aimId);
        if (was == _ignored)
            return;
        if (_ignored)
            ignored_.insert(_aimId);
        else
            ignored_.remove(_aimId);
        Q_EMIT changed();
    }

    void IgnoreModel::setList(const QVector<QString>& _aimIds)
    {
        list_ = _aimIds;
        ignored_ = QSet<QString>(_aimIds.begin(), _aimIds.end());
        Q_EMIT changed();
    }

    IgnoreModel* GetIgnoreModel()
    {
        static IgnoreModel model;
        return &model;
    }

    void updateIgnoredModel(const QVector<QString>& _ignored)
    {
        GetIgnoreModel()->setList(_ignored);
        // ignored ids leave the contact list quietly
        GetContactListModel()->removeContacts(_ignored, false);
    }
} // namespace Logic
