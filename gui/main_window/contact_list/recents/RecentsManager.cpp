#include "gui/main_window/contact_list/recents/RecentsManager.h"

RecentsManager::RecentsManager(QObject* _parent) : QObject(_parent) {}
