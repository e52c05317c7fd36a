#include "gui/styles/ScrollBarColors.h"

#include "gui/styles/ThemeParameters.h"

namespace Styling
{
    QColor getScrollbarColor(bool _isDark)
    {
        return getColor(_isDark ? StyleVariable::DARK_BASE_TERTIARY : StyleVariable::GHOST_SECONDARY_INVERSE);
    }

    QColor getScrollbarHoverColor(bool _isDark)
    {
        return getColor(_isDark ? StyleVariable::DARK_BASE_TERTIARY : StyleVariable::GHOST_SECONDARY_INVERSE_HOVER);
    }

    QColor getScrollbarBackgroundColor()
    {
        return getColor(StyleVariable::GHOST_LIGHT_INVERSE);
    }
} // namespace Styling
