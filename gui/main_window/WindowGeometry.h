#pragma once

#include <vector>

#include <QRect>

namespace Ui::WindowGeometry
{
    struct Screen
    {
        QRect geometry;
        QRect available;
    };

    // What the window's geometry is restored from: the stored values (null when missing) and the
    // screens as they are now.
    struct RestoreInput
    {
        QRect storedRect;
        QRect storedAvailable;
        QRect storedDesktop;
        std::vector<Screen> screens;
        // available area of the screen the window is on
        QRect currentAvailable;
        QRect primaryAvailableVirtual;
    };

    QRect defaultWindowGeometry(const QRect& _available);
    // Keeps _rect inside _bound less the margins; a rectangle off the bound becomes _default.
    QRect fitWindowGeometry(QRect _rect, const QRect& _bound, int _left, int _top, int _right, int _bottom, const QRect& _default);
    QRect restoreWindowGeometry(const RestoreInput& _in);

    int minimumWindowHeight(const QRect& _available);
    int minimumWindowWidth(const QRect& _available, bool _outdated);
} // namespace Ui::WindowGeometry
