#pragma once

class QWidget;

namespace VirtualDesktops
{
    // Linux desktops offer no interface for moving another window between workspaces: the window manager
    // keeps a window on the workspace where it was shown, so this manager does nothing.
    class VirtualDesktopManager
    {
    public:
        static VirtualDesktopManager& instance();

        void moveToCurrentDesktop(QWidget* _widget);

    private:
        VirtualDesktopManager() = default;
    };

    // The single manager, made on first use.
    VirtualDesktopManager* getVirtualDesktopManager();
} // namespace VirtualDesktops
