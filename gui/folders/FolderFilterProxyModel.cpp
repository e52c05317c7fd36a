#include "gui/folders/FolderFilterProxyModel.h"

namespace Ui
{
    FolderFilterProxyModel::FolderFilterProxyModel(QObject* _parent) : QSortFilterProxyModel(_parent)
    {
        // the chat id role of the chat list
        setFilterRole(Qt::UserRole + 1);
    }

    void FolderFilterProxyModel::setChats(const QStringList& _chats)
    {
        chats_ = QSet<QString>(_chats.cbegin(), _chats.cend());
        if (enabled_)
            invalidateFilter();
    }

    void FolderFilterProxyModel::setFilterEnabled(bool _enabled)
    {
        enabled_ = _enabled;
        invalidateFilter();
    }

    bool FolderFilterProxyModel::containsChat(const QString& _aimId) const
    {
        return !enabled_ || chats_.contains(_aimId);
    }

    QModelIndex FolderFilterProxyModel::indexOfChat(const QString& _aimId) const
    {
        if (!sourceModel() || _aimId.isEmpty())
            return {};
        for (int row = 0; row < rowCount(); ++row)
        {
            const auto proxyIndex = index(row, 0);
            if (proxyIndex.data(filterRole()).toString() == _aimId)
                return proxyIndex;
        }
        return {};
    }

    bool FolderFilterProxyModel::filterAcceptsRow(int _sourceRow, const QModelIndex& _sourceParent) const
    {
        if (!enabled_)
            return true;
        const auto source = sourceModel()->index(_sourceRow, filterKeyColumn(), _sourceParent);
        return chats_.contains(source.data(filterRole()).toString());
    }
} // namespace Ui
