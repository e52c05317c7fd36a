#include "gui/main_window/contact_list/InfoStorage.h"

namespace Logic
{
    InfoStorage::InfoStorage(QObject* _parent) : QObject(_parent) {}
} // namespace Logic
