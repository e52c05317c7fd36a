#include "gui/folders/FolderListModel.h"

namespace Ui
{
    int FolderListModel::rowCount(const QModelIndex& _parent) const
    {
        return _parent.isValid() ? 0 : folders_.size();
    }

    QVariant FolderListModel::data(const QModelIndex& _index, int _role) const
    {
        if (!_index.isValid() || _index.row() >= folders_.size())
            return {};
        const auto& folder = folders_[_index.row()];
        switch (_role)
        {
        case Qt::DisplayRole:
            return folder.title;
        case IdRole:
            return folder.id;
        case TypeRole:
            return folder.type;
        case ChatsRole:
            return folder.chats;
        default:
            return {};
        }
    }

    void FolderListModel::setFolders(const QVector<int>& _ids, const QHash<int, FolderInfo>& _folders)
    {
        beginResetModel();
        folders_.clear();
        for (const auto id : _ids)
        {
            const auto it = _folders.constFind(id);
            if (it == _folders.cend())
                continue;
            folders_.push_back(*it);
            folders_.back().id = id;
        }
        endResetModel();
    }

    void FolderListModel::removeFolder(int _id)
    {
        const int row = rowOf(_id);
        if (row < 0)
            return;
        beginRemoveRows(QModelIndex(), row, row);
        folders_.remove(row);
        endRemoveRows();
    }

    int FolderListModel::rowOf(int _id) const
    {
        for (int i = 0; i < folders_.size(); ++i)
        {
            if (folders_[i].id == _id)
                return i;
        }
        return -1;
    }

    int FolderListModel::folderIdAt(int _row) const
    {
        return _row >= 0 && _row < folders_.size() ? folders_[_row].id : -1;
    }

    QString FolderListModel::folderTitle(int _id) const
    {
        const int row = rowOf(_id);
        return row < 0 ? QString() : folders_[row].title;
    }

    QStringList FolderListModel::folderChats(int _id) const
    {
        const int row = rowOf(_id);
        return row < 0 ? QStringList() : folders_[row].chats;
    }

    QStringList FolderListModel::getPinnedChats(int _id) const
    {
        const int row = rowOf(_id);
        return row < 0 ? QStringList() : folders_[row].pinned;
    }
} // namespace Ui
