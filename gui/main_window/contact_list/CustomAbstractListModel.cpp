#include "gui/main_window/contact_list/CustomAbstractListModel.h"

namespace Logic
{
    CustomAbstractListModel::CustomAbstractListModel(QObject* _parent) : QAbstractListModel(_parent) {}

    bool CustomAbstractListModel::isServiceItem(const QModelIndex&) const
    {
        return false;
    }

    bool CustomAbstractListModel::isClickableItem(const QModelIndex&) const
    {
        return true;
    }

    bool CustomAbstractListModel::isDropableItem(const QModelIndex& _index) const
    {
        return !isServiceItem(_index);
    }

    bool CustomAbstractListModel::contains(const QString&) const
    {
        return false;
    }

    void CustomAbstractListModel::clearCheckedItems() {}

    int CustomAbstractListModel::getCheckedItemsCount() const
    {
        return -1;
    }

    void CustomAbstractListModel::setCheckedItem(const QString&, bool) {}

    bool CustomAbstractListModel::isCheckedItem(const QString&) const
    {
        return false;
    }

    void CustomAbstractListModel::refreshList()
    {
        // an empty model has no range to report; a notice between invalid indexes would break views
        const int count = rowCount();
        if (count <= 0)
            return;
        Q_EMIT dataChanged(index(0, 0), index(count - 1, 0), QVector<int>());
    }

    Qt::ItemFlags CustomAbstractListModel::flags(const QModelIndex&) const
    {
        Qt::ItemFlags result = Qt::ItemIsEnabled;
        if (selectEnabled_)
            result |= Qt::ItemIsSelectable;
        return result;
    }

    void CustomAbstractListModel::refreshItems(int _first, int _last)
    {
        // a range outside the rows would reach the views as invalid indexes
        const int count = rowCount();
        if (_first < 0 || _last < _first || _last >= count)
            return;
        Q_EMIT dataChanged(index(_first, 0), index(_last, 0), QVector<int>());
    }

    void CustomAbstractListModel::setFlag(int _flag)
    {
        flags_ |= _flag;
    }

    void CustomAbstractListModel::unsetFlag(int _flag)
    {
        flags_ &= ~_flag;
    }

    void CustomAbstractListModel::setSelectEnabled(bool _value)
    {
        selectEnabled_ = _value;
    }

    void CustomAbstractListModel::forceRefreshList(QAbstractItemModel* _model, bool _value)
    {
        if (_model != this)
            return;
        if (_value)
            setFlag(1);
        else
            unsetFlag(1);
        refreshList();
    }
} // namespace Logic
