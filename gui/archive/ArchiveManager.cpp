#include "gui/archive/ArchiveManager.h"

namespace Ui
{
    ArchiveManager::ArchiveManager(QObject* _parent) : QObject(_parent) {}
} // namespace Ui
