#include "gui/folders/FolderManager.h"

#include "gui/folders/FolderListModel.h"

namespace Ui
{
    FolderManager::FolderManager(QObject* _parent) : QObject(_parent) {}

    void FolderManager::removeFolder(int _folderId)
    {
        if (!model_ || model_->rowOf(_folderId) < 0)
            return;
        Q_EMIT folderAboutToBeRemoved(_folderId);
        model_->removeFolder(_folderId);
    }
} // namespace Ui
