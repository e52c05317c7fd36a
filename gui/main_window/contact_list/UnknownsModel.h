#pragma once

#include "gui/main_window/contact_list/CustomAbstractListModel.h"

namespace Logic
{
    // The chats of strangers; empty until their list is kept.
    class UnknownsModel : public CustomAbstractListModel
    {
        Q_OBJECT

    public:
        using CustomAbstractListModel::CustomAbstractListModel;

        int rowCount(const QModelIndex& = QModelIndex()) const override { return 0; }
        QVariant data(const QModelIndex&, int) const override { return {}; }
        int itemsCount() const { return 0; }
        int totalUnreads() const { return 0; }
    };

    UnknownsModel* GetUnknownsModel();
} // namespace Logic
