#include "gui/main_window/contact_list/ContactListModel.h"

namespace Logic
{
    void ContactListModel::setCurrent(const QString& _aimId, qint64 _id, bool, std::function<void(Ui::HistoryControlPage*)>, int)
    {
        current_ = _aimId;
        Q_EMIT selectedContactChanged(_aimId, _id);
    }

    namespace contact_list_model_detail
    {
        ContactListModel*& instance()
        {
            static ContactListModel* model = nullptr;
            return model;
        }
    } // namespace contact_list_model_detail

    ContactListModel* GetContactListModel()
    {
        auto& model = contact_list_model_detail::instance();
        if (!model)
            model = new ContactListModel();
        return model;
    }

    void ResetContactListModel()
    {
        auto& model = contact_list_model_detail::instance();
        if (model)
            model->deleteLater();
        model = nullptr;
    }
} // namespace Logic
