#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QStringList>
#include <QVector>

namespace Ui
{
    // One chat folder as the folder list keeps it.
    struct FolderInfo
    {
        int id = -1;
        // 2: the folder of all chats
        int type = 1;
        QString title;
        QStringList chats;
        QStringList pinned;
    };

    // One row per chat folder, in the user's order; the folder with id 0 holds all chats.
    class FolderListModel : public QAbstractListModel
    {
        Q_OBJECT

    public:
        enum Roles
        {
            IdRole = Qt::UserRole + 1,
            TypeRole = Qt::UserRole + 2,
            ChatsRole = Qt::UserRole + 4,
        };

        enum FolderType
        {
            Custom = 1,
            All = 2,
        };

        using QAbstractListModel::QAbstractListModel;

        int rowCount(const QModelIndex& _parent = QModelIndex()) const override;
        QVariant data(const QModelIndex& _index, int _role) const override;

        // Replaces the content inside one model reset; ids without a record are skipped.
        void setFolders(const QVector<int>& _ids, const QHash<int, FolderInfo>& _folders);
        // Drops a folder's row; an unknown id changes nothing.
        void removeFolder(int _id);

        // The row of a folder id, -1 when absent.
        int rowOf(int _id) const;
        // The folder id of a row, -1 when the row is out of range.
        int folderIdAt(int _row) const;
        QString folderTitle(int _id) const;
        QStringList folderChats(int _id) const;
        QStringList getPinnedChats(int _id) const;

    private:
        QVector<FolderInfo> folders_;
    };
} // namespace Ui
