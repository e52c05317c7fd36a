#include "gui/folders/FolderManager.h"

namespace Ui
{
    FolderManager::FolderManager(QObject* _parent) : QObject(_parent) {}
} // namespace Ui
