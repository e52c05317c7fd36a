#include "VirtualDesktopManager.h"

namespace VirtualDesktops
{
    VirtualDesktopManager& VirtualDesktopManager::instance()
    {
        static VirtualDesktopManager manager;
        return manager;
    }

    void VirtualDesktopManager::moveToCurrentDesktop(QWidget*) {}
} // namespace VirtualDesktops
