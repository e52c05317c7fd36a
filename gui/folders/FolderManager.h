#pragma once

#include <QObject>
#include <QPointer>

#include "gui/folders/FolderListModel.h"

namespace Ui
{

    // The user's chat folders. Folders are not loaded yet, so there is no folder model unless a
    // test hands one in, and the folder bar stays hidden.
    class FolderManager : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        void folderAboutToBeRemoved(int folderId);

    public:
        explicit FolderManager(QObject* _parent);

        // The folder list, or null.
        FolderListModel* getFolderModel() const { return model_.data(); }
        void setFolderModel(FolderListModel* _model) { model_ = _model; }

        // Announces the removal and drops the folder from the list.
        void removeFolder(int _folderId);

    private:
        QPointer<FolderListModel> model_;
    };
} // namespace Ui
