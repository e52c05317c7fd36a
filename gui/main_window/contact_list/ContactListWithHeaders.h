#pragma once

#include <QPointer>

#include "gui/main_window/contact_list/CustomAbstractListModel.h"

namespace Logic
{
    class ContactListModel;

    // The contact list as the chat list tab shows it. Button and section rows come later; for now
    // every row is the source's row of the same number.
    class ContactListWithHeaders : public CustomAbstractListModel
    {
        Q_OBJECT

    public:
        ContactListWithHeaders(QObject* _parent, ContactListModel* _source, bool _followSearchDropdown = false);

        int rowCount(const QModelIndex& _parent = QModelIndex()) const override;
        QVariant data(const QModelIndex& _index, int _role) const override;
        Qt::ItemFlags flags(const QModelIndex& _index) const override;

        // The row of a source index; invalid for an invalid one.
        QModelIndex mapFromSource(const QModelIndex& _sourceIndex) const;

    private:
        QPointer<ContactListModel> source_;
    };
} // namespace Logic
