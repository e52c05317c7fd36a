#include "gui/main_window/history_control/MessageStyle.h"

#include "gui/styles/ThemeParameters.h"

namespace Ui::MessageStyle
{
    QColor getSelectionColor()
    {
        return Styling::getColor(Styling::StyleVariable::PRIMARY_BRIGHT_HOVER);
    }

    QColor getSelectionFontColor()
    {
        return Styling::getColor(Styling::StyleVariable::TEXT_SOLID);
    }

    QColor getLinkColor()
    {
        return Styling::getColor(Styling::StyleVariable::TEXT_PRIMARY);
    }

    QColor getTextColor()
    {
        return Styling::getColor(Styling::StyleVariable::TEXT_SOLID);
    }
} // namespace Ui::MessageStyle
