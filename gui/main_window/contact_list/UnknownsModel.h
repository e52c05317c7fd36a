#pragma once

#include "gui/main_window/contact_list/CustomAbstractListModel.h"

namespace Data
{
    class DlgState;
}

namespace Logic
{
    // The chats of strangers; empty until their list is kept.
    class UnknownsModel : public CustomAbstractListModel
    {
        Q_OBJECT

    Q_SIGNALS:
        void updatedSize();
        void updatedMessages();
        void selectContact(const QString& _aimId);
        void dlgStateChanged(const Data::DlgState& _state);
        void refreshAll();

    public:
        using CustomAbstractListModel::CustomAbstractListModel;

        int rowCount(const QModelIndex& = QModelIndex()) const override { return 0; }
        QVariant data(const QModelIndex&, int) const override { return {}; }
        int itemsCount() const { return 0; }
        int totalUnreads() const { return 0; }
        QModelIndex contactIndex(const QString&) const { return {}; }
        void refresh() {}

        // Nothing is unread while the list is empty; the calls are counted for tests until then.
        void markAsRead(const QString&) { ++markAsReadCalls_; }
        void markAllAsRead() { ++markAllAsReadCalls_; }
        int markAsReadCallsForTests() const { return markAsReadCalls_; }
        int markAllAsReadCallsForTests() const { return markAllAsReadCalls_; }

    private:
        int markAsReadCalls_ = 0;
        int markAllAsReadCalls_ = 0;
    };

    UnknownsModel* GetUnknownsModel();
} // namespace Logic
