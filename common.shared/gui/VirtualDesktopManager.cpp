#include "VirtualDesktopManager.h"

namespace VirtualDesktops
{
    VirtualDesktopManager& VirtualDesktopManager::instance()
    {
        static VirtualDesktopManager manager;
        return manager;
    }

    VirtualDesktopManager* getVirtualDesktopManager()
    {
        return &VirtualDesktopManager::instance();
    }

    void VirtualDesktopManager::moveToCurrentDesktop(QWidget*) {}
} // namespace VirtualDesktops
