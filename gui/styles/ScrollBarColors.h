#pragma once

#include <QColor>

namespace Styling
{
    // The overlay scroll bar's handle; the dark variant serves views over dark pictures.
    QColor getScrollbarColor(bool _isDark = false);
    QColor getScrollbarHoverColor(bool _isDark = false);
    // The overlay scroll bar's track.
    QColor getScrollbarBackgroundColor();
} // namespace Styling
