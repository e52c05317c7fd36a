#include "gui/main_window/contact_list/ContactListWithHeaders.h"

#include "gui/main_window/contact_list/ContactListModel.h"

namespace Logic
{
    ContactListWithHeaders::ContactListWithHeaders(QObject* _parent, ContactListModel* _source, bool)
        : CustomAbstractListModel(_parent), source_(_source)
    {
        if (!source_)
            return;
        connect(source_, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& _topLeft, const QModelIndex& _bottomRight)
                { Q_EMIT dataChanged(mapFromSource(_topLeft), mapFromSource(_bottomRight)); });
        connect(source_, &QAbstractItemModel::modelAboutToBeReset, this, &ContactListWithHeaders::beginResetModel);
        connect(source_, &QAbstractItemModel::modelReset, this, &ContactListWithHeaders::endResetModel);
        connect(source_, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex&, int _first, int _last) { beginInsertRows(QModelIndex(), _first, _last); });
        connect(source_, &QAbstractItemModel::rowsInserted, this, &ContactListWithHeaders::endInsertRows);
        connect(source_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex&, int _first, int _last) { beginRemoveRows(QModelIndex(), _first, _last); });
        connect(source_, &QAbstractItemModel::rowsRemoved, this, &ContactListWithHeaders::endRemoveRows);
        // a reorder of the source is a reset here, so no stale persistent row survives it
        connect(source_, &QAbstractItemModel::layoutAboutToBeChanged, this, &ContactListWithHeaders::beginResetModel);
        connect(source_, &QAbstractItemModel::layoutChanged, this, &ContactListWithHeaders::endResetModel);
    }

    int ContactListWithHeaders::rowCount(const QModelIndex& _parent) const
    {
        return source_ && !_parent.isValid() ? source_->rowCount() : 0;
    }

    QVariant ContactListWithHeaders::data(const QModelIndex& _index, int _role) const
    {
        if (!source_ || !_index.isValid() || _index.row() >= rowCount())
            return {};
        return source_->data(source_->index(_index.row()), _role);
    }

    Qt::ItemFlags ContactListWithHeaders::flags(const QModelIndex& _index) const
    {
        // the root carries no flags, as views and Qt's model checker expect
        if (!source_ || !_index.isValid() || _index.row() >= rowCount())
            return Qt::NoItemFlags;
        return source_->flags(source_->index(_index.row()));
    }

    QModelIndex ContactListWithHeaders::mapFromSource(const QModelIndex& _sourceIndex) const
    {
        return _sourceIndex.isValid() ? index(_sourceIndex.row()) : QModelIndex();
    }
} // namespace Logic
