#pragma once

#include <vector>

#include <QRect>

class QWidget;

namespace common::utils
{
    // Whether the space bar is held down, as this application's input shows it.
    bool is_space_pressed();

    // Moves the second and then the first widget's window to the current virtual desktop.
    void move_to_current_desktop(QWidget* _first, QWidget* _second);

    // Whether other windows leave less than 60% of the widget's window visible.
    bool is_window_covered(QWidget* _widget);

    namespace detail
    {
        struct stacked_window
        {
            QRect rect;
            bool visible = true;
            bool cloaked = false;
        };

        // _above lists the windows above the window, the topmost first.
        bool is_covered(const QRect& _window, const std::vector<stacked_window>& _above);

        // The windows above _widget's window from the window system, the topmost first; the window's own
        // rectangle in the same coordinates goes to _window. False when the window system tells nothing.
        bool windows_above(QWidget* _widget, QRect& _window, std::vector<stacked_window>& _above);
    } // namespace detail
} // namespace common::utils
