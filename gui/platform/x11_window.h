#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QRect>
#include <QtCore/qnamespace.h>

class QWindow;

// The desktop around a top-level window on X11: what the window manager offers through EWMH,
// and the screens' work areas. Every call is inert (false, nothing) off X11 or without a window
// manager that supports it.
namespace platform::x11
{
    // An EWMH window manager runs on the display (_NET_SUPPORTING_WM_CHECK).
    bool window_manager_running();
    bool compositing_manager_running();

    // The window manager moves or resizes the window by the pointer while its button is held;
    // false when nobody will (no window manager, or it lacks _NET_WM_MOVERESIZE). The move counts
    // from _pressedAt, where the button went down, so a drag already under way loses nothing.
    bool start_system_move(QWindow* _window, const QPoint& _pressedAt);
    bool start_system_resize(QWindow* _window, Qt::Edges _edges);
    // The same driven by the keyboard and the pointer without a held button, as a window menu
    // starts them.
    bool start_keyboard_move(QWindow* _window);
    bool start_keyboard_resize(QWindow* _window);

    // Asks for the window's button to be kept off the taskbar (_NET_WM_STATE_SKIP_TASKBAR): a
    // client message to the window manager for a mapped window, the property itself otherwise.
    void set_skip_taskbar(QWindow* _window, bool _skip);
    // The atoms of the window's _NET_WM_STATE by name, as the display holds them now.
    std::vector<QByteArray> net_wm_state(QWindow* _window);

    struct screen_area
    {
        QRect geometry;
        QRect available;
    };
    // The screens of the application with their available areas.
    std::vector<screen_area> screens();
    // The work area of the screen that holds _point; nothing on no screen.
    std::optional<QRect> work_area_at(const QPoint& _point, const std::vector<screen_area>& _screens);
    // The work area of the screen that holds the larger part of _window; nothing when it touches
    // no screen.
    std::optional<QRect> work_area_of(const QRect& _window, const std::vector<screen_area>& _screens);
} // namespace platform::x11
