#include "gui/main_window/contact_list/ContactListModel.h"

namespace Logic
{
    void ContactListModel::setCurrent(const QString& _aimId, qint64 _id, bool, std::function<void(Ui::HistoryControlPage*)>, int)
    {
        current_ = _aimId;
        Q_EMIT selectedContactChanged(_aimId, _id);
    }

    ContactListModel* getContactListModel()
    {
        static ContactListModel model;
        return &model;
    }
} // namespace Logic
