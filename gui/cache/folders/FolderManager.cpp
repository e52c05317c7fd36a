#include "gui/cache/folders/FolderManager.h"

#include "core/coll_helper.h"
#include "gui/core_dispatcher.h"

namespace Logic
{
    void FolderManager::requestFolderContent(int _folderId)
    {
        if (auto dispatcher = Ui::getDispatcher())
        {
            core::coll_helper c(dispatcher->createCollection(), true);
            c.set_value_as_int("folderId", _folderId);
            dispatcher->postMessageToCore("folders/get_folder_content", c.get());
        }
    }

    FolderManager& getFolderManager()
    {
        static FolderManager manager;
        return manager;
    }
} // namespace Logic
